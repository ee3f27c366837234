// Reads of the first (TP) or second (SP) return of the entry of open returns that holds the
// return being computed, and the functions that answer fixed values.
#include "engine/functions/CellSupport.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld::docfn {

namespace {

using namespace fnsupport;

// Answers script functions that read a cell in the first or second return of the entry to which
// the return being computed belongs. A read takes the hosting document's ID, asks returnsFor for
// the entry's returns, picks position 0 or 1, reads the cell in the way Read names and shapes the
// value by Kind. When the wanted return is absent the answer is a neutral value of the same Kind,
// so a script gets a usable result. Registration binds position, read and kind into each function;
// no state is kept between calls. A last group of functions answers constants without reading any
// return.
enum class Kind { Dec, Str, Bool, Plain };
// Selects which call linkedRead makes on the chosen return; Overridden asks whether a value was
// entered and ignores the Kind.
enum class Read { Raw, OwnPage, Related, Overridden };

// The answer when there is nothing to read: a default decimal, empty text, false or plain 0, so
// that the result type stays the one the selector promises.
TaxValuePtr neutral(Kind k) {
  switch (k) {
    case Kind::Dec: return decResult(Decimal());
    case Kind::Str: return textResult(std::string());
    case Kind::Bool: return boolResult(false);
    case Kind::Plain: return plainResult(0);
  }
  return nullptr;
}

// Converts a read value to the result type of the selector. Dec keeps the decimal, while Plain
// passes through a double. A null pointer becomes the neutral value.
TaxValuePtr as(Kind k, const TaxValuePtr& v) {
  if (!v) return neutral(k);
  switch (k) {
    case Kind::Dec: return decResult(v->doubleValue());
    // A value that exists but has no text is handed on as an absent text; only a null pointer
    // gives the empty text of neutral.
    case Kind::Str: return textResult(v->stringValueOpt());
    case Kind::Bool: return boolResult(v->boolValue());
    case Kind::Plain: return plainResult(v->doubleValue().toDouble());
  }
  return nullptr;
}

// Empty when the pointer is null or the document does not implement SystemValues; callers take
// empty as having no identity and do not search the entry.
std::string documentID(ScriptDocument* doc) {
  auto* s = dynamic_cast<SystemValues*>(doc);
  return s ? s->systemText("DocumentID") : std::string();
}

// The returns of the entry holding the return with that ID: asked of the hosting document,
// else of the set of open returns.
std::vector<ScriptDocument*> returnsFor(CurrentContext& cc, const std::string& id) {
  if (auto* l = role<LinkedReturns>(cc)) return l->scriptDocumentsForId(id);
  if (auto* l = dynamic_cast<LinkedReturns*>(ServiceContainer::container().documents().get()))
    return l->scriptDocumentsForId(id);
  // The selector logged is this fixed one, whichever function made the call.
  logMissingRole("set of open returns", "GetTPS:S1:");
  return {};
}

TaxValuePtr linkedRead(ScriptCallContext& ctx, const Args& a, bool second, Read how, Kind k) {
  CurrentContext& cc = context(ctx);
  const std::string page = str(a, 0);
  const std::string element = str(a, 1);
  const std::string id = documentID(cc.hostingDocument());
  if (id.empty()) {
    // No identity: the return itself, by the own-page rule, whatever the read.
    TaxValuePtr v = cc.readCell(page, element);
    return how == Read::Overridden ? boolResult(v && v->boolValue()) : as(k, v);
  }
  std::vector<ScriptDocument*> docs = returnsFor(cc, id);
  const size_t needed = second ? 2 : 1;
  // For a second-return read needed is 2 and the index is 1, so an entry holding a single return
  // gives the neutral value. A null slot is treated the same way.
  if (docs.size() < needed || !docs[needed - 1]) return neutral(k);
  ScriptDocument* doc = docs[needed - 1];
  switch (how) {
    case Read::Raw: return as(k, doc->storedCellValue(page, cc.CurrentMultiple(), element));
    // Raw and Related pass the current copy number themselves; this read passes none and goes
    // through the context instead.
    case Read::OwnPage: return as(k, cc.readCellIn(doc, page, element));
    case Read::Related: return as(k, doc->cellValueInCopy(page, cc.CurrentMultiple(), element));
    case Read::Overridden: {
      // A return that does not implement EnteredValues counts as having nothing entered.
      auto* e = dynamic_cast<EnteredValues*>(doc);
      return boolResult(e && e->isValueEnteredOnPage(page, element, cc.CurrentMultiple(), false));
    }
  }
  return neutral(k);
}

// Registers six selectors per base name. "GetTP" with the first row gives "GetTPSS:SS1:" answering
// a decimal and "GetTPS:S1:" answering a plain number; text and boolean rows answer the same kind
// in both families.
void family(ScriptFunctionTable& t, const std::string& base, bool second, Read how) {
  struct V { const char* tagged; const char* single; Kind taggedKind; Kind singleKind; };
  const V variants[] = {{"SS:SS1:", "S:S1:", Kind::Dec, Kind::Plain},
                        {"StrSS:SS1:", "StrS:S1:", Kind::Str, Kind::Str},
                        {"BoolSS:SS1:", "BoolS:S1:", Kind::Bool, Kind::Bool}};
  for (const V& v : variants) {
    // The kind is copied into the closure because variants and v are gone by the time a script
    // calls the function.
    reg(t, (base + v.tagged).c_str(), [second, how, k = v.taggedKind](ScriptCallContext& ctx, const Args& a) {
      return linkedRead(ctx, a, second, how, k);
    });
    reg(t, (base + v.single).c_str(), [second, how, k = v.singleKind](ScriptCallContext& ctx, const Args& a) {
      return linkedRead(ctx, a, second, how, k);
    });
  }
}

}  // namespace

