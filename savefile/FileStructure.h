#pragma once
// FileStructure: a saved return file in memory. It is both the saving cursor
// (a return document walks its data in, then save writes the file) and the
// loading cursor (open reads a file, the document walks it out).
//
// File image: 4-byte little-endian length N of the header XML, the header
// XML, the body XML; the whole image scrambled with Hashkit under the file key.
// The body ends with an XML comment holding the SHA-256 of everything before
// it, which XML readers (and so older programs) pass over.
#include "savefile/FormsVersion.h"
#include "savefile/Loadable.h"
#include "savefile/ReturnData.h"
#include "savefile/Saveable.h"

#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ld {

// What the checksum of a file read says of its content.
enum class FileIntegrity {
  NoChecksum,  // written before files carried one: opened as before
  Intact,      // the content is what the program saved
  Changed,     // changed outside the program since it was saved
};

class FileStructure : public Saveable, public Loadable {
 public:
  FileStructure() = default;

  // Reads, unscrambles and checks the file at path. Throws ReturnFileError:
  // Unreadable when the file cannot be read, Damaged (kDamagedFileMessage)
  // for anything that is not a complete return file. With checkVersion the
  // answer's formsVersionUse() compares the first return's forms version with
  // the current one.
  static std::shared_ptr<FileStructure> open(const std::string& path, bool checkVersion);
  // The same from an unscrambled image in memory.
  static std::shared_ptr<FileStructure> fromPlainImage(std::string_view image);

  // The unscrambled image of what the object holds.
  std::string byteRepresentation() const;
  // Fills an empty object from an unscrambled image. Throws ReturnFileError
  // (Damaged) and leaves the object unchanged when the image is not sound.
  void setByteRepresentation(std::string_view image);

  // Files larger than this are not taken for return files.
  static constexpr std::size_t kMaxFileSize = std::size_t(1) << 30;

  // ---- Saveable
  void startNewReturn() override;
  void addEnvironmentValue(const std::string& name, const std::string& value) override;
  void startFormDataInTab(const std::string& form, bool visibleInTab,
                          AddedThroughStepsRef addedThroughSteps) override;
  void startFormInstanceData(int32_t instance) override;
  void startPageData(const std::string& page) override;
  void setElementData(const std::string& element, const ElementData& data) override;
  void setElementDataPrevious(const std::string& element, const std::string& value) override;
  void endPageData() override;
  void endFormInstanceData() override;
  void endFormData() override;
  // Writes through a temporary file in the same folder, flushed and renamed
  // over the old file; false, with the reason in *error, when it failed (the
  // old file is then unchanged).
  [[nodiscard]] bool save(const std::string& path, std::string* error = nullptr) override;
  void merge(const std::shared_ptr<FileStructure>& other) override;
  void addSectionData(const std::string& section, const std::string& xml) override;
  void startStepsData() override;
  void endStepsData() override;
  void setSpouseLinks(std::optional<std::string> links) override;
  void renameForm(const std::string& from, const std::string& to) override;

  // ---- Loadable
  bool startNextReturn() override;
  StringMap& environmentValues() override;
  std::vector<std::string> formNames(bool visibleOnly) override;
  void startFormData(const std::string& form) override;
  std::optional<std::vector<std::string>> instancesForForm() override;
  void startPageDataLoadable(const std::string& page) override;
  std::optional<ElementData> elementData(const std::string& element) override;
  const ElementData* elementDataRef(const std::string& element) override;
  std::optional<std::string> elementDataPrevious(const std::string& element) override;
  std::optional<const PageData*> currentPageData() override;
  std::vector<std::string> sectionNames() override;
  std::optional<std::string> sectionData(const std::string& section) override;
  void startSectionData(const std::string& section) override;
  bool isLinkedwithSpouse() override { return spouseLinks_.has_value(); }
  std::optional<std::string> spouseLinks() override { return spouseLinks_; }
  std::optional<ElementData> elementDataOf(
      const std::optional<std::vector<std::string>>& forms, const std::string& page, int32_t instance,
      const std::string& element) override;
  std::optional<std::string> formName(const std::string& page) override;
  std::optional<std::vector<std::string>> instancesForForm(const std::string& form) override;
  AddedThroughStepsRef addedThroughStepsForForm(const std::string& form) override;

