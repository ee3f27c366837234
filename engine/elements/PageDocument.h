#pragma once
// One page of one copy of a form: owns its cells by name, knows the page class its cell
// scripts run on, groups its radio buttons and routes every script run of its cells to the
// return's script host.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/elements/BaseDocElement.h"
#include "engine/runtime/ClassRegistry.h"

namespace ld {

class RadioButtonDocElement;

// When every cell (of a page, or of every page of a form) was read with nothing turning stale
// since: the execution id, the stale marks, the cell layout and link tables, and the language
// of that reading.
struct WholeReadMark {
  double execution = 0;
  unsigned long long staleMarks = 0, layout = 0, links = 0;
  bool english = true;
  bool operator==(const WholeReadMark&) const = default;
  // The mark of now for a return and the stale marks given.
  static WholeReadMark now(Document* doc, unsigned long long staleMarks);
};

class PageDocument : public BaseDocElement {
public:
  // The cells by name, in name order: one array rather than a tree node per cell. An entry
  // refers to the name its cell holds, or to the page's copy of it once the cell was renamed
  // (the table keeps the name the cell was filed under).
  struct CellEntry {
    const std::string& first;
    std::shared_ptr<BaseDocElement> second;
  };
  using ElementMap = std::vector<CellEntry>;

  PageDocument(Document* doc, DocElement* form, const std::string& name, int instance,
               const std::string& printSelector, const std::string& validityCell);
  ~PageDocument() override;

  // Files the cell under its name (a later cell of the same name replaces the earlier).
  void addInnerElement(std::shared_ptr<BaseDocElement> element, int instance);
  BaseDocElement* findElementInstance(const std::string& name, int instance = 0) const;
  template <class T>
  T* find(const std::string& name) const {
    return dynamic_cast<T*>(findElementInstance(name));
  }

  // Runs a cell's script through the return's host; a nil value without a return.
  TaxValuePtr executeFormatScript(Scriptable& element, const TaxFormatter* formatter);
  // The same run for an element whose stored value stands when none of its reads changed
  // (see ScriptDocument::executeScriptOrStand).
  TaxValuePtr executeScriptOrStand(Scriptable& element, bool& stood);

  TaxValuePtr copyValue(const std::string& page, int instance, const std::string& element) override;
  TaxValuePtr displayCopyValue(const std::string& page, int instance,
                               const std::string& element) override;
  TaxValuePtr rawCopyValue(const std::string& page, int instance,
                           const std::string& element) override;
  bool isCopyValueEntered(const std::string& page, int instance,
                          const std::string& element, bool checkCyclic) override;
  bool setCellDirty(const std::optional<std::string>& page,
                    const std::optional<std::string>& element, bool fromLink) override;
  void calculateAll() override;
  bool isPrinttable();
  void changeInstance(int instance);
  // The cell copyValue reads for that name, to be kept while the cell
  // layout stays the same; null when the page reads its cells another way.
  virtual Scriptable* cellToBind(const std::string& element);
  bool isPageValid(int& count);
  void addRadio(RadioButtonDocElement* radio);
  void updateRadioGroup(const std::string& buttonName, bool state, const std::string& group);

  void saveCopy(Saveable& cursor, int instance) override;
  void loadCopy(Loadable& cursor, int instance) override;
  bool canHaveInnerElements() const override { return true; }
  PageDocument* asPage() override { return this; }
  // A page stores no value of its own.
  TaxValuePtr value() override { return objValue_; }
  void setValue(const TaxValuePtr&) override {}
  void execute(CurrentContext&) override {}

  int instance() const override { return instance_; }
  void setInstance(int i) {
    if (i != instance_) noteCellMove();
    instance_ = i;
    noteCellLayoutChange();
  }
  std::optional<std::string> updatePageName() const override { return name_; }
  const ElementMap& elements() const {
    settle();
    return elements_;
  }
  const std::map<std::string, std::vector<RadioButtonDocElement*>>& radioColl() const {
    settle();
    return radioColl_;
  }
  const std::string& validityCell() const { return validityCell_; }
  void setValidityCell(const std::string& v) { validityCell_ = v; }
  const std::string& printSelector() const { return printSelector_; }
  void setPrintSelector(const std::string& s) { printSelector_ = s; }
  const RegisteredClassPtr& pageObj() const { return pageObj_; }
  void setPageObj(RegisteredClassPtr c) { pageObj_ = std::move(c); }

