// System values, look-ups and codes, row-group data, choice by position, the dependent
// pick list and the functions that answer constants.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/functions/CellSupport.h"
#include "engine/runtime/RuntimeOptions.h"
#include "helperkit/DCNGen.h"
#include "options/OptionNames.h"
#include "options/ProvinceCodeMapping.h"
#include "xmldock/XmldockDocumentManager.h"

namespace ld::docfn {

namespace {

using namespace fnsupport;

// A missing role is logged under the selector's name and answered with null, so each caller tests
// the pointer and supplies its own default.
SystemValues* systemValues(CurrentContext& cc, const char* selector) {
  auto* s = role<SystemValues>(cc);
  if (!s) logMissingRole("system values", selector);
  return s;
}

// The last validated text for "0"; the document's text otherwise.
OptText systemText(ScriptCallContext& ctx, const std::string& name) {
  CurrentContext& cc = context(ctx);
  // Answered from the context before the role is fetched, so "0" works without system values and
  // logs nothing. The cached text may be absent.
  if (name == "0") return cc.cachedValueForSystemText0;
  SystemValues* s = systemValues(cc, "GetSystemTextS:");
  return s ? s->systemText(name) : std::string();
}

// Without the role the answer is zero, which a script cannot tell from a stored zero.
Decimal systemValue(ScriptCallContext& ctx, const std::string& name) {
  SystemValues* s = systemValues(context(ctx), "GetSystemValueS:");
  return s ? s->systemValue(name) : Decimal();
}

// The value travels as text whatever its kind in the script. Without the role the write is dropped
// after the log entry.
void setSystemValue(ScriptCallContext& ctx, const std::string& name, const std::string& text) {
  if (SystemValues* s = systemValues(context(ctx), "SetSystemValueS:D1:")) s->setSystemValue(name, text);
}

// Returns 0 when no reference tables are available; only the log tells this from a table that
// answers 0.
double lookUp(ScriptCallContext& ctx, double value, double table) {
  auto* l = role<ReferenceLookUps>(context(ctx));
  if (!l) {
    logMissingRole("reference tables", "LookUpD:D1:");
    return 0;
  }
  return l->lookUpInTable(value, table);
}

std::string caisText(ScriptCallContext& ctx, const OptText& code) {
  // An absent code, an empty one and "0" all mean no code. They are answered before the role is
  // fetched, so they do not log a missing role.
  if (!code || code->empty() || *code == "0") return std::string();
  auto* l = role<ReferenceLookUps>(context(ctx));
  if (!l) {
    logMissingRole("reference tables", "CAISText:");
    return std::string();
  }
  return l->caisText(*code);
}

// The cell at a record (from 1, across copies) and field of a page's row group.
TaxValuePtr data(ScriptCallContext& ctx, const std::string& page, const std::string& group, double record,
                 double field) {
  // The result is never null: a missing role gives a nil value and orNil covers a missing cell.
  // The row functions below depend on this, as they call methods on the result without a test.
  auto* rows = role<RowGroupData>(context(ctx));
  if (!rows) {
    logMissingRole("row groups", "DataTV:dsName:recNumber:fieldNumber:");
    return TaxValue::initNil();
  }
  return orNil(rows->rowGroupCell(page, group, scriptmath::wholeNumber(record),
                                  scriptmath::wholeNumber(field)));
}

// Choice by position: after the unused first argument come the position k and the values;
// entry k (from 1) of that list, or nothing. An empty list is a failure.
TaxValuePtr choose(const Args& a, bool decimalPosition) {
  // The list starts at argument 1, so list[0] holds the position and list[1] the first choice.
  // With position 2 and the values "a", "b" the list is [2, "a", "b"] and entry 2 is "b"; position
  // 3 fails 3 < 3 and gives nothing.
  std::vector<TaxValuePtr> list = listFrom(a, 1);
  if (list.empty()) throw std::out_of_range("no position in the list");
  // The two families convert the position by different helpers, wholeOf on the decimal and
  // wholeNumber on the double, so the flag must match the family of the selector.
  int k = decimalPosition ? wholeOf(list[0]->doubleValue()) : scriptmath::wholeNumber(list[0]->doubleValue().toDouble());
  // The lower bound keeps position 0 from returning the position itself, and it must come before
  // the cast, which would turn a negative k into a huge index.
  if (k >= 1 && static_cast<size_t>(k) < list.size()) return list[static_cast<size_t>(k)];
  return nullptr;
}

// `"00", "Select"` and `"%02d", "<text of copy g>"` for every code g of the codes cell,
// as an item tree "DependantComboList" of "Text" properties.
std::string dependentComboXml(ScriptCallContext& ctx, const std::string& page, const std::string& codesElement,
                              const std::string& textElement) {
  CurrentContext& cc = context(ctx);
  std::vector<std::string> entries;
  // This entry is present even when there is no document or no code, so the list is never empty.
  // Its wording follows the language option.
  entries.push_back(std::string("\"00\", \"") + (RuntimeOptions::isEnglish() ? "Select" : "Sans objet") + "\"");
  ScriptDocument* doc = cc.hostingDocument();
  if (doc) {
    std::string codes = orNil(doc->cellValue(page, codesElement))->stringValue();
    // Codes are read in groups of exactly three characters, and one or two characters left at the
    // end are ignored. "000002" gives g = 0 and g = 2, which are written as "01" and "03" because
    // the number shown is g + 1, while the label is read from copy g itself.
    for (size_t j = 0; j + 3 <= codes.size(); j += 3) {
      int g = std::atoi(codes.substr(j, 3).c_str());
      std::string label = orNil(doc->cellValueInCopy(page, g, textElement))->stringValue();
      // At most three characters are parsed, so g + 1 is at most 1000 and fits the buffer easily.
      char number[16];
      std::snprintf(number, sizeof number, "%02d", g + 1);
      entries.push_back("\"" + std::string(number) + "\", \"" + label + "\"");
    }
  }
  auto xml = XmldockDocumentManager::initForMultiProperties(true);
  auto root = xml->ensureRootItem("Item", "DependantComboList");
  // The entries keep their order: the fixed one first, then the codes as they stand in the cell.
  for (auto& e : entries) root->addProperty("Text", e);
  std::string out = xml->xml();
  const std::string entity = "&qout;";
  for (size_t at = out.find(entity); at != std::string::npos; at = out.find(entity, at + 1)) out.replace(at, entity.size(), "\"");
  return out;
}

}  // namespace

void registerSystemFunctions(ScriptFunctionTable& t) {
  auto text = [](ScriptCallContext& ctx, const Args& a) { return textResult(systemText(ctx, str(a, 0))); };
  reg(t, "GetSystemTextSS:", text);
  reg(t, "GetSystemTextS:", text);
  reg(t, "GetSystemText:", text);
  // The double-letter and the plain spelling answer a decimal; the single-letter one below
  // converts the same value to a double.
  auto value = [](ScriptCallContext& ctx, const Args& a) { return decResult(systemValue(ctx, str(a, 0))); };
  reg(t, "GetSystemValueSS:", value);
  reg(t, "GetSystemValue:", value);
  reg(t, "GetSystemValueS:", [](ScriptCallContext& ctx, const Args& a) {
    return plainResult(systemValue(ctx, str(a, 0)).toDouble());
  });
  // A setter has no value to give, so it returns null, as does the single-letter form.
  reg(t, "SetSystemValueSS:DD1:", [](ScriptCallContext& ctx, const Args& a) -> TaxValuePtr {
    setSystemValue(ctx, str(a, 0), dec(a, 1).toString());
    return nullptr;
  });
  reg(t, "SetSystemValueS:D1:", [](ScriptCallContext& ctx, const Args& a) -> TaxValuePtr {
    // The plain number is made a decimal first, so both spellings store the text form of a
    // decimal.
    setSystemValue(ctx, str(a, 0), numDec(a, 1).toString());
    return nullptr;
  });
  reg(t, "GetDCN", [](ScriptCallContext& ctx, const Args&) {
    return guarded("Exception in GetDCN:%@", [&] {
      // An absent text is passed on as an empty one, and an exception from the generator ends as
      // an empty text.
      OptText sin = systemText(ctx, "SIN");
      return textResult(DCNGen::dcnFromSin(sin.value_or(std::string()), RuntimeOptions::appConstantValue(optsStr_PreparerEfileNumber)));
    }, [] { return textResult(std::string()); });
  });
  // Answers the same text for all four selectors without reading the arguments.
  auto efile = [](ScriptCallContext&, const Args&) { return textResult(std::string("x")); };
  for (const char* sel : {"EFileDD:NN1:", "EFileDD:DD1:", "EFileNN:NN1:", "EFileD:D1:"}) reg(t, sel, efile);

  // Look-ups and codes.
  auto lookUpDec = [](ScriptCallContext& ctx, const Args& a) { return plainResult(lookUp(ctx, num(a, 0), num(a, 1))); };
  reg(t, "LookUpDD:NN1:", lookUpDec);
  reg(t, "LookUpDD:DD1:", lookUpDec);
  reg(t, "LookUpD:D1:", lookUpDec);
  auto province = [](ScriptCallContext&, const Args& a) {
    return plainResult(ProvinceCodeMapping::getOurProvCodeFromProvName(str(a, 0)));
  };
  reg(t, "ProvinceNoSS:", province);
  reg(t, "ProvinceNoS:", province);
  auto postal = [](ScriptCallContext&, const Args& a) { return textResult(ProvinceCodeMapping::postalProvince(str(a, 0))); };
  reg(t, "PostalProvinceSS:", postal);
  reg(t, "PostalProvinceS:", postal);
  // The qualification is needed: the local lambda named text above hides the helper of the same
  // name, and it takes different arguments.
  auto cais = [](ScriptCallContext& ctx, const Args& a) { return textResult(caisText(ctx, fnsupport::text(a, 0))); };
  reg(t, "CAISTextSS:", cais);
  reg(t, "CAISTextS:", cais);
  reg(t, "CAISText:", cais);
  // The selectors registered with this and the next lambda answer a constant whatever their
  // arguments: a decimal zero or an empty text.
  auto zero = [](ScriptCallContext&, const Args&) { return decResult(Decimal()); };
  auto empty = [](ScriptCallContext&, const Args&) { return textResult(std::string()); };
  for (const char* sel : {"GIFINameDoubleNN:SS1:NN2:", "GIFINameDoubleDD:SS1:DD2:", "GIFINameDoubleD:S1:D2:",
                          "DependantValueSS:DD1:SS2:", "GetDSValueSS:DD1:SS2:DD3:", "DependantValueS:D1:S2:",
                          "GetDSValueS:D1:S2:D3:"})
    reg(t, sel, zero);
  for (const char* sel : {"DependantTextSS:DD1:SS2:", "DependantTextS:D1:S2:", "GetComboXmlSS:SS1:", "GetComboXmlS:S1:"})
    reg(t, sel, empty);

  // Row data.
  auto dataDec = [](ScriptCallContext& ctx, const Args& a) {
    return decResult(data(ctx, str(a, 0), str(a, 1), num(a, 2), num(a, 3))->doubleValue());
  };
  reg(t, "DataSS:SS1:DD2:DD3:", dataDec);
  reg(t, "DataSS:SS1:NN2:DD3:", dataDec);
  reg(t, "DataSS:SS1:DD2:NN3:", dataDec);
  reg(t, "DataS:S1:D2:D3:", [](ScriptCallContext& ctx, const Args& a) {
    return plainResult(data(ctx, str(a, 0), str(a, 1), num(a, 2), num(a, 3))->doubleValue().toDouble());
  });
  reg(t, "DataTV:dsName:recNumber:fieldNumber:", [](ScriptCallContext& ctx, const Args& a) {
    // Hands back the cell value in its own type, where the other row functions convert it to a
    // number or a text.
    return data(ctx, str(a, 0), str(a, 1), num(a, 2), num(a, 3));
  });
  auto dbString = [](ScriptCallContext& ctx, const Args& a) {
    // Uses the optional form of the text, so a cell value without text can stay absent instead of
    // becoming an empty text.
    return textResult(data(ctx, str(a, 0), str(a, 1), num(a, 2), num(a, 3))->stringValueOpt());
  };
  reg(t, "DBStringSS:SS1:DD2:DD3:", dbString);
  reg(t, "DBStringS:S1:D2:D3:", dbString);

  // Choice by position.
  reg(t, "IndexDoubleSS:", [](ScriptCallContext&, const Args& a) {
    // A position outside the list quietly gives zero. An empty list makes choose throw, which
    // gives the same zero by way of guarded and its log message.
    return guarded("Exception thrown in IndexDoubleS:%@", [&] {
      TaxValuePtr v = choose(a, true);
      return v ? v : decResult(Decimal());
    }, [] { return decResult(Decimal()); });
  }, true);
  reg(t, "IndexDoubleS:", [](ScriptCallContext&, const Args& a) {
    return guarded("Exception thrown in IndexDoubleS:%@", [&] {
      // The only caller that takes the position by the plain number conversion; the text and
      // boolean families use the decimal one for both spellings.
      TaxValuePtr v = choose(a, false);
      return plainResult(v ? v->doubleValue().toDouble() : 0.0);
    }, [] { return plainResult(0); });
  }, true);
  auto indexStr = [](ScriptCallContext&, const Args& a) {
    return guarded("Exception thrown in IndexStrS:%@", [&] {
      TaxValuePtr v = choose(a, true);
      // An entry that was found keeps its own optional text, while a position outside the list
      // gives an empty text.
      return textResult(v ? v->stringValueOpt() : OptText(std::string()));
    }, [] { return textResult(std::string()); });
  };
  reg(t, "IndexStrSS:", indexStr, true);
  reg(t, "IndexStrS:", indexStr, true);
  auto indexBool = [](ScriptCallContext&, const Args& a) {
    return guarded("Exception thrown in IndexBoolS:%@", [&] {
      TaxValuePtr v = choose(a, true);
      // The null test must come first, because choose returns null for a position outside the
      // list.
      return boolResult(v && v->boolValue());
    }, [] { return boolResult(false); });
  };
  reg(t, "IndexBoolSS:", indexBool, true);
  reg(t, "IndexBoolS:", indexBool, true);

  // The arguments are the page, the element holding the codes and the element holding the labels.
  auto combo = [](ScriptCallContext& ctx, const Args& a) {
    return textResult(dependentComboXml(ctx, str(a, 0), str(a, 1), str(a, 2)));
  };
  reg(t, "GetDynamicComboXmlSS:SS1:SS2:", combo);
  reg(t, "GetDynamicComboXmlS:S1:S2:", combo);
}

}  // namespace ld::docfn
