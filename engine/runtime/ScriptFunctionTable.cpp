/*
 * Keeps script functions by selector and works out each one's base name and argument tags as it is
 * added. Whether a function reports its calls to the context is also settled at that moment, so
 * tracked base names must be declared before their functions are added. Those names are shared by
 * all tables, while functions and serial belong to one table.
 */
#include "engine/runtime/ScriptFunctionTable.h"

#include <set>

namespace ld {

ScriptFunctionTable& ScriptFunctionTable::shared() {
  static ScriptFunctionTable table;
  return table;
}

// Digits are dropped and the last two characters left decide: "NN2" gives NN, "RoundDD" gives DD,
// while "D1" leaves one letter and gives Other.
static ArgTag tagOf(const std::string& label) {
  if (label.size() < 2) return ArgTag::Other;
  // A label is the tag followed by the argument position ("SS", "DD1", "NN2").
  std::string head;
  for (char c : label)
    if (c < '0' || c > '9') head += c;
  if (head.size() < 2) return ArgTag::Other;
  std::string tag = head.substr(head.size() - 2);
  if (tag == "SS") return ArgTag::SS;
  if (tag == "DD") return ArgTag::DD;
  if (tag == "NN") return ArgTag::NN;
  if (tag == "BB") return ArgTag::BB;
  return ArgTag::Other;
}

// A label ends at its colon, so text after the last colon is dropped and "CurrentMultiple" gives
// no labels.
std::vector<std::string> ScriptFunctionTable::selectorLabels(const std::string& selector) {
  std::vector<std::string> labels;
  std::string cur;
  for (char c : selector) {
    if (c == ':') {
      labels.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return labels;
}

void ScriptFunctionTable::parseSelector(const std::string& selector, std::string& baseName,
                                        std::vector<ArgTag>& tags) {
  tags.clear();
  const std::vector<std::string> labels = selectorLabels(selector);
  if (labels.empty()) {
    baseName = selector;
    return;
  }
  // The first label carries the base name and the first tag ("RoundDD").
  const std::string& first = labels[0];
  ArgTag t = tagOf(first);
  if (t != ArgTag::Other) {
    baseName = first.substr(0, first.size() - 2);
  } else {
    baseName = first;
  }
  // Pushed even when it is Other, so that the tags stay one per colon and line up with the
  // arguments.
  tags.push_back(t);
  for (size_t i = 1; i < labels.size(); ++i) tags.push_back(tagOf(labels[i]));
}

void ScriptFunctionTable::add(const std::string& selector, ScriptFunction fn, bool variadic) {
  ScriptFunctionInfo info;
  info.selector = selector;
  parseSelector(selector, info.baseName, info.tags);
  info.variadic = variadic;
  if (isTracked(info.baseName)) {
    info.fn = std::move(fn);
  } else {
    info.fn = [inner = std::move(fn)](ScriptCallContext& ctx, const std::vector<TaxValuePtr>& args) {
      // Noted before the call, so the context knows of it even if the function throws.
      ctx.noteUntrackedCall();
      return inner(ctx, args);
    };
  }
  // Adding a selector again replaces its whole entry, including any siteFn; the new serial tells
  // holders of earlier look-ups that theirs are out of date.
  bySelector_[selector] = std::move(info);
  serial_ = nextSerial();
}

void ScriptFunctionTable::add(const std::string& selector, ScriptFunction fn, SiteFunction siteFn) {
  add(selector, std::move(fn), false);
  // Set after the other add, which would otherwise overwrite it with null.
  bySelector_[selector].siteFn = siteFn;
}

static std::set<std::string>& trackedBaseNames() {
  static std::set<std::string> names;
  return names;
}

void ScriptFunctionTable::declareTracked(const std::vector<std::string>& baseNames) {
  trackedBaseNames().insert(baseNames.begin(), baseNames.end());
}

bool ScriptFunctionTable::isTracked(const std::string& baseName) { return trackedBaseNames().count(baseName) > 0; }

const ScriptFunctionInfo* ScriptFunctionTable::find(const std::string& selector) const {
  auto it = bySelector_.find(selector);
  return it == bySelector_.end() ? nullptr : &it->second;
}

// The pointers lead into the map's own entries: adding other selectors leaves them valid,
// assigning to the table does not.
std::vector<const ScriptFunctionInfo*> ScriptFunctionTable::variants(const std::string& baseName) const {
  std::vector<const ScriptFunctionInfo*> out;
  for (auto& [sel, info] : bySelector_)
    if (info.baseName == baseName) out.push_back(&info);
  return out;
}

std::vector<std::string> ScriptFunctionTable::selectors() const {
  std::vector<std::string> out;
  for (auto& [sel, info] : bySelector_) out.push_back(sel);
  return out;
}

}  // namespace ld
