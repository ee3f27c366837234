#include "engine/documents/PageCopyPaste.h"

#include "engine/elements/FormDocElement.h"
#include "engine/elements/PageDocument.h"

namespace ld {

void PageCopyPaste::setElementData_elementData(const std::string& element, const ElementData& data) {
  if (currentPage_.empty()) return;  // no page started: nothing to file it under
  fid_.addElementData_eleName_eleData(currentPage_, element, data);
}

std::optional<ElementData> PageCopyPaste::bufferedRecord(const std::string& element) const {
  if (currentPage_.empty()) return std::nullopt;
  const ElementData* d = fid_.readElementData_eleName(currentPage_, element);
  return d ? std::optional<ElementData>(*d) : std::nullopt;
}

std::optional<ElementData> PageCopyPaste::filteredElementDataL(const std::string& element) {
  return bufferedRecord(element);
}

std::optional<ElementData> FilteredPageCopyPaste::filteredElementDataL(const std::string& element) {
  if (!filter_) return std::nullopt;
  auto page = filter_->find(currentPage());
  if (page == filter_->end() || !page->second.count(element)) return std::nullopt;
  return bufferedRecord(element);
}

std::unique_ptr<PageCopyPaste> PageCopyPasteMgr::creatCopyPaste() const {
  if (filter_) return std::make_unique<FilteredPageCopyPaste>(filter_);
  return std::make_unique<PageCopyPaste>();
}

void PageCopyPasteMgr::copyFormInstance(FormDocElement& form, int instance) {
  pcp_ = creatCopyPaste();
  pcp_->startFormData_isVisibleInTab_addedThroughSteps(form.name(), false, nullptr);
  form.save_Instance(*pcp_, instance);
}

bool PageCopyPasteMgr::pasteFormInstance(FormDocElement& form, int instance) {
  if (!pcp_) return false;
  auto it = form.innerElements().find(instance);
  if (it == form.innerElements().end()) return false;
  for (const auto& [pageName, page] : it->second) {
    pcp_->startPageDataLoadable(pageName);
    page->load_Instance(*pcp_, instance);
    pcp_->endPageData();
  }
  return true;
}

void PageCopyPasteMgr::copyPage(PageDocument& page) {
  pcp_ = creatCopyPaste();
  pcp_->startPageData(page.name());
  page.save_Instance(*pcp_, page.instance());
  pcp_->endPageData();
}

bool PageCopyPasteMgr::pastePage(PageDocument& page) {
  if (!pcp_) return false;
  pcp_->startPageDataLoadable(page.name());
  page.load_Instance(*pcp_, page.instance());
  pcp_->endPageData();
  return true;
}

}  // namespace ld
