/*
 * Runs a page's cell scripts on demand. A read through value() gives an entered value, a computed
 * one, or performs the cell's script, whose calls come back through functions added to the shared
 * table. Reading another cell there re-enters value(), and an assignment fills the innermost
 * frame. Computed values are kept and not cleared when a cell is entered later, so inputs must be
 * set before the first read that depends on them.
 */
#include "IdReturn.h"

#include <stdexcept>

#include "engine/functions/ScriptFunctions.h"
#include "forms/formbank/Formbank.h"

namespace ld::idtests {

namespace {

using Args = std::vector<TaxValuePtr>;

// The cast is to a reference, so a script run under another kind of context throws std::bad_cast.
IdReturn& ret(ScriptCallContext& c) { return dynamic_cast<IdReturn&>(c); }
std::string textArg(const Args& a, size_t i) { return i < a.size() && a[i] ? a[i]->stringValue() : std::string(); }

ScriptFunction assign(const std::string& selector) {
  return [selector](ScriptCallContext& c, const Args& a) -> TaxValuePtr {
    auto& r = ret(c);
    if (r.frames.empty()) throw std::runtime_error("assignment outside a cell");
    auto& f = r.frames.back();
    if (textArg(a, 0) != f.page || textArg(a, 1) != f.cell) throw std::runtime_error("assignment to another cell");
    // A missing or null fourth argument is stored as a double zero; the third is not looked at.
    f.result = a.size() > 3 && a[3] ? a[3] : TaxValue::initDoubleZero();
    r.assignments.push_back(f.page + "." + f.cell + ":" + selector);
    return nullptr;
  };
}

void registerOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  registerFormbank();
  auto& t = ScriptFunctionTable::shared();
  registerStandardScriptFunctions(t);
  t.add("GetValueSS:SS1:", [](ScriptCallContext& c, const Args& a) {
    return TaxValue::initDouble(ret(c).value(textArg(a, 0), textArg(a, 1))->doubleValue());
  });
  t.add("GetValueBoolSS:SS1:", [](ScriptCallContext& c, const Args& a) {
    return TaxValue::initBool(ret(c).value(textArg(a, 0), textArg(a, 1))->boolValue());
  });
  t.add("GetValueStrSS:SS1:", [](ScriptCallContext& c, const Args& a) {
    return TaxValue::initString(ret(c).value(textArg(a, 0), textArg(a, 1))->stringValue());
  });
  for (const char* sel : {"AssignSS:SS1:NN2:DD3:", "AssignSS:SS1:NN2:BB3:", "AssignSS:SS1:NN2:SS3:",
                          "AssignSS:SS1:NN2:NN3:"})
    t.add(sel, assign(sel));
  t.add("CurrentMultiple", [](ScriptCallContext&, const Args&) { return TaxValue::initDoubleZero(); });
  t.add("GetSystemValueSS:", [](ScriptCallContext& c, const Args& a) {
    auto& r = ret(c);
    auto it = r.systemValues.find(textArg(a, 0));
    return TaxValue::initDouble(it == r.systemValues.end() ? Decimal() : Decimal::parse(it->second));
  });
  t.add("GetSystemTextSS:", [](ScriptCallContext& c, const Args& a) {
    auto& r = ret(c);
    auto it = r.systemTexts.find(textArg(a, 0));
    return TaxValue::initString(it == r.systemTexts.end() ? std::string() : it->second);
  });
  // The page's label templates are "{0}": the label shows the first value's text.
  t.add(
      "FormatLabelSS:",
      [](ScriptCallContext& c, const Args& a) -> TaxValuePtr {
        // The label's text goes straight into the frame, so a label adds nothing to assignments.
        ret(c).frames.back().result = TaxValue::initString(textArg(a, 0));
        return nullptr;
      },
      true);
}

}  // namespace

IdReturn::IdReturn() { registerOnce(); }

void IdReturn::setBool(const std::string& page, const std::string& cell, bool b) {
  entered[page + "." + cell] = TaxValue::initBool(b);
}
void IdReturn::setText(const std::string& page, const std::string& cell, const std::string& text) {
  entered[page + "." + cell] = TaxValue::initString(text);
}

TaxValuePtr IdReturn::value(const std::string& page, const std::string& cell) {
  const std::string key = page + "." + cell;
  // Entered values win, so the script of such a cell does not run and records no assignment.
  if (auto it = entered.find(key); it != entered.end()) return it->second;
  if (auto it = computed.find(key); it != computed.end()) return it->second;
  // For page ID and cell CCPC the class is IDT22013 and the operation ID_CCPC_Script:.
  auto cls = ClassRegistry::shared().find(page + "T22013");
  const std::string op = page + "_" + cell + "_Script:";
  if (!cls || !cls->respondsTo(op)) return TaxValue::initNil();
  // The result starts as nil, which is what a script that assigns nothing leaves behind.
  frames.push_back(Frame{page, cell, TaxValue::initNil()});
  cls->perform(op, {static_cast<ScriptCallContext*>(this)});
  // Nested reads have popped their own frames by now, so the last frame is this cell's again.
  TaxValuePtr result = frames.back().result;
  frames.pop_back();
  computed[key] = result;
  return result;
}

}  // namespace ld::idtests
