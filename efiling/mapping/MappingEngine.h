#pragma once
// Runs one map over one return and hands every record to an output document.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "efiling/mapping/MapTree.h"
#include "engine/runtime/ScriptHost.h"
#include "engine/runtime/ScriptRoles.h"

namespace ld {

// What receives the records of a mapping run: group start records (nil value, the group's
// evaluated properties), group end records (properties exactly "GroupType" ->
// "XmlGroupEnd") and cell records (the cell's value, null when the return lacks the form).
class MappingOutput : public MappingDocument {
public:
  virtual void setValueWithProperties(const std::string& page, int instance,
                                      const std::string& element,
                                      const TaxValuePtr& value,
                                      const PropertyDict& properties) = 0;
};

// One failure of a run: the node where it happened and what went wrong.
struct MapFailure {
  std::string node;
  std::string message;
};

// The state of one walk, handed down the tree.
struct MapRun {
  ScriptHostImpl* host = nullptr;
  ScriptDocument* lhs = nullptr;
  MappingOutput* rhs = nullptr;
  std::vector<MapFailure> failures;
};

// Map types and their map names ("T2CIF" for 4); nullopt for a type without a map.
std::optional<std::string> mapNameForType(int mappingType);

class MappingEngine {
public:
  static constexpr int kAlbertaReturn = 0;
  static constexpr int kT2CIF = 4;
  static constexpr int kGIFIMap = 5;

  MappingEngine(ScriptDocument* lhsDocument, MappingOutput* rhsDocument, int mappingType);

  // Loads the tree and walks it; a failure while loading or outside every node is logged
  // and recorded, and ends the run.
  void MapDocuments();
  // The same, starting the walk at the given instance; failures reach the caller.
  void LoadDocument();
  void LoadDocFromMapName(const std::string& mapName);
  void ProcessMapping();

  // Failures of the last run, in the order they happened (nodes abandoned, scripts that
  // failed, a map that could not be loaded). Empty after a clean run.
  const std::vector<MapFailure>& failures() const { return failures_; }
  bool mapFound() const { return mapClass_ != nullptr; }

private:
  ScriptDocument* lhsDocument_;
  MappingOutput* rhsDocument_;
  int givenInstance_ = 0;
  std::shared_ptr<XDocument> xdocObj_;
  int mappingType_;
  RegisteredClassPtr mapClass_;
  std::vector<MapFailure> failures_;
};

}  // namespace ld
