/*
 * Builds and checks 13-character control numbers: a five-character prefix, seven digits and a Luhn
 * check digit. The digits come from mixing a hash of the identifier with the clock, a random value
 * and a call counter, so the identifier cannot be read off directly. The generator and the
 * validator share one Luhn routine and therefore agree on the check digit.
 */
#include "helperkit/DCNGen.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <random>

#include "helperkit/Random.h"

namespace ld {

namespace detail {

std::uint64_t random64() {
  // One engine per thread, seeded on first use, so drawing a number needs no lock.
  thread_local std::mt19937_64 engine = [] {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd(),
                      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
    return std::mt19937_64(seq);
  }();
  return engine();
}

}  // namespace detail

namespace {

bool isAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool luhnValid(std::string_view digits) {
  int sum = 0;
  bool dbl = false;
  for (size_t i = digits.size(); i-- > 0;) {
    int d = digits[i] - '0';
    if (dbl) {
      d *= 2;
      // Same as adding the two digits of the product: 7 doubled is 14, and 14 - 9 = 5 = 1 + 4.
      if (d > 9) d -= 9;
    }
    sum += d;
    dbl = !dbl;
  }
  return sum % 10 == 0;
}

char luhnCheckDigit(const std::string& payload) {
  // The check digit is not doubled, so exactly one of the ten brings the sum to a multiple of 10.
  // For 0000042 the sum is 4 + 4 = 8, so the digit is 2.
  for (char c = '0'; c <= '9'; ++c)
    if (luhnValid(payload + c)) return c;
  return '0';
}

// Every step is reversible, so different inputs give different outputs.
std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

}  // namespace

std::string DCNGen::dcnFromSin(std::string_view sin, std::string_view efile) {
  while (!efile.empty() && efile.front() == ' ') efile.remove_prefix(1);
  while (!efile.empty() && efile.back() == ' ') efile.remove_suffix(1);
  if (efile.size() != 5) return {};
  std::string out;
  for (char c : efile) {
    if (!isAlnum(c)) return {};
    out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  // Shared by all threads; it changes the input even for calls that see the same clock value.
  static std::atomic<std::uint64_t> counter{0};
  const std::uint64_t t =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const std::uint64_t h = std::hash<std::string_view>{}(sin);
  const std::uint64_t v = mix(h ^ mix(t) ^ detail::random64() ^ mix(counter.fetch_add(1) + 1));
  std::string digits = std::to_string(v % 10000000ULL);
  // Restores leading zeros: 42 becomes 0000042.
  digits.insert(0, 7 - digits.size(), '0');
  out += digits;
  out += luhnCheckDigit(digits);
  return out;
}

bool DCNGen::isValidDCN(std::string_view dcn) {
  if (dcn.size() != 13) return false;
  for (size_t i = 0; i < 5; ++i)
    if (!isAlnum(dcn[i])) return false;
  const std::string_view digits = dcn.substr(5);
  // Has to run before luhnValid, which subtracts '0' without testing the character.
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return luhnValid(digits);
}

std::string QSN::QuebecSN() { return "2013072001"; }

}  // namespace ld