  // ---- Accessors
  const std::shared_ptr<ReturnData>& returnData() const { return returnData_; }
  void setReturnData(std::shared_ptr<ReturnData> r) {
    returnData_ = std::move(r);
    forgetPageRecord();
  }
  const std::shared_ptr<Bytes>& hdrDataBytes() const { return hdrDataBytes_; }
  const std::vector<std::shared_ptr<ReturnData>>& listReturns() const { return listReturns_; }
  const std::optional<std::string>& currentFormID() const { return currentFormID_; }
  bool bFormVisibleInTab() const { return bFormVisibleInTab_; }
  int32_t currentFormInstanceID() const { return currentFormInstanceID_; }
  const std::optional<std::string>& currentPageID() const { return currentPageID_; }
  int32_t curLoadingReturn() const { return curLoadingReturn_; }
  void setCurLoadingReturn(int32_t i) { curLoadingReturn_ = i; }
  const AddedThroughStepsRef& includedThroughStep() const { return includedThroughStep_; }
  // Set by open with checkVersion; UseAsIs otherwise.
  FormsVersionUse formsVersionUse() const { return formsVersionUse_; }
  // Set when an image is read.
  FileIntegrity integrity() const { return integrity_; }
  // For a file read once into a return: the records of a page handed out whole
  // (currentPageData) are dropped when the cursor leaves the page, while they are still at
  // hand, rather than all at the end.
  void setDropPagesOnceRead(bool drop) { dropPagesOnceRead_ = drop; }

 private:
  void checkCursor(const char* operation) const;
  std::string currentInstanceKey() const { return std::to_string(currentFormInstanceID_); }
  // The current page's record, looked up once per page while loading (null when there is none);
  // nothing when it has to be looked up on each read.
  std::optional<const PageData*> currentPageRecord();
  void forgetPageRecord() {
    pageRecordKnown_ = false;
    pageHandedOut_ = false;
    dataWalk_ = {};
    previousWalk_ = {};
  }

  // Finds keys in a sorted map; keys asked in ascending order (a page loads its cells in name
  // order, the order of the record) are found by stepping on from the last one found.
  template <class Map>
  struct OrderedWalk {
    const Map* map = nullptr;
    typename Map::const_iterator at;
    const typename Map::mapped_type* find(const Map& m, const std::string& key) {
      if (map != &m) {
        map = &m;
        at = m.begin();
      }
      if (at != m.begin() && !(std::prev(at)->first < key)) {
        at = m.lower_bound(key);
      } else {
        for (int steps = 0; at != m.end() && at->first < key; ++steps) {
          if (steps == 8) {
            at = m.lower_bound(key);
            break;
          }
          ++at;
        }
      }
      if (at == m.end() || at->first != key) return nullptr;
      return &(at++)->second;
    }
  };

  std::shared_ptr<ReturnData> returnData_;
  std::shared_ptr<Bytes> hdrDataBytes_;
  std::vector<std::shared_ptr<ReturnData>> listReturns_;
  std::optional<std::string> currentFormID_;
  bool bFormVisibleInTab_ = false;
  int32_t currentFormInstanceID_ = -1;
  std::optional<std::string> currentPageID_;
  std::optional<std::string> spouseLinks_;
  int32_t curLoadingReturn_ = 0;
  AddedThroughStepsRef includedThroughStep_;
  FormsVersionUse formsVersionUse_ = FormsVersionUse::UseAsIs;
  FileIntegrity integrity_ = FileIntegrity::NoChecksum;
  StringMap noEnvironment_;
  bool pageRecordKnown_ = false;
  bool pageHandedOut_ = false;
  bool dropPagesOnceRead_ = false;
  std::optional<const PageData*> pageRecord_;
  OrderedWalk<std::map<std::string, ElementData>> dataWalk_;
  OrderedWalk<StringMap> previousWalk_;
};

}  // namespace ld
