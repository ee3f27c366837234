// User functions: a page's function cell computed with the caller's arguments, which its
// script reads back with the Argument functions.
#include "engine/functions/CellSupport.h"

namespace ld::docfn {

namespace {

using namespace fnsupport;

// Keeps the call's argument list on the context's stack while the function is computed,
// and removes it again whatever happens.
class ArgumentScope {
public:
  ArgumentScope(CurrentContext& cc, std::vector<TaxValuePtr> args) : cc_(cc) {
    cc_.functionsargs.push_back(std::move(args));
    cc_.functionCallDepths.push_back(cc_.frames().size());
  }
  ~ArgumentScope() {
    cc_.functionsargs.pop_back();
    cc_.functionCallDepths.pop_back();
  }
  ArgumentScope(const ArgumentScope&) = delete;
  ArgumentScope& operator=(const ArgumentScope&) = delete;

private:
  CurrentContext& cc_;
};

// The value of the function element: on the frame's copy when called from its own page,
// otherwise on the first copy.
Decimal callFunction(ScriptCallContext& ctx, const std::string& page, const std::string& element,
                     std::vector<TaxValuePtr> args) {
  CurrentContext& cc = context(ctx);
  ScriptDocument* doc = cc.hostingDocument();
  int copy = page == cc.pageName() ? cc.CurrentMultiple() : 0;
  ArgumentScope scope(cc, std::move(args));
  if (!doc) return Decimal();
  // Only a document that hands the function's reads to the caller lets the caller keep its own.
  if (!doc->creditsFunctionReads()) cc.noteUntrackedCall();
  return orNil(doc->functionValueOf(page, element, copy))->doubleValue();
}

TaxValuePtr plainObject(const Args& a, size_t i) { return TaxValue::initDouble(numDec(a, i)); }

// The argument at a position of the top list, or nothing.
TaxValuePtr argumentAt(ScriptCallContext& ctx, long long k) {
  CurrentContext& cc = context(ctx);
  // An argument is an input of the function's caller only when read by the function itself.
  if (!cc.readsOwnArguments()) cc.noteUntrackedRead();
  if (cc.functionsargs.empty() || k < 0) return nullptr;
  const auto& top = cc.functionsargs.back();
  return static_cast<size_t>(k) < top.size() ? top[static_cast<size_t>(k)] : nullptr;
}

TaxValuePtr argument(ScriptCallContext& ctx, const Decimal& position) {
  return guarded("Exception thrown at Argument function call of CurrentContext:%@",
                 [&] { return argumentAt(ctx, wholeOf(position)); }, []() -> TaxValuePtr { return nullptr; });
}

// Nothing gives 0, a text the number it reads as, any other value itself.
TaxValuePtr decimalArgument(ScriptCallContext& ctx, const Decimal& position) {
  TaxValuePtr v = argument(ctx, position);
  if (!v) return decResult(Decimal());
  if (v->isString()) return decResult(TaxValue::doubleFromString(v->stringValueOpt()));
  return v;
}

// Nothing gives the empty text, a decimal its plain text, any other value itself.
TaxValuePtr textArgument(ScriptCallContext& ctx, const Decimal& position) {
  TaxValuePtr v = argument(ctx, position);
  if (!v) return textResult(std::string());
  if (v->isDouble()) return textResult(v->doubleValue().toString());
  return v;
}

}  // namespace

void registerUserFunctions(ScriptFunctionTable& t) {
  // Page, then the function element and its arguments up to the first absent value.
  auto variadic = [](ScriptCallContext& ctx, const Args& a) {
    std::vector<TaxValuePtr> rest = listFrom(a, 1);
    std::string element = rest.empty() ? std::string() : rest[0]->stringValue();
    std::vector<TaxValuePtr> args;
    if (!rest.empty()) args.assign(rest.begin() + 1, rest.end());
    return callFunction(ctx, str(a, 0), element, std::move(args));
  };
  reg(t, "GetFunctionValueDoubleSS:", [variadic](ScriptCallContext& ctx, const Args& a) { return decResult(variadic(ctx, a)); }, true);
  reg(t, "GetFunctionValueDoubleS:", [variadic](ScriptCallContext& ctx, const Args& a) {
    return plainResult(variadic(ctx, a).toDouble());
  }, true);
  reg(t, "GetFunctionValueSS:SS1:SS2:DD3:", [](ScriptCallContext& ctx, const Args& a) {
    return decResult(callFunction(ctx, str(a, 0), str(a, 1), {arg(a, 2), arg(a, 3)}));
  });
  reg(t, "GetFunctionValueSS:SS1:SS2:SS3:D4:", [](ScriptCallContext& ctx, const Args& a) {
    return decResult(callFunction(ctx, str(a, 0), str(a, 1), {arg(a, 2), arg(a, 3), arg(a, 4)}));
  });
  reg(t, "GetFunctionValueSS:SS1:SS2:SS3:S4:D4:", [](ScriptCallContext& ctx, const Args& a) {
    return decResult(callFunction(ctx, str(a, 0), str(a, 1), {arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5)}));
  });
  reg(t, "GetFunctionValueS:S1:S2:D3:", [](ScriptCallContext& ctx, const Args& a) {
    return plainResult(callFunction(ctx, str(a, 0), str(a, 1), {arg(a, 2), plainObject(a, 3)}).toDouble());
  });
  reg(t, "GetFunctionValueS:S1:S2:S3:D4:", [](ScriptCallContext& ctx, const Args& a) {
    return plainResult(callFunction(ctx, str(a, 0), str(a, 1), {arg(a, 2), arg(a, 3), plainObject(a, 4)}).toDouble());
  });
  reg(t, "GetFunctionValueS:S1:S2:S3:S4:D4:", [](ScriptCallContext& ctx, const Args& a) {
    return plainResult(
        callFunction(ctx, str(a, 0), str(a, 1), {arg(a, 2), arg(a, 3), arg(a, 4), plainObject(a, 5)}).toDouble());
  });

  reg(t, "Argument:", [](ScriptCallContext& ctx, const Args& a) { return argument(ctx, dec(a, 0)); });
  reg(t, "ArgumentDD:", [](ScriptCallContext& ctx, const Args& a) { return decimalArgument(ctx, dec(a, 0)); });
  reg(t, "ArgumentNN:", [](ScriptCallContext& ctx, const Args& a) { return decimalArgument(ctx, numDec(a, 0)); });
  reg(t, "ArgumentStrDD:", [](ScriptCallContext& ctx, const Args& a) { return textArgument(ctx, dec(a, 0)); });
  reg(t, "ArgumentStrNN:", [](ScriptCallContext& ctx, const Args& a) { return textArgument(ctx, numDec(a, 0)); });
  reg(t, "ArgumentD:", [](ScriptCallContext& ctx, const Args& a) {
    return guarded("Exception thrown at Argument function call of CurrentContext:%@", [&] {
      TaxValuePtr v = argumentAt(ctx, whole(a, 0));
      return plainResult(v ? v->doubleValue().toDouble() : 0.0);
    }, [] { return plainResult(0); });
  });
  reg(t, "ArgumentStrD:", [](ScriptCallContext& ctx, const Args& a) {
    return guarded("Exception thrown at ArgumentStr function call of CurrentContext:%@",
      [&] { return argumentAt(ctx, whole(a, 0)); }, [] { return textResult(std::string()); });
  });
}

}  // namespace ld::docfn
