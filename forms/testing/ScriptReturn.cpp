/*
 * Evaluates page cells on demand from their registered scripts, against a return whose inputs a
 * test supplies. The script functions registered here turn reads into ScriptReturn::value, which
 * uses a given value, then a cached one, and otherwise runs the cell's script. The run opens a
 * frame, the script's assignment fills that frame's result, and the result is cached. Scripts read
 * other cells through the same path, so runs nest and frames acts as their stack. Inputs should be
 * set before the first read, since setting one does not clear results already computed from it.
 */
#include "forms/testing/ScriptReturn.h"

#include <stdexcept>

#include "engine/functions/ScriptFunctions.h"
#include "forms/formbank/Formbank.h"

namespace ld::testing {

namespace {

using Args = std::vector<TaxValuePtr>;

// The reference cast throws std::bad_cast if a function is called with a context other than a
// ScriptReturn.
ScriptReturn& ret(ScriptCallContext& c) { return dynamic_cast<ScriptReturn&>(c); }
// These three readers accept a missing or null argument and give empty text, zero or false.
std::string textArg(const Args& a, size_t i) { return i < a.size() && a[i] ? a[i]->stringValue() : std::string(); }
Decimal decArg(const Args& a, size_t i) { return i < a.size() && a[i] ? a[i]->doubleValue() : Decimal(); }
bool flagArg(const Args& a, size_t i) { return i < a.size() && a[i] && a[i]->boolValue(); }

// The page named by a page id of the page-number map; empty when the map has none.
std::string pageForId(const Decimal& id) {
  // An id without an entry and one mapped to PAGE_NONE both end as empty text, which include
  // refuses to add as a page.
  const std::string* p = formbankLibrary()->pageIds().pageFor(id.toInt64());
  return p && *p != "PAGE_NONE" ? *p : std::string();
}

// A cell's script assigns its own cell only.
ScriptFunction assign(const std::string& selector) {
  // The selector is captured by value because the function outlives this call in the shared table.
  return [selector](ScriptCallContext& c, const Args& a) -> TaxValuePtr {
    auto& r = ret(c);
    // A frame exists only while run is executing a script, so an assignment needs one to have a
    // target.
    if (r.frames.empty()) throw std::runtime_error("assignment outside a cell");
    auto& f = r.frames.back();
    // Nested reads push their own frames and pop them on return, so the top frame is the cell
    // whose script is assigning.
    if (textArg(a, 0) != f.page || textArg(a, 1) != f.cell) throw std::runtime_error("assignment to another cell");
    // The value is the fourth argument, and zero is used if it is missing. A second assignment in
    // one run replaces the first.
    f.result = a.size() > 3 && a[3] ? a[3] : TaxValue::initDoubleZero();
    // Logs which overload was used, for example "P.C:AssignSS:SS1:NN2:DD3:" for cell C of page P.
    r.assignments.push_back(f.page + "." + f.cell + ":" + selector);
    return nullptr;
  };
}

// Returns the flag even when no page could be named, so the script's result depends on the
// condition alone. Repeated inclusions are each listed in included. Adding to forms makes later
// IfForm calls see the page.
TaxValuePtr include(ScriptReturn& r, bool flag, const std::string& page) {
  if (flag && !page.empty()) {
    r.included.push_back(page);
    r.forms.insert(page);
  }
  return TaxValue::initBool(flag);
}

}  // namespace

// Fills the shared function table once per process; later calls return at the guard. The functions
// keep no return of their own but take it from the context, so several ScriptReturn objects can
// use the one table.
void registerReturnFunctions() {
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
  t.add("GetValueStrSS:NN1:SS2:", [](ScriptCallContext& c, const Args& a) {
    auto& r = ret(c);
    long long copy = decArg(a, 1).toInt64();
    std::string key = textArg(a, 0) + "." + textArg(a, 2);
    // Copy numbers from 10000 up read the separate display texts, and lower ones read the cell:
    // 9999 goes to value, 10000 to display. A cell without a display text gives empty text.
    if (copy >= 10000) {
      auto it = r.display.find(key);
      return TaxValue::initString(it == r.display.end() ? std::string() : it->second);
    }
    return TaxValue::initString(r.value(textArg(a, 0), textArg(a, 2), static_cast<int>(copy))->stringValue());
  });
  t.add("MultiPageRefStrSS:SS1:NN2:", [](ScriptCallContext& c, const Args& a) {
    // Scripts count copies from 1 and value from 0, so 1 becomes 0. A 0 becomes -1, which value
    // takes as the last copy.
    int copy = static_cast<int>(decArg(a, 2).toInt64()) - 1;
    return TaxValue::initString(ret(c).value(textArg(a, 0), textArg(a, 1), copy)->stringValue());
  });
  // The four overloads share one behaviour and differ only in the selector that gets logged.
  for (const char* sel : {"AssignSS:SS1:NN2:DD3:", "AssignSS:SS1:NN2:BB3:", "AssignSS:SS1:NN2:SS3:",
                          "AssignSS:SS1:NN2:NN3:"})
    t.add(sel, assign(sel));
  t.add("CurrentMultiple", [](ScriptCallContext&, const Args&) { return TaxValue::initDoubleZero(); });
  t.add("GetSystemValueSS:", [](ScriptCallContext& c, const Args& a) {
    auto& r = ret(c);
    auto it = r.systemValues.find(textArg(a, 0));
    // System values are held as text and parsed at each read; an absent one counts as zero.
    return TaxValue::initDouble(it == r.systemValues.end() ? Decimal() : Decimal::parse(it->second));
  });
  t.add("GetSystemTextSS:", [](ScriptCallContext& c, const Args& a) {
    auto& r = ret(c);
    auto it = r.systemTexts.find(textArg(a, 0));
    return TaxValue::initString(it == r.systemTexts.end() ? std::string() : it->second);
  });
  t.add("IfFormSS:", [](ScriptCallContext& c, const Args& a) {
    return TaxValue::initBool(ret(c).forms.count(textArg(a, 0)) != 0);
  });
  t.add("IfFormDD:", [](ScriptCallContext& c, const Args& a) {
    return TaxValue::initBool(ret(c).forms.count(pageForId(decArg(a, 0))) != 0);
  });
  t.add("IncludePageBB:DD1:", [](ScriptCallContext& c, const Args& a) {
    return include(ret(c), flagArg(a, 0), pageForId(decArg(a, 1)));
  });
  t.add("IncludePageBB:SS1:", [](ScriptCallContext& c, const Args& a) {
    return include(ret(c), flagArg(a, 0), textArg(a, 1));
  });
  t.add("IncludePageNN:SS1:", [](ScriptCallContext& c, const Args& a) {
    // The number acts as a condition: 0.01 includes the page, while zero and negative amounts do
    // not.
    return include(ret(c), decArg(a, 0).sign() > 0, textArg(a, 1));
  });
  // The label template of these pages is "{0}": the result is the first value's text.
  t.add(
      "FormatLabelSS:",
      [](ScriptCallContext& c, const Args& a) -> TaxValuePtr {
        auto& r = ret(c);
        // Writes the result straight into the current frame, so it must run inside a cell script,
        // and it adds nothing to assignments.
        r.frames.back().result = TaxValue::initString(textArg(a, 0));
        return nullptr;
      },
      true);
  // Adds up the given copies of one cell, so copies of 10, blank and 5 give 15. It reads copies
  // directly: a cell known only through its script contributes nothing, and the read is not
  // logged.
  t.add("SumAllCondionallySS:SS1:SS2:SS3:NN4:", [](ScriptCallContext& c, const Args& a) {
    auto& r = ret(c);
    Decimal sum;
    auto it = r.copies.find(textArg(a, 0) + "." + textArg(a, 1));
    if (it != r.copies.end())
      for (auto& v : it->second)
        if (v) sum += v->doubleValue();
    return TaxValue::initDouble(sum);
  });
}

// Ensures that the functions are in place before any script can run on this object.
ScriptReturn::ScriptReturn() { registerReturnFunctions(); }

// Grows the list to fit, so setting copy 2 of a new cell makes three slots, of which 0 and 1 are
// empty and read as nil. The copy must not be negative.
void ScriptReturn::set(const std::string& page, const std::string& cell, TaxValuePtr v, int copy) {
  auto& list = copies[page + "." + cell];
  if (static_cast<int>(list.size()) <= copy) list.resize(static_cast<size_t>(copy) + 1);
  list[static_cast<size_t>(copy)] = std::move(v);
}
void ScriptReturn::setNumber(const std::string& page, const std::string& cell, const std::string& d, int copy) {
  set(page, cell, TaxValue::initDouble(Decimal::parse(d)), copy);
}
void ScriptReturn::setBool(const std::string& page, const std::string& cell, bool b, int copy) {
  set(page, cell, TaxValue::initBool(b), copy);
}
void ScriptReturn::setText(const std::string& page, const std::string& cell, const std::string& text, int copy) {
  set(page, cell, TaxValue::initString(text), copy);
}
// Kept apart from copies, so a display text does not change what value returns.
void ScriptReturn::setDisplay(const std::string& page, const std::string& cell, const std::string& text) {
  display[page + "." + cell] = text;
}

TaxValuePtr ScriptReturn::value(const std::string& page, const std::string& cell, int copy) {
  const std::string key = page + "." + cell;
  // Logged before any lookup, so cached, blank and cyclic reads appear too.
  log.push_back(key);
  auto given = copies.find(key);
  if (given != copies.end()) {
    auto& list = given->second;
    // With three copies, -1 selects index 2, while copy 3 is out of range and reads as nil. Once a
    // cell has been given, its script is not tried, even for a missing copy.
    int i = copy < 0 ? static_cast<int>(list.size()) - 1 : copy;  // another form: its last copy
    if (i < 0 || i >= static_cast<int>(list.size()) || !list[static_cast<size_t>(i)]) return TaxValue::initNil();
    return list[static_cast<size_t>(i)];
  }
  if (auto done = computed.find(key); done != computed.end()) return done->second;
  // A cell read again while its own script runs (a cycle between pages) reads as blank.
  if (running.count(key)) return TaxValue::initNil();
  auto cls = ClassRegistry::shared().find(page + "T22013");
  // Cells without a script read as nil and are not cached.
  if (cls && cls->respondsTo(page + "_" + cell + "_Script:")) return run(page, cell);
  return TaxValue::initNil();
}

TaxValuePtr ScriptReturn::run(const std::string& page, const std::string& cell) {
  auto cls = ClassRegistry::shared().find(page + "T22013");
  if (!cls) return TaxValue::initNil();
  running.insert(page + "." + cell);
  // The result starts as nil, so a script that assigns nothing leaves its cell blank.
  frames.push_back(Frame{page, cell, TaxValue::initNil()});
  cls->perform(page + "_" + cell + "_Script:", {static_cast<ScriptCallContext*>(this)});
  // Copied out before the frame is popped, as the frame owns its result. Nested runs have removed
  // their frames by now, so the top is again this cell's.
  TaxValuePtr result = frames.back().result;
  frames.pop_back();
  running.erase(page + "." + cell);
  // Stored even when nil, so value does not run the script again. Until this point running is what
  // stops a cycle.
  computed[page + "." + cell] = result;
  return result;
}

// Goes through value, so asking for a number may run scripts and adds to the log.
std::string ScriptReturn::number(const std::string& page, const std::string& cell) {
  return value(page, cell)->doubleValue().toString();
}
bool ScriptReturn::flag(const std::string& page, const std::string& cell) { return value(page, cell)->boolValue(); }
std::string ScriptReturn::text(const std::string& page, const std::string& cell) {
  return value(page, cell)->stringValue();
}

}  // namespace ld::testing
