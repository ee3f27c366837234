/*
 * Holds a return's data in memory as nested maps, from form to instance to page to cell, and
 * writes it out as XML. Calls pass down level by level: a read stops at the first missing level
 * and gives null, while a write creates missing instances and pages on its way. Current and
 * previous values of a cell sit in separate maps of its page. ReturnData directs cell calls to its
 * own forms or, while bSavingsSteps_ is set, to the current section of StepsData, so a section has
 * to be added before cells are written in that mode.
 */
#include "savefile/ReturnData.h"

#include "xmldock/XMLWriter.h"
#include "foundation/Log.h"

#include <cstdio>
#include <iostream>
#include <utility>

namespace ld {
namespace {

// Copies the keys, so a caller may add or erase map entries while it walks the result. The order
// is that of the map.
template <class Map>
std::vector<std::string> keysOf(const Map& m) {
  std::vector<std::string> v;
  v.reserve(m.size());
  for (const auto& kv : m) v.push_back(kv.first);
  return v;
}

// Code 0 stands twice in the table below, for BN and SIN, so a code does not always lead back to a
// single name. Row order matters: lookups take the first match and the header is written in this
// order.
struct HeaderName {
  const char* name;
  int32_t code;
};

// The header key list in header order, with codes.
constexpr HeaderName kHeaderNames[] = {
    {"BN", 0}, {"SIN", 0}, {"FirstName", 1}, {"LastName", 2}, {"DOB", 3}, {"LastModified", 4},
    {"EFileStatus", 5}, {"SENDMessages", 6}, {"SENDDate", 7}, {"SENDTime", 8}, {"BatchNo", 9},
    {"PreparerEFilerNo", 10}, {"TransmitterEFilerNo", 11}, {"EFileConfNumber", 12},
    {"EFileTransmitDate", 14}, {"EFileReceiveDate", 16}, {"EFileErrorClueMessages", 18},
    {"Ack151", 19}, {"Ack864", 20}, {"Ack997", 21}, {"EFileResult", 22}, {"EOLPlusOrEOL", 23},
    {"CVIndicator", 24}, {"EFileStatusOverridden", 25}, {"EFileValid", 26}, {"FileName", 27},
    {"T1013BatchNo", 100}, {"T1013UDN", 101}, {"T1013Status", 102}, {"T1013TransmitDate", 103},
    {"T1013TransmitTime", 104}, {"T1013ReceiveDate", 105}, {"T1013ReceiveTime", 106},
    {"T1013ErrorClueMessages", 107}, {"T1013Result", 108}, {"T1013Valid", 109},
    {"T1013StatusOverridden", 110},
};

// Seventeen significant digits bring a finite double back exactly when it is read again, at the
// price of texts such as 0.10000000000000001 for 0.1. The longest such text has 24 characters, so
// the buffer has room for it and its end mark.
std::string formatAmount(double a) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", a);
  return buf;
}

}  // namespace

// ---- PageData

void PageData::addElementData(const std::string& ele, const ElementData* data) {
  // Null data means delete: a cell without a value is marked by a missing entry, not by an empty
  // record. The previous value lives in the other map and survives this.
  if (data) eleName2Data_[ele] = *data;
  else eleName2Data_.erase(ele);
}

void PageData::addElementDataPrevious(const std::string& ele, const std::string* value) {
  if (value) eleName2DataPre_[ele] = *value;
  else eleName2DataPre_.erase(ele);
}

// The pointer leads into the map and is not a copy. It must not be used once this cell is erased
// or the page is gone, and a later write to the cell changes what it shows.
const ElementData* PageData::readElementData(const std::string& ele) const {
  auto it = eleName2Data_.find(ele);
  return it == eleName2Data_.end() ? nullptr : &it->second;
}

const std::string* PageData::readElementDataPrevious(const std::string& ele) const {
  auto it = eleName2DataPre_.find(ele);
  return it == eleName2DataPre_.end() ? nullptr : &it->second;
}

// ---- FormInstanceData

std::shared_ptr<PageData> FormInstanceData::pageFor(const std::string& page, const char* operation) {
  // Checked before the lookup, because the bracket operator below would otherwise store a page
  // under an empty name.
  if (page.empty()) throw InternalConsistencyError(operation, "FormInstanceData", "Current Page invalid");
  // Taken by reference so that a new page lands in the map itself. The page is created even when
  // the caller only wants to erase a cell, and then stays behind without cells.
  auto& p = pageID2PageData_[page];
  if (!p) p = std::make_shared<PageData>();
  return p;
}

