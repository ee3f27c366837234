#pragma once
// The return document as the set of open returns, the diagnostics and the application
// see it, beside the roles its forms and scripts use. DocumentImpl is the one
// implementation; tests use small fakes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "decimal/Decimal.h"
#include "engine/runtime/ScriptRoles.h"
#include "savefile/SaveFileTypes.h"

namespace ld {

class Saveable;

// A loaded form as the linking of two returns sees it.
struct LoadedFormInfo {
  std::string name;
  std::vector<std::string> pages;
  bool multiple = false;
};

class ReturnDocument {
public:
  virtual ~ReturnDocument() = default;
  // The same object as the document its scripts run in.
  virtual ScriptDocument& scriptDocument() = 0;

  // Identification.
  virtual std::string documentID() = 0;
  virtual std::string documentDisplayID() = 0;  // the business number ("BN")
  virtual std::string spouseDocumentDisplayID() = 0;
  virtual std::string lastName() = 0;
  virtual std::string province() = 0;
  virtual std::string provinceCode() = 0;  // "13" is Quebec
  virtual std::string nonResiProvince() = 0;

  // Unsaved changes.
  virtual bool dirty() const = 0;
  virtual void setDirty(bool dirty) = 0;

  // System values.
  virtual void setSystemValue(const std::string& name, const std::optional<std::string>& text) = 0;
  virtual Decimal systemValue(const std::string& name) = 0;
  virtual std::string systemText(const std::string& name) = 0;
  virtual void setHeaderValue(TaxHeaderCode code, const std::string& text) = 0;
  virtual void updateAppConstants(bool fileOpening) = 0;

  // Walks the return into the saving cursor (document control number first). The caller
  // marks the return saved (setDirty(false)) once the file has been written.
  virtual void save(Saveable& cursor) = 0;

  virtual void executePageFunctions() = 0;
  // The loaded forms, for linking them with a second return.
  virtual std::vector<LoadedFormInfo> loadedFormsInfo() { return {}; }
  virtual bool tpSharingPension() = 0;
};
using ReturnDocumentPtr = std::shared_ptr<ReturnDocument>;

}  // namespace ld
