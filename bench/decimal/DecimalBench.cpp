/*
 * Times the arithmetic, parsing, printing and rounding of ld::Decimal, one operation per
 * iteration. The operands are parsed once at program start and only read afterwards, so building
 * them is not part of the timings. DoNotOptimize keeps the compiler from dropping results that
 * nothing else reads.
 */
#include "decimal/Decimal.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using ld::Decimal;

const Decimal kA = Decimal::parse("123456789.123456789");
const Decimal kB = Decimal::parse("0.000987654321");
// Both have 38 significant digits, but kLongB has 37 of them after the point, so an exact sum
// would need 75 digits.
const Decimal kLongA = Decimal::parse("12345678901234567890123456789012345678");
const Decimal kLongB = Decimal::parse("9.8765432109876543210987654321098765432");

void BM_Add(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kA + kB);
}
BENCHMARK(BM_Add);

void BM_AddLong(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kLongA + kLongB);
}
BENCHMARK(BM_AddLong);

void BM_Multiply(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kA * kB);
}
BENCHMARK(BM_Multiply);

void BM_MultiplyLong(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kLongA * kLongB);
}
BENCHMARK(BM_MultiplyLong);

void BM_Divide(benchmark::State& state) {
  // The digits of kA sum to 90, so this quotient ends: 41152263.041152263. Dividing by 365 below
  // does not end, because its factor 73 does not divide the digits of kA.
  const Decimal three(3);
  for (auto _ : state) benchmark::DoNotOptimize(kA / three);
}
BENCHMARK(BM_Divide);

void BM_DivideRepeating(benchmark::State& state) {
  const Decimal days(365);
  for (auto _ : state) benchmark::DoNotOptimize(kA / days);
}
BENCHMARK(BM_DivideRepeating);

void BM_Parse(benchmark::State& state) {
  const std::string text = "  -1234567.8901 ";
  for (auto _ : state) benchmark::DoNotOptimize(Decimal::parse(text));
}
BENCHMARK(BM_Parse);

void BM_ToString(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kA.toString());
}
BENCHMARK(BM_ToString);

void BM_Round(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kA.rounded(2));
}
BENCHMARK(BM_Round);

}  // namespace