void FormInstanceData::addElementData(const std::string& page, const std::string& ele,
                                      const ElementData* data) {
  pageFor(page, "addElementData:eleName:eleData:")->addElementData(ele, data);
}

void FormInstanceData::addElementDataPrevious(const std::string& page, const std::string& ele,
                                              const std::string* value) {
  pageFor(page, "addElementDataPrevious:eleName:eleData:")->addElementDataPrevious(ele, value);
}

// A missing page and a missing cell both come back as null. Reading creates nothing, unlike the
// writes that go through pageFor.
const ElementData* FormInstanceData::readElementData(const std::string& page, const std::string& ele) const {
  auto it = pageID2PageData_.find(page);
  return it == pageID2PageData_.end() ? nullptr : it->second->readElementData(ele);
}

const PageData* FormInstanceData::pageData(const std::string& page) const {
  auto it = pageID2PageData_.find(page);
  return it == pageID2PageData_.end() ? nullptr : it->second.get();
}

PageData* FormInstanceData::pageData(const std::string& page) {
  // std::as_const picks the const overload; without it this method would call itself without end.
  // The cast back is allowed because pageFor creates the pages as non-const objects.
  return const_cast<PageData*>(std::as_const(*this).pageData(page));
}

const std::string* FormInstanceData::readElementDataPrevious(const std::string& page,
                                                             const std::string& ele) const {
  auto it = pageID2PageData_.find(page);
  return it == pageID2PageData_.end() ? nullptr : it->second->readElementDataPrevious(ele);
}

// ---- FormData

void FormData::init(bool visible, AddedThroughStepsRef map) {
  bVisibleInTabs_ = visible;
  addedThroughSteps_ = std::move(map);
}

void FormData::addCellData(int32_t instance, const std::string& page,
                           const std::string& ele, const ElementData* data) {
  // Instances are filed under the decimal text of their number. Instance 3 is stored as "3", so a
  // reader that asks for "03" finds nothing.
  auto& inst = formInstance2FormInstanceData_[std::to_string(instance)];
  if (!inst) inst = std::make_shared<FormInstanceData>();
  inst->addElementData(page, ele, data);
}

void FormData::addPreviousCellData(int32_t instance, const std::string& page,
                                   const std::string& ele, const std::string* value) {
  auto& inst = formInstance2FormInstanceData_[std::to_string(instance)];
  if (!inst) inst = std::make_shared<FormInstanceData>();
  inst->addElementDataPrevious(page, ele, value);
}

const ElementData* FormData::readCellData(const std::string& instanceKey, const std::string& page,
                                          const std::string& ele) const {
  auto it = formInstance2FormInstanceData_.find(instanceKey);
  return it == formInstance2FormInstanceData_.end() ? nullptr : it->second->readElementData(page, ele);
}

const PageData* FormData::pageData(const std::string& instanceKey, const std::string& page) const {
  auto it = formInstance2FormInstanceData_.find(instanceKey);
  return it == formInstance2FormInstanceData_.end() ? nullptr : it->second->pageData(page);
}

PageData* FormData::pageData(const std::string& instanceKey, const std::string& page) {
  return const_cast<PageData*>(std::as_const(*this).pageData(instanceKey, page));
}

const std::string* FormData::readPreviousCellData(const std::string& instanceKey,
                                                  const std::string& page,
                                                  const std::string& ele) const {
  auto it = formInstance2FormInstanceData_.find(instanceKey);
  return it == formInstance2FormInstanceData_.end() ? nullptr
                                                    : it->second->readElementDataPrevious(page, ele);
}

std::vector<std::string> FormData::instancesForForm() const { return keysOf(formInstance2FormInstanceData_); }

// Looks at instance "0" alone: a page that exists only in instance "1" is not reported, and a form
// without instances gives false.
bool FormData::containsPage(const std::string& page) const {
  auto it = formInstance2FormInstanceData_.find("0");
  return it != formInstance2FormInstanceData_.end() && it->second->containsPage(page);
}

