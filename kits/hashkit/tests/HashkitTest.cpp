/*
 * Checks the scrambler through its public functions: that it is its own inverse, depends on the
 * key and the byte position, and rejects unknown handles. It also checks the order in which the
 * file key is looked up. That last test changes process-wide state, both the setting and the
 * environment, so it clears them before it starts and after it ends.
 */
#include "hashkit/Hashkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace ld {
namespace {

// Because 31 is odd, any 256 consecutive bytes of the pattern are all different, so shifted or
// swapped bytes would show up.
std::vector<unsigned char> sample(std::size_t n) {
  std::vector<unsigned char> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(i * 31 + 7);
  return v;
}

TEST(Hashkit, TwiceWithSameKeyRestoresEveryLength) {
  const int32_t h = initHashkit("abcdefgh");
  // The lengths sit on both sides of the 8-byte word the stream is drawn in, and include the empty
  // buffer.
  for (std::size_t n : {0u, 1u, 3u, 7u, 8u, 9u, 63u, 64u, 1000u, 4097u}) {
    auto data = sample(n);
    auto copy = data;
    HashAll(copy.data(), copy.size(), h);
    // A very short buffer can come out unchanged by chance: a single byte does so whenever its
    // stream byte is 0.
    if (n >= 8) {
      EXPECT_NE(copy, data) << n;
    }
    HashAll(copy.data(), copy.size(), h);
    EXPECT_EQ(copy, data) << n;
  }
}

TEST(Hashkit, OutputDependsOnKeyAndIsStablePerKey) {
  const auto data = sample(256);
  auto a = data, b = data, c = data;
  HashAll(a.data(), a.size(), initHashkit("key-one"));
  HashAll(b.data(), b.size(), initHashkit("key-two"));
  HashAll(c.data(), c.size(), initHashkit("key-one"));
  EXPECT_NE(a, b);
  EXPECT_EQ(a, c);
  EXPECT_EQ(initHashkit("key-one"), initHashkit("key-one"));
  // Unscrambling with another key does not give the data back.
  HashAll(a.data(), a.size(), initHashkit("key-two"));
  EXPECT_NE(a, data);
}

TEST(Hashkit, PrefixOfScrambledIsScrambledPrefix) {
  // The stream depends on the position only, so a truncated file
  // unscrambles to a truncated image.
  const int32_t h = initHashkit("prefix");
  // The sample depends only on the index, so both buffers share their first 37 bytes. 37 also ends
  // inside a stream word (4 * 8 + 5).
  auto whole = sample(100), part = sample(37);
  HashAll(whole.data(), whole.size(), h);
  HashAll(part.data(), part.size(), h);
  EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin()));
}

TEST(Hashkit, UnknownHandleIsRefused) {
  auto data = sample(16);
  const auto before = data;
  EXPECT_THROW(HashAll(data.data(), data.size(), 0), std::invalid_argument);
  // Handles count up from 1, so 0 lies below the first one and 1 << 30 far above any registered
  // here.
  EXPECT_THROW(HashAll(data.data(), data.size(), 1 << 30), std::invalid_argument);
  EXPECT_EQ(data, before);
}

TEST(Hashkit, KeySettingThenEnvironmentThenDefault) {
  setHashkitFileKey(std::nullopt);
  unsetenv("CORVANE_FILE_KEY");
  unsetenv("LEDGERDESK_FILE_KEY");
  const std::string builtIn = hashkitFileKey();
  EXPECT_EQ(builtIn.size(), 8u);
  setenv("CORVANE_FILE_KEY", "fromEnv1", 1);
  EXPECT_EQ(hashkitFileKey(), "fromEnv1");
  setenv("CORVANE_FILE_KEY", "", 1);
  // A variable that is set but empty counts as not set.
  EXPECT_EQ(hashkitFileKey(), builtIn);
  // The former name is still read when the new one holds no value.
  setenv("LEDGERDESK_FILE_KEY", "former12", 1);
  EXPECT_EQ(hashkitFileKey(), "former12");
  setenv("CORVANE_FILE_KEY", "fromEnv1", 1);
  // With both variables set, the current name wins over the former one.
  EXPECT_EQ(hashkitFileKey(), "fromEnv1");
  setHashkitFileKey(std::string("setting"));
  EXPECT_EQ(hashkitFileKey(), "setting");
  setHashkitFileKey(std::nullopt);
  unsetenv("CORVANE_FILE_KEY");
  unsetenv("LEDGERDESK_FILE_KEY");
  EXPECT_EQ(hashkitFileKey(), builtIn);
}

}  // namespace
}  // namespace ld
