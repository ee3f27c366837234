/*
 * Turns map files into registered classes and runs what those classes offer. A library indexes the
 * sources by path and by class name, parses a map on the first request for its class, and keeps
 * either the class or the error text. The class then answers one operation that copies the parsed
 * nodes into a document, and others that run its scripts. A single shared pointer names the
 * library whose parse errors explain why a map gave no class.
 */
#include "efiling/mapping/MapFile.h"

#include <algorithm>
#include <functional>
#include <cctype>
#include <iostream>
#include <set>
#include <utility>

#include "engine/formula/Interpreter.h"
#include "engine/formula/Parser.h"
#include "engine/functions/DocumentRoles.h"
#include "engine/runtime/ScriptRoles.h"
#include "foundation/Log.h"

namespace ld {

namespace {

void addNodes(XElement& parent, const std::vector<MapNodeDef>& nodes) {
  for (const auto& n : nodes) {
    if (n.group) addNodes(*parent.addGroup(n.name, n.props), n.children);
    else parent.addElement(n.name, n.props);
  }
}

// Returned by reference so that setYearMapLibrary can swap the pointer in place; it is null until
// that is first called.
const MapLibrary*& yearMapLibrary() {
  static const MapLibrary* library = nullptr;
  return library;
}

}  // namespace

std::vector<std::string> formsWithoutTopGroup(const MapDef& def, MappingDocument* doc) {
  auto* listing = dynamic_cast<FormInclusion*>(doc);
  if (!listing || def.pending.empty()) return {};
  // The two sets drop a form named by several pending groups and put the result in name order.
  std::set<std::string> held;
  for (const auto& f : listing->formNames()) held.insert(f);
  std::set<std::string> out;
  for (const auto& g : def.pending)
    for (const auto& f : g.forms)
      if (held.count(f)) out.insert(f);
  return {out.begin(), out.end()};
}

bool MapClass::respondsTo(const std::string& op) const {
  return op == "loadMappingInfo:" || def_->scripts.count(op) != 0;
}

void MapClass::build(XDocument& doc) const {
  for (const auto& g : def_->topGroups) addNodes(*doc.addGroup(g.name, g.props), g.children);
}

std::any MapClass::perform(const std::string& op, const OpArgs& args) {
  if (op == "loadMappingInfo:") {
    if (args.empty()) return std::any();
    if (auto* doc = std::any_cast<XDocument*>(&args[0]); doc && *doc) build(**doc);
    return std::any();
  }
  auto it = def_->scripts.find(op);
  if (it == def_->scripts.end() || args.empty()) return std::any();
  // any_cast matches the stored type exactly: an argument of another type, even a pointer to a
  // derived class, yields null here and the script does not run. XProperty::execute casts to
  // ScriptCallContext* for this reason.
  auto* ctx = std::any_cast<ScriptCallContext*>(&args[0]);
  if (!ctx || !*ctx) return std::any();
  if (!formula::runScript(*it->second, **ctx)) throw ScriptError("script " + op + " failed");
  return std::any();
}

MapLibrary::MapLibrary(std::vector<formula::SourceFile> sources) {
  for (const auto& s : sources) {
    const std::string& p = s.path;
    // Only a view is kept, so the characters behind it must outlive the library.
    byPath_[p] = s.text;
    // A class per file of the map folder; files of folders below it are included parts.
    const std::string inFolder = p.rfind("cif/", 0) == 0 ? p.substr(4) : p;
    // "cif/T2CIF/BCD.map" is cut to "T2CIF/BCD.map" and its slash ends the work here. It is
    // already in byPath_, so the reader in classFor can still find it for an include.
    if (inFolder.find('/') != std::string::npos) continue;
    const std::string& file = inFolder;
    if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".map") != 0) continue;
    std::string cls = file.substr(0, file.size() - 4) + formula::kYearSuffix;
    byClass_[cls] = s.text;
    pathOfClass_[cls] = p;
  }
}

RegisteredClassPtr MapLibrary::classFor(const std::string& className) {
  if (auto it = made_.find(className); it != made_.end()) return it->second;
  auto src = byClass_.find(className);
  // A failed parse is remembered, so a later request gives null at once without parsing or logging
  // again.
  if (src == byClass_.end() || failed_.count(className)) return nullptr;
  try {
    auto reader = [this](const std::string& path) -> std::optional<std::string_view> {
      auto it = byPath_.find(path);
      if (it == byPath_.end()) return std::nullopt;
      return it->second;
    };
    auto cls = std::make_shared<MapClass>(className, parseMapFile(pathOfClass_[className], src->second, reader));
    made_[className] = cls;
    return cls;
  } catch (const std::exception& e) {
    failed_[className] = e.what();
    logger("mapping").warn("Map file does not parse: {}", e.what());
    return nullptr;
  }
}

std::vector<std::string> MapLibrary::classNames() const {
  std::vector<std::string> out;
  for (const auto& [name, text] : byClass_) out.push_back(name);
  return out;
}

std::optional<std::string> MapLibrary::parseError(const std::string& className) const {
  auto it = failed_.find(className);
  if (it == failed_.end()) return std::nullopt;
  return it->second;
}

const MapLibrary* setYearMapLibrary(const MapLibrary* library) { return std::exchange(yearMapLibrary(), library); }

std::string missingMapProblem(const std::string& className) {
  if (const MapLibrary* library = yearMapLibrary())
    if (auto why = library->parseError(className)) return "the map " + className + " does not parse: " + *why;
  return "no map " + className + " for the year of return";
}

// The lambda holds a bare pointer to this library, which must therefore outlive each registry that
// keeps the provider.
ClassRegistry::Provider MapLibrary::provider() {
  return [this](const std::string& name) { return classFor(name); };
}

}  // namespace ld
