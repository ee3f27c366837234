#pragma once
// The functions a script may call, by selector ("RoundDD:NN1:", "GetValueSS:SS1:").
// The formula language calls them through this table; the script context fills it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/TaxValue.h"

namespace ld {

class Scriptable;
class CurrentContext;

// What a running script hands to every function: the script context of its host.
// The runtime's CurrentContext derives from it; tests may derive their own.
class ScriptCallContext {
public:
  virtual ~ScriptCallContext() = default;
  // The runtime's context when this is one, without a cast.
  virtual CurrentContext* runtimeContext() { return nullptr; }
  // A function whose reads are not recorded was called: the running cell's script runs
  // again whenever the cell turns stale.
  virtual void noteUntrackedCall() {}
};

struct ScriptFunctionInfo;

// What a call site keeps between runs of its script for a function that keeps the cell it
// read: the cell, and what it was found for. The argument objects are held, so no other
// argument can take their place while the site keeps them.
struct CallSite {
  const ScriptFunctionInfo* function = nullptr;
  Scriptable* cell = nullptr;
  // Recorded before the cell when the read found the last copy of a form.
  Scriptable* copies = nullptr;
  unsigned long long generation = 0;
  const void* document = nullptr;
  const void* reader = nullptr;  // the element whose script read the cell
  int copy = 0;
  // Set by a caller that hands the very same argument objects on every run (and keeps them):
  // a read kept here then needs no look at them.
  bool sameArgs = false;
  TaxValuePtr page, element;
};

// Argument tags of a selector: SS text, DD cell value or decimal result, NN plain number,
// BB boolean. A selector's tags are read from its labels ("AssignSS:SS1:NN2:DD3:").
enum class ArgTag { SS, DD, NN, BB, Other };

using ScriptFunction =
    std::function<TaxValuePtr(ScriptCallContext& ctx, const std::vector<TaxValuePtr>& args)>;

using SiteFunction = TaxValuePtr (*)(ScriptCallContext& ctx, const std::vector<TaxValuePtr>& args, CallSite& site);

struct ScriptFunctionInfo {
  std::string selector;          // full selector
  std::string baseName;          // "Round" for "RoundDD:NN1:"
  std::vector<ArgTag> tags;      // one per fixed argument
  bool variadic = false;         // takes a list that ends at the first absent value
  ScriptFunction fn;
  // The same function for a call site that keeps what it found; null when it keeps nothing.
  SiteFunction siteFn = nullptr;
};

class ScriptFunctionTable {
public:
  ScriptFunctionTable() : serial_(nextSerial()) {}
  ScriptFunctionTable(const ScriptFunctionTable& o) : bySelector_(o.bySelector_), serial_(nextSerial()) {}
  ScriptFunctionTable& operator=(const ScriptFunctionTable& o) {
    bySelector_ = o.bySelector_;
    serial_ = nextSerial();
    return *this;
  }
  static ScriptFunctionTable& shared();

  // Distinct for every table made in the process and renewed by every function added: what a
  // script keeps of a look-up in a table is kept with the table's serial.
  unsigned long long serial() const { return serial_; }

  // Registers a function; tags and base name are read from the selector unless given.
  void add(const std::string& selector, ScriptFunction fn, bool variadic = false);
  // A fixed-argument function that also has a form for call sites that keep what they found.
  void add(const std::string& selector, ScriptFunction fn, SiteFunction siteFn);
  const ScriptFunctionInfo* find(const std::string& selector) const;
  // Every selector whose base name is baseName, in selector order.
  std::vector<const ScriptFunctionInfo*> variants(const std::string& baseName) const;
  std::vector<std::string> selectors() const;

  // "RoundDD:NN1:" -> base "Round", tags {DD, NN}; "CurrentMultiple" -> base itself, no tags.
  static void parseSelector(const std::string& selector, std::string& baseName, std::vector<ArgTag>& tags);
  // The labels of a selector, each without its colon ("GetValueS:D1:" gives GetValueS, D1).
  static std::vector<std::string> selectorLabels(const std::string& selector);

  // Base names of the functions that read cells only through the recorded reads, or read
  // nothing but their arguments. Every other function added afterwards tells the context
  // of each call (noteUntrackedCall).
  static void declareTracked(const std::vector<std::string>& baseNames);
  static bool isTracked(const std::string& baseName);

private:
  static unsigned long long nextSerial() {
    static unsigned long long n = 0;
    return ++n;
  }
  std::map<std::string, ScriptFunctionInfo> bySelector_;
  unsigned long long serial_;
};

}  // namespace ld
