#pragma once
// Map files read into their definitions: the nodes of a map tree written one a line, their
// properties, and their scripts in the formula language (efiling/mapping/README.md). The
// filing-map library builds map classes from them; the build derives reference tables with them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formula/Ast.h"
#include "engine/formula/References.h"

namespace ld {

// Text-to-text dictionaries: the map class's construction arguments and the evaluated
// properties the output documents receive.
using PropertyDict = std::map<std::string, std::string>;

// A key that names a script: ends in "Script" (case-sensitive).
bool isScriptKey(const std::string& key);

struct MapNodeDef {
  bool group = false;
  std::string name;
  PropertyDict props;  // scripted keys hold their operation names
  std::vector<MapNodeDef> children;
  int line = 0;
  std::string file;  // the file the node is written in
};

// A top group the map names in its order but does not hold yet, with the forms it files.
struct MapPendingGroup {
  std::string name;
  std::vector<std::string> forms;
  int line = 0;
};

struct MapDef {
  std::string path;
  std::string prefix;  // stands for the parent's name in the selectors of top groups
  std::vector<MapNodeDef> topGroups;
  std::vector<MapPendingGroup> pending;
  std::map<std::string, formula::ScriptPtr> scripts;  // by operation name
  std::map<std::string, std::string> scriptFiles;     // operation name -> file it is written in
};
using MapDefPtr = std::shared_ptr<const MapDef>;

// The text of a file that a map includes, by its path in the year folder ("cif/T2CIF/BCD.map");
// nullopt when there is no such file.
using MapFileReader = std::function<std::optional<std::string_view>(const std::string& path)>;

// Parses one map file and the files it includes. Throws formula::FormError
// ("file:line:column: message").
MapDefPtr parseMapFile(const std::string& path, std::string_view text, const MapFileReader& reader = {});

// The operation name of a node's script: the parent's name with every "2" written "Two"
// (the map's prefix for a top group), the node's name, "_", the key and ":".
std::string mapScriptSelector(const std::string& parentName, const std::string& nodeName, const std::string& key);

// The Alberta summary map's class and the pseudo page its readers stand under.
inline constexpr const char* kAlbertaMapClass = "AT_RSI_T22013";
inline constexpr const char* kAlbertaMapReaders = "AT_RSI_Map";

// The readers of a map's scripts for the reference tables, in tree order: under the pseudo
// page `page`, a node's value script as "<node>_Process" and its PreScript as "<node>_Pre".
formula::ExternalReaders mapScriptReaders(const MapDef& def, const std::string& page);

}  // namespace ld
