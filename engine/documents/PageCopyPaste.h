#pragma once
// The copy buffer: the saved cell records of one form copy (or one page) held in memory.
// A form saves into it as into a saved file and a page of another return reads back from
// it. A filtered buffer hands back only the cells its filter lists.
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "savefile/Loadable.h"
#include "savefile/ReturnData.h"
#include "savefile/Saveable.h"

namespace ld {

class FormDocElement;
class PageDocument;

// Raised by the cursor operations a buffer does not support.
class NotImplementedError : public std::logic_error {
public:
  NotImplementedError() : std::logic_error("Should not be called.") {}
  const char* name() const { return "Not Implemented"; }
  const char* reason() const { return what(); }
};

class PageCopyPaste : public Saveable, public Loadable {
public:
  PageCopyPaste() = default;

  // ---- saving cursor
  void startFormDataInTab(const std::string& form, bool, AddedThroughStepsRef) override {
    frmName_ = form;
  }
  void startPageData(const std::string& page) override { currentPage_ = page; }
  void setElementData(const std::string& element, const ElementData& data) override;
  void startFormInstanceData(int32_t) override {}
  void setElementDataPrevious(const std::string&, const std::string&) override {}
  void endPageData() override {}
  void endFormInstanceData() override {}
  void endFormData() override {}
  void startNewReturn() override { throw NotImplementedError(); }
  void addEnvironmentValue(const std::string&, const std::string&) override { throw NotImplementedError(); }
  bool save(const std::string&, std::string*) override { throw NotImplementedError(); }
  void merge(const std::shared_ptr<FileStructure>&) override { throw NotImplementedError(); }
  void addSectionData(const std::string&, const std::string&) override { throw NotImplementedError(); }
  void startStepsData() override { throw NotImplementedError(); }
  void endStepsData() override { throw NotImplementedError(); }
  void setSpouseLinks(std::optional<std::string>) override { throw NotImplementedError(); }
  void renameForm(const std::string&, const std::string&) override { throw NotImplementedError(); }

  // ---- loading cursor
  std::optional<ElementData> elementData(const std::string& element) override { return filteredElementDataL(element); }
  // The buffer names no copies: a form loading itself from it reads nothing.
  std::optional<std::vector<std::string>> instancesForForm() override { return std::vector<std::string>{}; }
  std::optional<std::vector<std::string>> instancesForForm(const std::string&) override {
    return std::vector<std::string>{};
  }
  void startFormData(const std::string&) override {}
  // Reads refer to this page from now on (the page being pasted).
  void startPageDataLoadable(const std::string& page) override { currentPage_ = page; }
  std::optional<std::string> elementDataPrevious(const std::string&) override { return std::nullopt; }
  AddedThroughStepsRef addedThroughStepsForForm(const std::string&) override { return nullptr; }
  // The copied values enter the pasted cells under their rules.
  bool checksCellRules() const override { return true; }
  void refuseRecord(const std::string& page, int32_t instance, const std::string& cell, const std::string& text,
                    const std::string& reason) override;
  // The values refused since the last call, a line each; the list starts empty again.
  std::vector<std::string> takeRefused() { return std::exchange(refused_, {}); }
  bool startNextReturn() override { throw NotImplementedError(); }
  StringMap& environmentValues() override { throw NotImplementedError(); }
  std::vector<std::string> formNames(bool) override { throw NotImplementedError(); }
  std::vector<std::string> sectionNames() override { throw NotImplementedError(); }
  std::optional<std::string> sectionData(const std::string&) override { throw NotImplementedError(); }
  void startSectionData(const std::string&) override { throw NotImplementedError(); }
  bool isLinkedwithSpouse() override { throw NotImplementedError(); }
  std::optional<std::string> spouseLinks() override { throw NotImplementedError(); }
  std::optional<ElementData> elementDataOf(const std::optional<std::vector<std::string>>&,
                                           const std::string&, int32_t,
                                           const std::string&) override {
    throw NotImplementedError();
  }
  std::optional<std::string> formName(const std::string&) override { throw NotImplementedError(); }

  // The buffered record of a cell of the current page, or nothing.
  virtual std::optional<ElementData> filteredElementDataL(const std::string& element);

  const std::string& frmName() const { return frmName_; }
  const FormInstanceData& fid() const { return fid_; }
  const std::string& currentPage() const { return currentPage_; }

protected:
  std::optional<ElementData> bufferedRecord(const std::string& element) const;

private:
  std::string frmName_;
  FormInstanceData fid_;
  std::string currentPage_;
  std::vector<std::string> refused_;
};

class FilteredPageCopyPaste : public PageCopyPaste {
public:
  // page -> cell -> anything: the cells that may be read back
  using Filter = std::map<std::string, std::map<std::string, std::string>>;
  explicit FilteredPageCopyPaste(const Filter* filter) : filter_(filter) {}
  std::optional<ElementData> filteredElementDataL(const std::string& element) override;

private:
  const Filter* filter_;
};

class PageCopyPasteMgr {
public:
  explicit PageCopyPasteMgr(const FilteredPageCopyPaste::Filter* filter = nullptr) : filter_(filter) {}

  std::unique_ptr<PageCopyPaste> creatCopyPaste() const;
  // Copies one copy of a form (every page) into a new buffer.
  void copyFormInstance(FormDocElement& form, int instance);
  // Writes the buffered cells into the pages of that copy of a form (pages by name, cells by
  // name); cells the buffer lacks keep their values, and every cell keeps its previous-year
  // value. The pasted cells' override records follow their marks, the cells of the copy and
  // their dependents are computed again and the return is marked changed. NO without a
  // buffer or copy.
  bool pasteFormInstance(FormDocElement& form, int instance);
  // The same for a single page.
  void copyPage(PageDocument& page);
  bool pastePage(PageDocument& page);
  // The copied values the last paste did not store, as the pasted cells cannot hold them:
  // a line each naming the cell, the value and why (those cells keep their values).
  const std::vector<std::string>& refusedValues() const { return refused_; }

  PageCopyPaste* pcp() const { return pcp_.get(); }

private:
  void pasteInto(PageDocument& page);
  // Files the pasted page's overrides and marks its cells and their dependents stale.
  static void pasted(PageDocument& page, std::vector<std::string>& reached);

  std::unique_ptr<PageCopyPaste> pcp_;
  const FilteredPageCopyPaste::Filter* filter_;
  std::vector<std::string> refused_;
};

}  // namespace ld
