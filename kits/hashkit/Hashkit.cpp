/*
 * Turns a key into a small integer handle and uses that handle to XOR buffers with a repeatable
 * byte stream. Registering a key derives its generator seed once and stores it in a table shared
 * by the process. Each scrambling call works on its own copy of that seed, which is why a second
 * pass undoes the first. One mutex guards both the key table and the key setting.
 */
#include "hashkit/Hashkit.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "foundation/Environment.h"

namespace ld {
namespace {

// Built-in file key: the only place it is spelled out.
constexpr const char* kDefaultFileKey = "LdT2K013";

struct KeyState {
  std::string key;
  std::array<uint64_t, 4> seed;
};

std::mutex gMutex;
// Entries are appended and never removed, so a handle stays valid for the life of the process.
std::vector<KeyState> gKeys;               // handle h is gKeys[h - 1]
std::optional<std::string> gKeySetting;

// Advances x by a fixed step and returns a mixed form of the new value, so repeated calls on one
// variable yield a sequence.
uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::array<uint64_t, 4> deriveSeed(std::string_view key) {
  uint64_t h = 0x4C65646765726473ull ^ key.size();
  for (unsigned char c : key) {
    h ^= c;
    splitmix64(h);
  }
  std::array<uint64_t, 4> s{};
  for (auto& w : s) w = splitmix64(h);
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;  // xoshiro needs a non-zero state
  return s;
}

// k must lie in 1..63, since 0 would shift by the full 64 bits, which is undefined.
inline uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// xoshiro256** step
inline uint64_t next(std::array<uint64_t, 4>& s) {
  const uint64_t result = rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

}  // namespace

std::string hashkitFileKey() {
  {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gKeySetting) return *gKeySetting;
  }
  if (const char* env = environmentSetting("FILE_KEY")) return env;
  return kDefaultFileKey;
}

void setHashkitFileKey(std::optional<std::string> key) {
  std::lock_guard<std::mutex> lock(gMutex);
  gKeySetting = std::move(key);
}

int32_t initHashkit(std::string_view key) {
  std::lock_guard<std::mutex> lock(gMutex);
  for (std::size_t i = 0; i < gKeys.size(); ++i)
    if (gKeys[i].key == key) return static_cast<int32_t>(i + 1);
  gKeys.push_back({std::string(key), deriveSeed(key)});
  return static_cast<int32_t>(gKeys.size());
}

void HashAll(unsigned char* buffer, std::size_t length, int32_t handle) {
  std::array<uint64_t, 4> s;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    if (handle < 1 || static_cast<std::size_t>(handle) > gKeys.size())
      throw std::invalid_argument("HashAll: unknown key handle");
    // Copied under the lock, because another thread registering a key may reallocate the table.
    s = gKeys[static_cast<std::size_t>(handle) - 1].seed;
  }
  std::size_t i = 0;
  while (i < length) {
    uint64_t r = next(s);
    // Each word serves eight bytes, lowest first. A length of 10 draws two words and drops six
    // bytes of the second.
    for (int b = 0; b < 8 && i < length; ++b, ++i) {
      buffer[i] ^= static_cast<unsigned char>(r);
      r >>= 8;
    }
  }
}

}  // namespace ld
