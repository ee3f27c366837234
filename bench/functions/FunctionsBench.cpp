// Cost of the most called script functions through the selector table.
#include <benchmark/benchmark.h>

#include "engine/functions/ScriptFunctions.h"

namespace {

// The table is built by a lambda run once, when the static is first reached, and later calls
// return the same object. callLoop fetches it before its timed loop, so registering the functions
// never counts towards a call.
ld::ScriptFunctionTable& table() {
  static ld::ScriptFunctionTable t = [] {
    ld::ScriptFunctionTable x;
    ld::registerStandardScriptFunctions(x);
    return x;
  }();
  return t;
}

// The selector must be one that registerStandardScriptFunctions registers, since the entry found
// is used without a check. The lookup, the context and the arguments are made once, before the
// loop, so the time per pass is that of the call through f->fn alone.
void callLoop(benchmark::State& state, const char* selector, std::vector<ld::TaxValuePtr> args) {
  const ld::ScriptFunctionInfo* f = table().find(selector);
  ld::ScriptCallContext ctx;
  for (auto _ : state) benchmark::DoNotOptimize(f->fn(ctx, args));
  state.SetItemsProcessed(state.iterations());
}

void BM_Round(benchmark::State& s) {
  callLoop(s, "RoundDD:NN1:", {ld::TaxValue::initDouble(ld::Decimal::parse("1234.5678")),
                               ld::TaxValue::initDouble(ld::Decimal(2))});
}
void BM_Divide(benchmark::State& s) {
  callLoop(s, "DivideDD:DD1:", {ld::TaxValue::initDouble(ld::Decimal(100000)),
                                ld::TaxValue::initDouble(ld::Decimal(365))});
}
// The call gets 21 arguments: the string first, then 20 equal amounts, all built before callLoop
// starts timing.
void BM_Sum20(benchmark::State& s) {
  std::vector<ld::TaxValuePtr> args{ld::TaxValue::initString(std::string("S5"))};
  for (int i = 0; i < 20; ++i) args.push_back(ld::TaxValue::initDouble(ld::Decimal::parse("1234.56")));
  callLoop(s, "SumSS:", args);
}
void BM_DaysInPeriod(benchmark::State& s) {
  callLoop(s, "DaysinPeriodDD:DD1:", {ld::TaxValue::initDouble(ld::Decimal::parse("2012.001")),
                                      ld::TaxValue::initDouble(ld::Decimal::parse("2013.100"))});
}
void BM_Concatenate(benchmark::State& s) {
  callLoop(s, "ConcatenateSS:", {ld::TaxValue::initString(std::string("123456789")),
                                 ld::TaxValue::initString(std::string("RC")),
                                 ld::TaxValue::initString(std::string("0001"))});
}

}  // namespace

BENCHMARK(BM_Round);
BENCHMARK(BM_Divide);
BENCHMARK(BM_Sum20);
BENCHMARK(BM_DaysInPeriod);
BENCHMARK(BM_Concatenate);