void registerLinkedFunctions(ScriptFunctionTable& t) {
  family(t, "GetTPRaw", false, Read::Raw);
  family(t, "GetSPRaw", true, Read::Raw);
  family(t, "GetTP", false, Read::OwnPage);
  family(t, "GetSP", true, Read::OwnPage);
  family(t, "GetRelatedTP", false, Read::Related);
  family(t, "GetRelatedSP", true, Read::Related);
  // Registered apart from family because these have only a yes/no answer, with no text or number
  // variants.
  for (const char* sel : {"IsTPOverridenS:S1:", "IsTPOverridenSS:SS1:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) { return linkedRead(ctx, a, false, Read::Overridden, Kind::Bool); });
  for (const char* sel : {"IsSPOverridenS:S1:", "IsSPOverridenSS:SS1:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) { return linkedRead(ctx, a, true, Read::Overridden, Kind::Bool); });

  // YES when the return being computed is the second return of its entry.
  reg(t, "IsTP", [](ScriptCallContext& ctx, const Args&) {
    CurrentContext& cc = context(ctx);
    const std::string id = documentID(cc.hostingDocument());
    if (id.empty()) return boolResult(false);
    std::vector<ScriptDocument*> docs = returnsFor(cc, id);
    if (docs.empty() || !docs[0]) return boolResult(false);
    // With an entry of IDs A and B, computing B compares A with B and gives true; computing A
    // gives false.
    return boolResult(documentID(docs[0]) != id);
  });

  // From here on the arguments are ignored and a constant is returned; the selectors differ only
  // in the type of that constant.
  reg(t, "GetSpouseValueTaxValue:S1:", [](ScriptCallContext&, const Args&) { return decResult(Decimal()); });
  for (const char* sel : {"GetSpouseValueSS:SS1:", "RelatedDependentValue:DD1:SS2:SS3:", "RelatedDependentValueNN:SS1:SS2:SS3:"})
    reg(t, sel, [](ScriptCallContext&, const Args&) { return decResult(Decimal()); });
  for (const char* sel : {"GetSpouseValueS:S1:", "RelatedDependentValue:D1:S2:S3:"})
    reg(t, sel, [](ScriptCallContext&, const Args&) { return plainResult(0); });
  // The text comes from formatting a default Decimal, whereas neutral builds its text from an
  // empty string.
  for (const char* sel : {"GetSpouseValueStrSS:SS1:", "GetSpouseValueStrS:S1:"})
    reg(t, sel, [](ScriptCallContext&, const Args&) { return textResult(Decimal().toString()); });
  for (const char* sel : {"GetSpouseValueBoolSS:SS1:", "GetSpouseValueBoolS:S1:"})
    reg(t, sel, [](ScriptCallContext&, const Args&) { return boolResult(false); });
}

}  // namespace ld::docfn
