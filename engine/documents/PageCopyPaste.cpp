/*
 * Copies the saved cell records of a form copy or a single page into memory and writes them into
 * other pages, matching pages and cells by name. Copying swaps in a new buffer and lets the form
 * or page save itself into it. Pasting lets each page load itself from that buffer, then files its
 * overrides and marks cells for computing again. Saving and loading share one current page, so a
 * page must be started before its cells are stored or read. The buffer survives a paste and can be
 * pasted repeatedly.
 */
#include "engine/documents/PageCopyPaste.h"

#include <algorithm>

#include "engine/documents/OverrideFiling.h"
#include "engine/elements/FormDocElement.h"
#include "engine/elements/PageDocument.h"
#include "foundation/Log.h"

namespace ld {

void PageCopyPaste::setElementData(const std::string& element, const ElementData& data) {
  if (currentPage_.empty()) return;  // no page started: nothing to file it under
  fid_.addElementData(currentPage_, element, data);
}

void PageCopyPaste::refuseRecord(const std::string& page, int32_t instance, const std::string& cell,
                                 const std::string& text, const std::string& reason) {
  std::string target = page + "." + cell;
  // Copies are numbered from zero but shown from one: instance 0 gives "page.cell", instance 1
  // gives "page.cell#2".
  if (instance > 0) target += "#" + std::to_string(instance + 1);
  refused_.push_back(target + ": the copied value '" + text + "' " + reason + "; the cell keeps its value");
  logger("documents").warn("Not pasted: {} {} (the value is not logged)", target, reason);
}

std::optional<ElementData> PageCopyPaste::bufferedRecord(const std::string& element) const {
  if (currentPage_.empty()) return std::nullopt;
  const ElementData* d = fid_.readElementData(currentPage_, element);
  return d ? std::optional<ElementData>(*d) : std::nullopt;
}

std::optional<ElementData> PageCopyPaste::filteredElementDataL(const std::string& element) {
  return bufferedRecord(element);
}

std::optional<ElementData> FilteredPageCopyPaste::filteredElementDataL(const std::string& element) {
  if (!filter_) return std::nullopt;
  auto page = filter_->find(currentPage());
  // Only the presence of the cell's key counts; the text mapped to it is ignored.
  if (page == filter_->end() || !page->second.count(element)) return std::nullopt;
  return bufferedRecord(element);
}

std::unique_ptr<PageCopyPaste> PageCopyPasteMgr::creatCopyPaste() const {
  // The filter is passed on as a plain pointer, so it must outlive both the manager and the
  // buffer.
  if (filter_) return std::make_unique<FilteredPageCopyPaste>(filter_);
  return std::make_unique<PageCopyPaste>();
}

void PageCopyPasteMgr::copyFormInstance(FormDocElement& form, int instance) {
  pcp_ = creatCopyPaste();
  pcp_->startFormDataInTab(form.name(), false, nullptr);
  form.saveCopy(*pcp_, instance);
}

bool PageCopyPasteMgr::pasteFormInstance(FormDocElement& form, int instance) {
  if (!pcp_) return false;
  auto it = form.innerElements().find(instance);
  if (it == form.innerElements().end()) return false;
  std::vector<PageDocument*> pages;
  for (const auto& [pageName, page] : it->second)
    if (page) pages.push_back(page.get());
  std::vector<std::string> reached;
  refused_.clear();
  // Two passes: every page of the copy holds its pasted values before overrides are filed and
  // dependents marked, since those may sit on sibling pages.
  for (PageDocument* page : pages) pasteInto(*page);
  for (PageDocument* page : pages) pasted(*page, reached);
  if (Document* doc = form.taxDocument()) doc->setDirty(true);
  return true;
}

void PageCopyPasteMgr::copyPage(PageDocument& page) {
  pcp_ = creatCopyPaste();
  pcp_->startPageData(page.name());
  page.saveCopy(*pcp_, page.instance());
  pcp_->endPageData();
}

bool PageCopyPasteMgr::pastePage(PageDocument& page) {
  if (!pcp_) return false;
  refused_.clear();
  pasteInto(page);
  std::vector<std::string> reached;
  pasted(page, reached);
  if (Document* doc = page.taxDocument()) doc->setDirty(true);
  return true;
}

void PageCopyPasteMgr::pasteInto(PageDocument& page) {
  // The buffer holds no previous-year values: the page keeps its own.
  std::map<std::string, std::optional<std::string>> previous;
  for (const auto& [name, cell] : page.elements())
    if (cell) previous[name] = cell->prevYearValue();
  pcp_->startPageDataLoadable(page.name());
  page.loadCopy(*pcp_, page.instance());
  pcp_->endPageData();
  // Taking the lines empties the buffer's list, so each page adds only its own; the callers clear
  // refused_ once per paste.
  for (auto& line : pcp_->takeRefused()) refused_.push_back(std::move(line));
  for (const auto& [name, cell] : page.elements())
    if (cell) cell->setPrevYearValue(previous[name]);
}

void PageCopyPasteMgr::pasted(PageDocument& page, std::vector<std::string>& reached) {
  Document* doc = page.taxDocument();
  if (!doc) return;
  const std::string& pageName = page.name();
  for (const auto& [name, cell] : page.elements()) {
    if (!cell) continue;
    bool legitimate = false;
    if (filesOverride(*cell, &legitimate)) {
      const std::string form = cell->registryFormName();
      // The mark after loading decides, so a paste that clears an override also removes its
      // record.
      if (cell->overRidden())
        doc->addOverriddenCell(form, pageName, name, &page,
                               legitimate);
      else
        doc->removeOverriddenCell(form, pageName, name, &page,
                                  legitimate);
    }
    // What the copy computes is its own, whatever the buffer held.
    cell->setCellDirty(pageName, name, false);
  }
  // The name is listed once, and before the call, so the list handed over already includes this
  // page; a form paste shares one list across its pages.
  if (std::find(reached.begin(), reached.end(), pageName) == reached.end()) reached.push_back(pageName);
  doc->setReferencesDirty(pageName, std::nullopt, &reached);
}

}  // namespace ld