void FormData::writeInstances(XMLWriter& w) const {
  const char* visible = bVisibleInTabs_ ? "True" : "False";
  if (formInstance2FormInstanceData_.empty()) {
    w.writeStartElement("I");
    w.writeAttribute("K", "0");
    w.writeAttribute("V", visible);
    w.writeEndElement();
    return;
  }
  for (const auto& [key, inst] : formInstance2FormInstanceData_) {
    bool added = false;
    // The map may be null, lack this key or hold false for it; in these three cases the instance
    // is written as not added.
    if (addedThroughSteps_) {
      auto it = addedThroughSteps_->find(key);
      added = it != addedThroughSteps_->end() && it->second;
    }
    w.writeStartElement("I");
    w.writeAttribute("K", key);
    w.writeAttribute("V", visible);
    w.writeAttribute("S", added ? "True" : "False");
    for (const auto& [pageName, page] : inst->pageID2PageData()) {
      w.writeStartElement("P");
      w.writeAttribute("N", pageName);
      for (const auto& [ele, data] : page->eleName2Data()) {
        w.writeStartElement("E");
        w.writeAttribute("N", ele);
        w.writeAttribute("V", data.value());
        w.writeAttribute("O", data.overrideCode());
        w.writeAttribute("CS", data.schedule ? "true" : "false");
        // The previous value joins the current one in the same element. Cells that have only a
        // previous value are left to the second loop.
        if (const std::string* pv = page->readElementDataPrevious(ele)) w.writeAttribute("PV", *pv);
        if (data.schedule) {
          // CS names both the attribute, which tells whether there is a schedule, and the child
          // element that carries it. The cell's attributes have to be written before this child
          // opens, since XML keeps them in the start tag.
          w.writeStartElement("CS");
          w.writeAttribute("S", data.schedule->summary);
          for (const EntryDesc& e : data.schedule->listScheduleEntries) {
            w.writeStartElement("SE");
            w.writeAttribute("D", e.desc);
            w.writeAttribute("A", formatAmount(e.amount));
            w.writeEndElement();
          }
          w.writeEndElement();
        }
        w.writeEndElement();
      }
      // A previous-year value of a cell that holds no value of its own.
      for (const auto& [ele, pv] : page->eleName2DataPre()) {
        // Such a cell was already written above together with its PV, and would otherwise get two
        // elements. A current value that is empty text still counts as a value here, because only
        // a missing record gives null.
        if (page->readElementData(ele)) continue;
        w.writeStartElement("E");
        w.writeAttribute("N", ele);
        w.writeAttribute("PV", pv);
        w.writeEndElement();
      }
      w.writeEndElement();
    }
    w.writeEndElement();
  }
}

// ---- SectionData

void SectionData::init(std::string name, std::string xml) {
  name_ = std::move(name);
  groupXML_ = std::move(xml);
  // Giving the section a new name and text also drops the forms gathered in it so far.
  steps_.clear();
}

std::vector<std::string> SectionData::formNames() const { return keysOf(steps_); }

// Leaves an existing form as it is. A new one starts as not visible and without an
// added-through-steps map, so writeInstances gives "False" for V and S of its instances.
void SectionData::ensureForm(const std::string& form) {
  auto& f = steps_[form];
  if (!f) f = std::make_shared<FormData>(false, nullptr);
}

void SectionData::addFormData(const std::string& form, int32_t instance,
                              const std::string& page, const std::string& ele,
                              const ElementData* data) {
  // Null data only announces the form: an empty record is made if there is none, and no cell is
  // touched.
  if (!data) {
    ensureForm(form);
    return;
  }
  if (ele.empty()) return;
  // A cell is taken only for a form announced earlier by a call with null data. For an unknown
  // form it is dropped without a message, so the announcing call has to come first.
  auto it = steps_.find(form);
  if (it != steps_.end()) it->second->addCellData(instance, page, ele, data);
}

void SectionData::addPreviousFormData(const std::string& form, int32_t instance,
                                      const std::string& page, const std::string& ele,
                                      const std::string* value) {
  // Previous values also need an announced form, but a null value does not announce one: it goes
  // down to the page and erases the entry there.
  if (ele.empty()) return;
  auto it = steps_.find(form);
  if (it != steps_.end()) it->second->addPreviousCellData(instance, page, ele, value);
}