  // The page view, when the page was built with views.
  const std::shared_ptr<PageViewSpec>& pageView() const { return pageView_; }
  void setPageView(std::shared_ptr<PageViewSpec> v) { pageView_ = std::move(v); }

  // The form holding the page.
  FormDocElement* form() const;

  // Its views show none of its cells any more.
  void detachViews();
  // Before one of its cells takes another name: the table keeps the name it was filed under.
  void keepNameOf(const BaseDocElement& cell);

  // A cell of the page turned stale: reading all its cells has work to do again.
  void noteCellStale(BaseDocElement& cell) {
    ++staleMarks_;
    // The first cell noted since the whole page was read: its form's whole reading is gone too.
    if (allReadAt_ && staleMarks_ == allReadAt_->staleMarks + 1) noteWholeReadGone();
    const std::size_t place = cell.tablePlace();
    if (place >= elements_.size()) {
      staleOutside_ = true;
      return;
    }
    const std::size_t word = place / 64;
    if (word >= staleBits_.size()) staleBits_.resize(word + 1, 0);
    staleBits_[word] |= std::uint64_t{1} << (place % 64);
  }
  // Every cell was read and nothing changed since: reading all cells again computes nothing.
  bool wholeReadStands() const { return allReadAt_ && *allReadAt_ == readAllMark(); }

private:
  using ReadAllMark = WholeReadMark;
  ReadAllMark readAllMark() const;
  void noteWholeReadGone();
  // Whether a whole reading of the page may stand until a cell turns stale: a plain page of
  // a form without links.
  bool marksWholeReads() const;
  // Cells added out of name order wait at the end of the table until the next look-up puts
  // them in place, a later one of a name replacing the earlier.
  void settle() const;
  // Puts the table in the order the last settled page of its class had, when that order sorts
  // it; answers whether it did.
  bool settleAsBefore() const;
  // The table in order: every cell at its place, the table settled.
  void placeCells() const;
  // How many cells the last settled page of the class held (0: none known).
  static std::size_t lastCellCount(const void* pageClass);
  // Reads the cells at the places set in the given words in order, or every cell from the
  // first place on; answers whether every cell read answers its stored value after.
  class Reading;
  // The given words hold one bit per place, as staleBits_ does.
  bool readCells(const std::vector<std::uint64_t>* stale, const ReadAllMark& mark);
  // Whether every cell noted stale in the words (taken from staleBits_) is at a place of the
  // table.
  bool stalePlacesInTable(const std::vector<std::uint64_t>& bits) const;
  // Before the table changes while its cells are being read: each reading keeps the table as
  // it began, and a replaced cell stays until the last reading ends.
  void keepTableForReadings(std::vector<std::shared_ptr<BaseDocElement>>* replaced) const;

  std::optional<ReadAllMark> allReadAt_;
  unsigned long long staleMarks_ = 0;
  // The table places of the cells noted stale since the marks were last taken, one bit per
  // place, and whether a cell noted was at no place of the table. Read only while the cell
  // layout stands since then: every cell noted is where its place says.
  std::vector<std::uint64_t> staleBits_;
  bool staleOutside_ = false;
  int instance_ = 0;
  mutable Reading* readings_ = nullptr;  // the readings of the cells under way, innermost first
  // What reading the page's stale cells looks at lies together, from the whole reading's mark
  // to here, with the copy number and the page class its cells' runs ask for.
  mutable ElementMap elements_;
  // The cells of the table in its order, for reads that go through them by place.
  mutable std::vector<BaseDocElement*> cellsAt_;
  mutable std::size_t settled_ = 0;  // the leading cells that are in name order, one per name
  RegisteredClassPtr pageObj_;
  mutable std::vector<std::shared_ptr<BaseDocElement>> keptCells_;
  std::string printSelector_;
  std::string validityCell_;
  // The names of renamed cells as the table filed them.
  std::deque<std::string> keptNames_;
  mutable std::map<std::string, std::vector<RadioButtonDocElement*>> radioColl_;
  std::shared_ptr<PageViewSpec> pageView_;
};
using PageDocumentPtr = std::shared_ptr<PageDocument>;

}  // namespace ld
