// Cell reads: the own-page rule, reads by copy number (0-based), the frame's copy, the
// previous copy, 1-based multi-page references and raw stored values.
#include "engine/functions/CellSupport.h"

namespace ld::docfn {

namespace {

using namespace fnsupport;

enum class Kind { Dec, Str, Bool, Plain };

// The value read, as the function's kind; a read that answered no value at all gives no
// decimal, no text, NO or 0.
TaxValuePtr as(Kind k, TaxValuePtr v) {
  switch (k) {
    case Kind::Dec:
      // A decimal is handed over as it is (moved, not copied): scripts never change the values
      // they read.
      if (v && v->kind() == TaxValueKind::Double) return v;
      return v ? decResult(v->doubleValue()) : nullptr;
    case Kind::Str: return textResult(v ? v->stringValueOpt() : std::nullopt);
    case Kind::Bool: return boolResult(v && v->boolValue());
    case Kind::Plain: return plainResult(v ? v->doubleValue().toDouble() : 0.0);
  }
  return nullptr;
}

TaxValuePtr ownPage(ScriptCallContext& ctx, const Args& a) {
  return context(ctx).readCell(str(a, 0), str(a, 1));
}
TaxValuePtr atCopy(ScriptCallContext& ctx, const std::string& page, int copy, const std::string& element) {
  return context(ctx).readCellInCopy(page, copy, element);
}
TaxValuePtr related(ScriptCallContext& ctx, const Args& a) {
  CurrentContext& cc = context(ctx);
  return cc.readCellInCopy(str(a, 0), cc.CurrentMultiple(), str(a, 1));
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

// The same reads for a call site that keeps the cell found: page and cell are the call's
// arguments, the copy as each read works it out.
using fnsupport::arg;

TaxValuePtr ownPageAt(ScriptCallContext& ctx, const Args& a, CallSite& site) {
  CurrentContext& cc = context(ctx);
  // A site handed the same arguments on every run answers without a look at them.
  if (site.sameArgs)
    if (TaxValuePtr v = cc.readKept(site)) return v;
  return cc.readCell(arg(a, 0), arg(a, 1), site);
}
TaxValuePtr atCopyAt(ScriptCallContext& ctx, const Args& a, int copy, CallSite& site) {
  return context(ctx).readCopy(arg(a, 0), copy, arg(a, 2), site);
}
TaxValuePtr relatedAt(ScriptCallContext& ctx, const Args& a, CallSite& site) {
  CurrentContext& cc = context(ctx);
  return cc.readCopy(arg(a, 0), cc.CurrentMultiple(), arg(a, 1), site);
}
TaxValuePtr previousAt(ScriptCallContext& ctx, const Args& a, CallSite& site) {
  CurrentContext& cc = context(ctx);
  const double copy = cc.CurrentMultiple();
  try {
    return cc.readCopy(arg(a, 0), scriptmath::wholeNumber(copy - 1.0), arg(a, 1), site);
  } catch (const std::exception& e) {
    logFailure("Exception thrown in GetPreviousTaxValue:%@", e.what());
    return nullptr;
  }
}
// 1-based copy as a plain number.
TaxValuePtr multiPagePlainAt(ScriptCallContext& ctx, const Args& a, CallSite& site) {
  return context(ctx).readCopy(arg(a, 0), scriptmath::wholeNumber(num(a, 2) - 1.0), arg(a, 1), site);
}

template <Kind K>
TaxValuePtr ownPageSite(ScriptCallContext& ctx, const Args& a, CallSite& site) {
  return as(K, ownPageAt(ctx, a, site));
}
template <Kind K>
TaxValuePtr plainCopySite(ScriptCallContext& ctx, const Args& a, CallSite& site) {
  return as(K, atCopyAt(ctx, a, whole(a, 1), site));
}
template <Kind K>
TaxValuePtr decimalCopySite(ScriptCallContext& ctx, const Args& a, CallSite& site) {
  return as(K, atCopyAt(ctx, a, wholeDec(a, 1), site));
}
template <Kind K>
TaxValuePtr relatedSite(ScriptCallContext& ctx, const Args& a, CallSite& site) {
  return as(K, relatedAt(ctx, a, site));
}
template <Kind K>
TaxValuePtr previousSite(ScriptCallContext& ctx, const Args& a, CallSite& site) {
  return as(K, previousAt(ctx, a, site));
}
template <Kind K>
TaxValuePtr multiPageSite(ScriptCallContext& ctx, const Args& a, CallSite& site) {
  return as(K, orNil(multiPagePlainAt(ctx, a, site)));
}
TaxValuePtr multiPageDecimalSite(ScriptCallContext& ctx, const Args& a, CallSite& site) {
  int k = wholeDec(a, 2);
  int copy = k == std::numeric_limits<int>::min() ? k : k - 1;
  return as(Kind::Dec, context(ctx).readCopy(arg(a, 0), copy, arg(a, 1), site));
}

// 1-based copy as a plain number: copy number k - 1, truncated.
TaxValuePtr multiPagePlain(ScriptCallContext& ctx, const Args& a) {
  return atCopy(ctx, str(a, 0), scriptmath::wholeNumber(num(a, 2) - 1.0), str(a, 1));
}

// The stored value without running a script; a missing copy, page or element gives none.
TaxValuePtr raw(CurrentContext& cc, const std::string& page, int copy, const std::string& element) {
  ScriptDocument* doc = cc.hostingDocument();
  if (!doc) return nullptr;
  TaxValuePtr v = doc->storedCellValue(page, copy, element);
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
  t.add("GetValueSS:SS1:", [](ScriptCallContext& ctx, const Args& a) { return as(Kind::Dec, orNil(ownPage(ctx, a))); },
        ownPageSite<Kind::Dec>);
  t.add("GetValueStrSS:SS1:", [](ScriptCallContext& ctx, const Args& a) { return as(Kind::Str, ownPage(ctx, a)); },
        ownPageSite<Kind::Str>);
  t.add("GetValueBoolSS:SS1:", [](ScriptCallContext& ctx, const Args& a) { return as(Kind::Bool, ownPage(ctx, a)); },
        ownPageSite<Kind::Bool>);
  t.add("GetValueS:S1:", [](ScriptCallContext& ctx, const Args& a) { return as(Kind::Plain, ownPage(ctx, a)); },
        ownPageSite<Kind::Plain>);
  t.add("GetValueStrS:S1:", [](ScriptCallContext& ctx, const Args& a) { return as(Kind::Str, ownPage(ctx, a)); },
        ownPageSite<Kind::Str>);
  t.add("GetValueBoolS:S1:", [](ScriptCallContext& ctx, const Args& a) { return as(Kind::Bool, ownPage(ctx, a)); },
        ownPageSite<Kind::Bool>);

  // The copy given (0-based): a decimal by its integer part, a plain number truncated.
  t.add("GetValueSS:DD1:SS2:", [](ScriptCallContext& ctx, const Args& a) {
    return as(Kind::Dec, orNil(atCopy(ctx, str(a, 0), wholeDec(a, 1), str(a, 2))));
  }, decimalCopySite<Kind::Dec>);
  auto byPlainCopy = [](Kind k) {
    return [k](ScriptCallContext& ctx, const Args& a) {
      TaxValuePtr v = orNil(atCopy(ctx, str(a, 0), whole(a, 1), str(a, 2)));
      return as(k, std::move(v));
    };
  };
  t.add("GetValueSS:NN1:SS2:", byPlainCopy(Kind::Dec), plainCopySite<Kind::Dec>);
  t.add("GetValueStrSS:DD1:SS2:", byPlainCopy(Kind::Str), plainCopySite<Kind::Str>);
  t.add("GetValueStrSS:NN1:SS2:", byPlainCopy(Kind::Str), plainCopySite<Kind::Str>);
  t.add("GetValueBoolSS:NN1:SS2:", byPlainCopy(Kind::Bool), plainCopySite<Kind::Bool>);
  t.add("GetValueBoolSS:DD1:SS2:", [](ScriptCallContext& ctx, const Args& a) {
    return as(Kind::Bool, atCopy(ctx, str(a, 0), wholeDec(a, 1), str(a, 2)));
  }, decimalCopySite<Kind::Bool>);
  t.add("GetValueS:D1:S2:", byPlainCopy(Kind::Plain), plainCopySite<Kind::Plain>);
  t.add("GetValueStrS:D1:S2:", byPlainCopy(Kind::Str), plainCopySite<Kind::Str>);
  t.add("GetValueBoolS:D1:S2:", byPlainCopy(Kind::Bool), plainCopySite<Kind::Bool>);

  // The frame's copy number, whatever page is named.
  auto rel = [](Kind k) { return [k](ScriptCallContext& ctx, const Args& a) { return as(k, orNil(related(ctx, a))); }; };
  t.add("GetRelatedValueSS:SS1:", rel(Kind::Dec), relatedSite<Kind::Dec>);
  t.add("GetRelatedValueStrSS:SS1:", rel(Kind::Str), relatedSite<Kind::Str>);
  t.add("GetRelatedValueBoolSS:SS1:", rel(Kind::Bool), relatedSite<Kind::Bool>);
  t.add("GetRelatedValueS:S1:", rel(Kind::Plain), relatedSite<Kind::Plain>);
  t.add("GetRelatedValueStrS:S1:", rel(Kind::Str), relatedSite<Kind::Str>);
  t.add("GetRelatedValueBoolS:S1:", rel(Kind::Bool), relatedSite<Kind::Bool>);

  // The copy before the frame's.
  reg(t, "GetPreviousTaxValue:S1:D2:", [](ScriptCallContext& ctx, const Args& a) {
    return previousTaxValue(ctx, str(a, 0), str(a, 1), num(a, 2));
  });
  t.add("GetPreviousTaxValue:S1:", [](ScriptCallContext& ctx, const Args& a) { return previous(ctx, a); }, previousAt);
  auto prev = [](Kind k) { return [k](ScriptCallContext& ctx, const Args& a) { return as(k, previous(ctx, a)); }; };
  t.add("GetPreviousSS:SS1:", prev(Kind::Dec), previousSite<Kind::Dec>);
  t.add("GetPreviousStrSS:SS1:", prev(Kind::Str), previousSite<Kind::Str>);
  t.add("GetPreviousBoolSS:SS1:", prev(Kind::Bool), previousSite<Kind::Bool>);
  t.add("GetPreviousS:S1:", prev(Kind::Plain), previousSite<Kind::Plain>);
  t.add("GetPreviousStrS:S1:", prev(Kind::Str), previousSite<Kind::Str>);
  t.add("GetPreviousBoolS:S1:", prev(Kind::Bool), previousSite<Kind::Bool>);

  // 1-based copies.
  t.add("MultiPageRefSS:SS1:DD2:", [](ScriptCallContext& ctx, const Args& a) {
    int k = wholeDec(a, 2);
    int copy = k == std::numeric_limits<int>::min() ? k : k - 1;
    return as(Kind::Dec, orNil(atCopy(ctx, str(a, 0), copy, str(a, 1))));
  }, multiPageDecimalSite);
  auto multi = [](Kind k) {
    return [k](ScriptCallContext& ctx, const Args& a) { return as(k, orNil(multiPagePlain(ctx, a))); };
  };
  t.add("MultiPageRefSS:SS1:NN2:", multi(Kind::Dec), multiPageSite<Kind::Dec>);
  t.add("MultiPageRefStrSS:SS1:DD2:", multi(Kind::Str), multiPageSite<Kind::Str>);
  t.add("MultiPageRefStrSS:SS1:NN2:", multi(Kind::Str), multiPageSite<Kind::Str>);
  t.add("MultiPageRefBoolSS:SS1:DD2:", multi(Kind::Bool), multiPageSite<Kind::Bool>);
  t.add("MultiPageRefS:S1:D2:", multi(Kind::Plain), multiPageSite<Kind::Plain>);
  t.add("MultiPageRefStrS:S1:D2:", multi(Kind::Str), multiPageSite<Kind::Str>);
  t.add("MultiPageRefBoolS:S1:D2:", multi(Kind::Bool), multiPageSite<Kind::Bool>);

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