const ElementData* SectionData::readCellData(const std::string& form,
                                             const std::string& instanceKey,
                                             const std::string& page,
                                             const std::string& ele) const {
  auto it = steps_.find(form);
  // Asking for a form the section does not hold is logged and answered with null. A missing
  // instance, page or cell gives null without a message.
  if (it == steps_.end()) {
    logger("savefile").warn("SectionData: section {} holds no form {}", name_, form);
    return nullptr;
  }
  return it->second->readCellData(instanceKey, page, ele);
}

const std::string* SectionData::readPreviousCellData(const std::string& form,
                                                     const std::string& instanceKey,
                                                     const std::string& page,
                                                     const std::string& ele) const {
  auto it = steps_.find(form);
  if (it == steps_.end()) {
    logger("savefile").warn("SectionData: section {} holds no form {}", name_, form);
    return nullptr;
  }
  return it->second->readPreviousCellData(instanceKey, page, ele);
}

// An empty list stands both for an unknown form and for a form without instances; only the unknown
// form leaves a warning in the log.
std::vector<std::string> SectionData::instancesForForm(const std::string& form) const {
  auto it = steps_.find(form);
  if (it == steps_.end()) {
    logger("savefile").warn("SectionData: section {} holds no form {}", name_, form);
    return {};
  }
  return it->second->instancesForForm();
}

// ---- StepsData

void StepsData::addSectionData(const std::string& name, const std::string& xml) {
  // A section added again under the same name is replaced by a new object, and the forms of the
  // old one go with it.
  stepsData_[name] = std::make_shared<SectionData>(name, xml);
  // The section just added becomes the target of the form calls that follow, so its cells have to
  // be written before the next section is added.
  currentSection_ = name;
}

std::vector<std::string> StepsData::sectionNames() const { return keysOf(stepsData_); }

// Finds the section by name and does not change which one is current.
std::optional<std::string> StepsData::sectionData(const std::string& name) const {
  auto it = stepsData_.find(name);
  if (it == stepsData_.end()) return std::nullopt;
  return it->second->sectionData();
}

// Looks the name up on each call instead of keeping a pointer, so a replaced section cannot leave
// a stale one behind. Null means that no section was chosen or the chosen name is not held;
// callers then ignore writes and answer reads with null or an empty list.
SectionData* StepsData::current() const {
  if (!currentSection_) return nullptr;
  auto it = stepsData_.find(*currentSection_);
  return it == stepsData_.end() ? nullptr : it->second.get();
}

void StepsData::addFormData(const std::string& form, int32_t instance,
                            const std::string& page, const std::string& ele,
                            const ElementData* data) {
  if (SectionData* s = current()) s->addFormData(form, instance, page, ele, data);
}

void StepsData::addPreviousFormData(const std::string& form, int32_t instance,
                                    const std::string& page, const std::string& ele,
                                    const std::string* value) {
  if (SectionData* s = current()) s->addPreviousFormData(form, instance, page, ele, value);
}

const ElementData* StepsData::readCellData(const std::string& form,
                                           const std::string& instanceKey,
                                           const std::string& page,
                                           const std::string& ele) const {
  SectionData* s = current();
  return s ? s->readCellData(form, instanceKey, page, ele) : nullptr;
}

const std::string* StepsData::readPreviousCellData(const std::string& form,
                                                   const std::string& instanceKey,
                                                   const std::string& page,
                                                   const std::string& ele) const {
  SectionData* s = current();
  return s ? s->readPreviousCellData(form, instanceKey, page, ele) : nullptr;
}

std::vector<std::string> StepsData::formNames() const {
  SectionData* s = current();
  return s ? s->formNames() : std::vector<std::string>{};
}

std::vector<std::string> StepsData::instancesForForm(const std::string& form) const {
  SectionData* s = current();
  return s ? s->instancesForForm(form) : std::vector<std::string>{};
}

// ---- ReturnData

const std::vector<std::string>& ReturnData::headerKeyList() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> list = [] {
    std::vector<std::string> v;
    for (const HeaderName& h : kHeaderNames) v.emplace_back(h.name);
    return v;
  }();
  return list;
}

std::string ReturnData::systemVariableFromTaxHeader(int32_t code) {
  // These two names have no row in the table and are answered here. The reverse lookup below knows
  // only the table and gives nothing for them.
  switch (code) {
    case thEFileTransmitTime: return "EFileTransmitTime";
    case thEFileReceiveTime: return "EFileReceiveTime";
    default: break;
  }
  for (const HeaderName& h : kHeaderNames)
    if (h.code == code) return h.name;  // "BN" comes before "SIN"
  // An unknown code comes back as its own digits, so the caller gets a text in any case and cannot
  // tell a failure by an empty result.
  return std::to_string(code);
}

