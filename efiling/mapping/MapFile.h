#pragma once
// Map files: a map tree written one node a line, with its scripts in the formula language
// (efiling/mapping/README.md). A map file becomes a class of the class registry whose
// "loadMappingInfo:" builds the tree and whose script operations run the scripts.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "efiling/mapparser/MapParser.h"
#include "efiling/mapping/MapTree.h"
#include "engine/formula/FormLibrary.h"
#include "engine/runtime/ClassRegistry.h"

namespace ld {

// The forms of pending top groups that the return holds (with or without copies), each once,
// in name order. Empty when the document cannot list its forms.
std::vector<std::string> formsWithoutTopGroup(const MapDef& def, MappingDocument* doc);

// The class of a parsed map: "loadMappingInfo:" (OpArgs{XDocument*}) and one operation per
// script (OpArgs{ScriptCallContext*}); a script that fails raises ScriptError.
class MapClass : public RegisteredClass {
public:
  MapClass(std::string className, MapDefPtr def) : className_(std::move(className)), def_(std::move(def)) {}
  const std::string& className() const override { return className_; }
  bool respondsTo(const std::string& op) const override;
  std::any perform(const std::string& op, const OpArgs& args) override;
  const MapDef& definition() const { return *def_; }

private:
  void build(XDocument& doc) const;
  std::string className_;
  MapDefPtr def_;
};

// The map files of a year, by path ("cif/T2CIF.map"); the class of "cif/<Name>.map" is
// "<Name>T22013". Files in folders below ("cif/T2CIF/BCD.map") are parts that a map includes.
// A file is parsed when its class is first asked for; a file that does not parse is logged
// once and gives no class.
class MapLibrary {
public:
  explicit MapLibrary(std::vector<formula::SourceFile> sources);
  RegisteredClassPtr classFor(const std::string& className);
  // The classes of the library's map files, in name order.
  std::vector<std::string> classNames() const;
  ClassRegistry::Provider provider();
  // Why the file of a class did not parse ("file:line:column: message"); none when it
  // parsed, is not in the library or was never asked for.
  std::optional<std::string> parseError(const std::string& className) const;

private:
  std::map<std::string, std::string_view> byClass_;
  std::map<std::string, std::string> pathOfClass_;
  std::map<std::string, std::string_view> byPath_;
  std::map<std::string, RegisteredClassPtr> made_;
  std::map<std::string, std::string> failed_;  // class -> parse error
};

// The problem text of a map run that found no class: the parse error of its file in the
// year's maps (registerYearMaps) when there is one.
std::string missingMapProblem(const std::string& className);
// Sets the library whose parse errors missingMapProblem reports (none: no parse errors);
// answers the one set before.
const MapLibrary* setYearMapLibrary(const MapLibrary* library);

// Adds a provider for the map files compiled into the form bank (forms/2013/cif/*.map), and
// the Alberta summary map's readers to the form bank's reference tables.
// Safe to call more than once; does nothing in a build without the form bank.
void registerYearMaps();

}  // namespace ld
