#pragma once
// GIFI import: a text file of GIFI codes and amounts, one "code,amount" a line, set into the
// cells of the return's GIFI pages that the year's GIFI code map gives for each code.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "efiling/mapping/MappingEngine.h"

namespace ld {

class DocumentImpl;

// The output document of the GIFI code map: code ("LineNumber") -> "PageName::CellName".
class GIFIDoc : public MappingOutput {
public:
  std::map<std::string, std::string> takeMap() { return std::move(gifiMapDict_); }
  void setValueWithProperties(const std::string& page, int instance,
                              const std::string& element, const TaxValuePtr& value,
                              const PropertyDict& properties) override;

private:
  std::map<std::string, std::string> gifiMapDict_;
};

// What an import did: lines whose amount was set, lines skipped (each with a message naming
// its line number and why), and problems of the file or the map as a whole. Amounts are
// never written into the messages.
struct GIFIImportReport {
  bool fileRead = false;
  int imported = 0;
  int skipped = 0;
  std::vector<std::string> messages;
};

class GIFIImport {
public:
  explicit GIFIImport(DocumentImpl* doc) : currentReturn_(doc) {}

  // Imports the file at path; a missing file imports nothing and says so.
  GIFIImportReport importFile(const std::string& path);
  GIFIImportReport processImportFile(const std::string& path);
  // Imports a file's text (UTF-8; a leading byte-order mark is dropped).
  GIFIImportReport importText(const std::string& text);
  void LoadGMAP();
  // One line of the file; false with a reason when nothing was set.
  bool processMapString(const std::string& line, std::string* reason);
  // (page, cell) of a code's map entry; nullopt when the code has none, an empty cell when
  // the entry holds no "::".
  std::optional<std::pair<std::string, std::string>> pageEleNameForCode(const std::string& code) const;
  // Sets the amount into the first copy of the page; false with a reason when it cannot be
  // read or the return has no such form, page or cell (the cell is then left alone).
  bool setPageAmount(const std::string& page, const std::string& cell, const std::string& amount,
                     std::string* reason);

  const std::map<std::string, std::string>& gfiMapD() const { return gfiMapD_; }

private:
  std::map<std::string, std::string> gfiMapD_;
  DocumentImpl* currentReturn_;
  bool mapFound_ = false;
  std::vector<std::string> notices_;  // amounts set that are far beyond any return's
};

}  // namespace ld