// The result is the code as text: "DOB" gives "3", and "BN" and "SIN" both give "0". The name has
// to match exactly, including case.
std::optional<std::string> ReturnData::taxHeaderStringFromSystemVariable(std::string_view name) {
  for (const HeaderName& h : kHeaderNames)
    if (name == h.name) return std::to_string(h.code);
  return std::nullopt;
}

void ReturnData::addCellData(
    const std::string& form, int32_t instance, const std::string& page, const std::string& ele,
    const ElementData* data, bool visible, const AddedThroughStepsRef& map) {
  // In this mode visible and map are not passed on; SectionData sets up its forms without them.
  if (bSavingsSteps_) {
    stepsData_.addFormData(form, instance, page, ele, data);
    return;
  }
  auto& f = formID2FormData_[form];
  // visible and map count only when the form is first created. Later calls for the same form do
  // not change them.
  if (!f) f = std::make_shared<FormData>(visible, map);
  // An empty element name registers the form without any instance, and writeInstances then writes
  // its stand-alone "0" element.
  if (!ele.empty()) f->addCellData(instance, page, ele, data);
}

void ReturnData::addPreviousCellDataTab(const std::string& form, int32_t instance,
                                        const std::string& page,
                                        const std::string& ele,
                                        const std::string* value, bool visible) {
  if (bSavingsSteps_) {
    stepsData_.addPreviousFormData(form, instance, page, ele, value);
    return;
  }
  // Unlike in addCellData, an empty element name does not create the form.
  if (ele.empty()) return;
  auto& f = formID2FormData_[form];
  // A form first met through a previous value gets no added-through-steps map, and a later
  // addCellData does not supply one, since the form then exists.
  if (!f) f = std::make_shared<FormData>(visible, nullptr);
  f->addPreviousCellData(instance, page, ele, value);
}

const ElementData* ReturnData::readCellData(const std::string& form,
                                            const std::string& instanceKey,
                                            const std::string& page,
                                            const std::string& ele) const {
  if (bSavingsSteps_) return stepsData_.readCellData(form, instanceKey, page, ele);
  auto it = formID2FormData_.find(form);
  return it == formID2FormData_.end() ? nullptr : it->second->readCellData(instanceKey, page, ele);
}

std::optional<const PageData*> ReturnData::pageData(const std::string& form, const std::string& instanceKey,
                                                   const std::string& page) const {
  // Sections are not offered as whole pages, so here the optional itself is empty. A missing form,
  // instance or page gives a filled optional that holds null, so callers have to test both levels.
  if (bSavingsSteps_) return std::nullopt;
  auto it = formID2FormData_.find(form);
  return it == formID2FormData_.end() ? nullptr : it->second->pageData(instanceKey, page);
}

void ReturnData::clearPageData(const std::string& form, const std::string& instanceKey,
                               const std::string& page) {
  // Works on the return's own forms whatever bSavingsSteps_ says. An unknown form, instance or
  // page is left alone and not created.
  auto it = formID2FormData_.find(form);
  if (it == formID2FormData_.end()) return;
  if (PageData* p = it->second->pageData(instanceKey, page)) p->clear();
}

const std::string* ReturnData::readPreviousCellData(const std::string& form,
                                                    const std::string& instanceKey,
                                                    const std::string& page,
                                                    const std::string& ele) const {
  if (bSavingsSteps_) return stepsData_.readPreviousCellData(form, instanceKey, page, ele);
  auto it = formID2FormData_.find(form);
  return it == formID2FormData_.end() ? nullptr
                                      : it->second->readPreviousCellData(instanceKey, page, ele);
}

std::vector<std::string> ReturnData::formNames(bool visibleOnly) const {
  // Section forms are listed whatever visibleOnly asks for. They are created as not visible, so
  // the filter would leave none of them.
  if (bSavingsSteps_) return stepsData_.formNames();
  std::vector<std::string> v;
  for (const auto& [name, f] : formID2FormData_)
    if (!visibleOnly || f->bVisibleInTabs()) v.push_back(name);
  return v;
}

