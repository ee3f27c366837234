// Cell reads: the own-page rule, reads by copy number (0-based), the frame's copy, the
// previous copy, 1-based multi-page references and raw stored values.
#include "engine/functions/CellSupport.h"

namespace ld::docfn {

namespace {

using namespace fnsupport;

enum class Kind { Dec, Str, Bool, Plain };

// The value read, as the function's kind; a read that answered no value at all gives no
// decimal, no text, NO or 0.
TaxValuePtr as(Kind k, const TaxValuePtr& v) {
  switch (k) {
    case Kind::Dec:
      // A decimal is handed over as it is: scripts never change the values they read.
      if (v && v->kind() == TaxValueKind::Double) return v;
      return v ? decResult(v->doubleValue()) : nullptr;
    case Kind::Str: return textResult(v ? v->stringValueOpt() : std::nullopt);
    case Kind::Bool: return boolResult(v && v->boolValue());
    case Kind::Plain: return plainResult(v ? v->doubleValue().toDouble() : 0.0);
  }
  return nullptr;
}

TaxValuePtr ownPage(ScriptCallContext& ctx, const Args& a) {
  return context(ctx).getTaxValue_element(str(a, 0), str(a, 1));
}
TaxValuePtr atCopy(ScriptCallContext& ctx, const std::string& page, int copy, const std::string& element) {
  return context(ctx).getTaxValue_instance_element(page, copy, element);
}
TaxValuePtr related(ScriptCallContext& ctx, const Args& a) {
  CurrentContext& cc = context(ctx);
  return cc.getTaxValue_instance_element(str(a, 0), cc.CurrentMultiple(), str(a, 1));
}

// The copy before the given one (copy - 1, truncated); guarded, no value on failure.
TaxValuePtr previousTaxValue(ScriptCallContext& ctx, const std::string& page, const std::string& element,
                             double copy) {
  try {
    return atCopy(ctx, page, scriptmath::wholeNumber(copy - 1.0), element);
  } catch (const std::exception& e) {
    logFailure("Exception thrown in GetPreviousTaxValue:%@", e.what());
    return nullptr;
  }
}
TaxValuePtr previous(ScriptCallContext& ctx, const Args& a) {
  return previousTaxValue(ctx, str(a, 0), str(a, 1), context(ctx).CurrentMultiple());
}

// 1-based copy as a plain number: copy number k - 1, truncated.
TaxValuePtr multiPagePlain(ScriptCallContext& ctx, const Args& a) {
  return atCopy(ctx, str(a, 0), scriptmath::wholeNumber(num(a, 2) - 1.0), str(a, 1));
}

// The stored value without running a script; a missing copy, page or element gives none.
TaxValuePtr raw(CurrentContext& cc, const std::string& page, int copy, const std::string& element) {
  ScriptDocument* doc = cc.hostingDocument();
  if (!doc) return nullptr;
  TaxValuePtr v = doc->rawValue_instance_element(page, copy, element);
  return v ? v->copy() : nullptr;
}

}  // namespace

void registerCellFunctions(ScriptFunctionTable& t) {
  // The copy numbers most asked for are made once: scripts never change the values they get.
  reg(t, "CurrentMultiple", [](ScriptCallContext& ctx, const Args&) {
    static std::vector<TaxValuePtr> made(64);
    const int copy = context(ctx).CurrentMultiple();
    if (copy < 0 || copy >= static_cast<int>(made.size())) return intResult(copy);
    if (!made[static_cast<size_t>(copy)]) made[static_cast<size_t>(copy)] = intResult(copy);
    return made[static_cast<size_t>(copy)];
  });

  // Own-page rule.
  reg(t, "GetValueSS:SS1:", [](ScriptCallContext& ctx, const Args& a) { return as(Kind::Dec, orNil(ownPage(ctx, a))); });
  reg(t, "GetValueStrSS:SS1:", [](ScriptCallContext& ctx, const Args& a) { return as(Kind::Str, ownPage(ctx, a)); });
  reg(t, "GetValueBoolSS:SS1:", [](ScriptCallContext& ctx, const Args& a) { return as(Kind::Bool, ownPage(ctx, a)); });
  reg(t, "GetValueS:S1:", [](ScriptCallContext& ctx, const Args& a) { return as(Kind::Plain, ownPage(ctx, a)); });
  reg(t, "GetValueStrS:S1:", [](ScriptCallContext& ctx, const Args& a) { return as(Kind::Str, ownPage(ctx, a)); });
  reg(t, "GetValueBoolS:S1:", [](ScriptCallContext& ctx, const Args& a) { return as(Kind::Bool, ownPage(ctx, a)); });

  // The copy given (0-based): a decimal by its integer part, a plain number truncated.
  reg(t, "GetValueSS:DD1:SS2:", [](ScriptCallContext& ctx, const Args& a) {
    return as(Kind::Dec, orNil(atCopy(ctx, str(a, 0), wholeDec(a, 1), str(a, 2))));
  });
  auto byPlainCopy = [](Kind k) {
    return [k](ScriptCallContext& ctx, const Args& a) {
      TaxValuePtr v = orNil(atCopy(ctx, str(a, 0), whole(a, 1), str(a, 2)));
      return as(k, v);
    };
  };
  reg(t, "GetValueSS:NN1:SS2:", byPlainCopy(Kind::Dec));
  reg(t, "GetValueStrSS:DD1:SS2:", byPlainCopy(Kind::Str));
  reg(t, "GetValueStrSS:NN1:SS2:", byPlainCopy(Kind::Str));
  reg(t, "GetValueBoolSS:NN1:SS2:", byPlainCopy(Kind::Bool));
  reg(t, "GetValueBoolSS:DD1:SS2:", [](ScriptCallContext& ctx, const Args& a) {
    return as(Kind::Bool, atCopy(ctx, str(a, 0), wholeDec(a, 1), str(a, 2)));
  });
  reg(t, "GetValueS:D1:S2:", byPlainCopy(Kind::Plain));
  reg(t, "GetValueStrS:D1:S2:", byPlainCopy(Kind::Str));
  reg(t, "GetValueBoolS:D1:S2:", byPlainCopy(Kind::Bool));

  // The frame's copy number, whatever page is named.
  auto rel = [](Kind k) { return [k](ScriptCallContext& ctx, const Args& a) { return as(k, orNil(related(ctx, a))); }; };
  reg(t, "GetRelatedValueSS:SS1:", rel(Kind::Dec));
  reg(t, "GetRelatedValueStrSS:SS1:", rel(Kind::Str));
  reg(t, "GetRelatedValueBoolSS:SS1:", rel(Kind::Bool));
  reg(t, "GetRelatedValueS:S1:", rel(Kind::Plain));
  reg(t, "GetRelatedValueStrS:S1:", rel(Kind::Str));
  reg(t, "GetRelatedValueBoolS:S1:", rel(Kind::Bool));

  // The copy before the frame's.
  reg(t, "GetPreviousTaxValue:S1:D2:", [](ScriptCallContext& ctx, const Args& a) {
    return previousTaxValue(ctx, str(a, 0), str(a, 1), num(a, 2));
  });
  reg(t, "GetPreviousTaxValue:S1:", [](ScriptCallContext& ctx, const Args& a) { return previous(ctx, a); });
  auto prev = [](Kind k) { return [k](ScriptCallContext& ctx, const Args& a) { return as(k, previous(ctx, a)); }; };
  reg(t, "GetPreviousSS:SS1:", prev(Kind::Dec));
  reg(t, "GetPreviousStrSS:SS1:", prev(Kind::Str));
  reg(t, "GetPreviousBoolSS:SS1:", prev(Kind::Bool));
  reg(t, "GetPreviousS:S1:", prev(Kind::Plain));
  reg(t, "GetPreviousStrS:S1:", prev(Kind::Str));
  reg(t, "GetPreviousBoolS:S1:", prev(Kind::Bool));

  // 1-based copies.
  reg(t, "MultiPageRefSS:SS1:DD2:", [](ScriptCallContext& ctx, const Args& a) {
    int k = wholeDec(a, 2);
    int copy = k == std::numeric_limits<int>::min() ? k : k - 1;
    return as(Kind::Dec, orNil(atCopy(ctx, str(a, 0), copy, str(a, 1))));
  });
  auto multi = [](Kind k) {
    return [k](ScriptCallContext& ctx, const Args& a) { return as(k, orNil(multiPagePlain(ctx, a))); };
  };
  reg(t, "MultiPageRefSS:SS1:NN2:", multi(Kind::Dec));
  reg(t, "MultiPageRefStrSS:SS1:DD2:", multi(Kind::Str));
  reg(t, "MultiPageRefStrSS:SS1:NN2:", multi(Kind::Str));
  reg(t, "MultiPageRefBoolSS:SS1:DD2:", multi(Kind::Bool));
  reg(t, "MultiPageRefS:S1:D2:", multi(Kind::Plain));
  reg(t, "MultiPageRefStrS:S1:D2:", multi(Kind::Str));
  reg(t, "MultiPageRefBoolS:S1:D2:", multi(Kind::Bool));

  // Stored values, no script run: the frame's copy on its own page, else the last copy.
  reg(t, "GetRawS:S1:", [](ScriptCallContext& ctx, const Args& a) -> TaxValuePtr {
    CurrentContext& cc = context(ctx);
    const std::string page = str(a, 0);
    int copy;
    if (page == cc.pageName()) {
      copy = cc.CurrentMultiple();
    } else {
      ScriptDocument* doc = cc.hostingDocument();
      copy = doc ? doc->pageInstanceCount(page) - 1 : -1;
    }
    return raw(cc, page, copy, str(a, 1));
  });
  reg(t, "GetRawS:D1:S2:", [](ScriptCallContext& ctx, const Args& a) {
    return raw(context(ctx), str(a, 0), whole(a, 1), str(a, 2));
  });
}

}  // namespace ld::docfn