std::optional<std::vector<std::string>> ReturnData::instancesForForm(const std::string& form) const {
  // In this mode the result holds a list even for an unknown form, an empty one. nullopt arises
  // only for the return's own forms.
  if (bSavingsSteps_) return stepsData_.instancesForForm(form);
  auto it = formID2FormData_.find(form);
  if (it == formID2FormData_.end()) return std::nullopt;
  return it->second->instancesForForm();
}

std::optional<std::string> ReturnData::formName(const std::string& page) const {
  // The first form in map order whose instance "0" has the page wins. Forms in sections are not
  // searched, even while bSavingsSteps_ is set.
  for (const auto& [name, f] : formID2FormData_)
    if (f->containsPage(page)) return name;
  return std::nullopt;
}

AddedThroughStepsRef ReturnData::addedThroughSteps(const std::string& form) const {
  // Null is also the answer for an unknown form, so it does not prove that the form exists.
  if (bSavingsSteps_) return nullptr;
  auto it = formID2FormData_.find(form);
  return it == formID2FormData_.end() ? nullptr : it->second->addedThroughSteps();
}

void ReturnData::renameForm(const std::string& from, const std::string& to) {
  auto it = formID2FormData_.find(from);
  if (it == formID2FormData_.end() || from == to) return;
  // The record is moved out before the erase, because the iterator must not be used after it. The
  // same FormData object then enters under the new name and replaces a form already stored there.
  // Forms in sections keep their names.
  std::shared_ptr<FormData> f = std::move(it->second);
  formID2FormData_.erase(it);
  formID2FormData_[to] = std::move(f);
}

void ReturnData::merge(const ReturnData& other) {
  if (&other == this) return;
  // Whole forms replace those of the same name; cells are not mixed. Only the pointer is copied,
  // so both returns share the form afterwards and a cell changed through one shows in the other.
  // Environment values and sections are not taken over.
  for (const auto& [name, f] : other.formID2FormData_) formID2FormData_[name] = f;
}

void ReturnData::addSectionData(const std::string& name, const std::string& xml) {
  stepsData_.addSectionData(name, xml);
}

// Writes environment, forms and sections in this order inside R, whatever bSavingsSteps_ says.
// Forms of both kinds go through writeInstances, so a change to its layout affects both places.
void ReturnData::textRepresentation(XMLWriter& w) const {
  w.writeStartElement("R");
  w.writeStartElement("E");
  for (const auto& [k, v] : environmentData_) {
    // Empty values are left out, so in the output they cannot be told from missing ones.
    if (v.empty()) continue;
    w.writeStartElement("KV");
    w.writeAttribute("K", k);
    w.writeAttribute("V", v);
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeStartElement("Forms");
  for (const auto& [name, f] : formID2FormData_) {
    w.writeStartElement("F");
    w.writeAttribute("N", name);
    f->writeInstances(w);
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeStartElement("Steps");
  for (const auto& [name, s] : stepsData_.stepsData()) {
    w.writeStartElement("Section");
    w.writeAttribute("N", name);
    w.writeStartElement("SectionData");
    w.writeAttribute("GX", s->sectionData());
    for (const auto& [formName, f] : s->steps()) {
      w.writeStartElement("F");
      w.writeAttribute("N", formName);
      f->writeInstances(w);
      w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndElement();
}

void ReturnData::writeHeaderKeys(XMLWriter& w) const {
  w.writeStartElement("Header");
  auto bn = environmentData_.find("BN");
  // The attribute is written in any case, as empty text when there is no BN entry.
  w.writeAttribute("SIN", bn == environmentData_.end() ? std::string() : bn->second);
  // Walking the table instead of the map keeps the header order fixed and leaves out environment
  // values that are not header keys.
  for (const HeaderName& h : kHeaderNames) {
    auto it = environmentData_.find(h.name);
    // Only missing keys are skipped. A key that is present with an empty value is written, unlike
    // in textRepresentation.
    if (it == environmentData_.end()) continue;
    w.writeStartElement("KV");
    // The code takes the place of the name: LastName is written with K "2". When BN and SIN are
    // both present, two entries carry K "0".
    w.writeAttribute("K", std::to_string(h.code));
    w.writeAttribute("V", it->second);
    w.writeEndElement();
  }
  w.writeEndElement();
}

}  // namespace ld
