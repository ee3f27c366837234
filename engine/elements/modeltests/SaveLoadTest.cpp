/*
 * Checks how the cells of T1 become saved records and come back, with in-memory implementations of
 * Saveable and Loadable. The form calls MemorySaver or MemoryLoader, which remember the copy and
 * page last opened and use them to file or find each cell's record in a Store. WholePageLoader
 * serves the same Store a page at a time. The tests cover the saved texts and codes, overrides on
 * load, the nil value that new cells share, the telling of numbers from texts, and the renumbering
 * of copies.
 */
#include "TestSetup.h"

#include "savefile/ReturnData.h"

namespace ld::test {
namespace {

// One return's forms as nested maps: copy key -> page -> cell -> element data.
struct Store {
  // Copy keys are instance numbers written as text and the map sorts them as text, so "10" would
  // come before "2"; the tests keep to single digits.
  std::map<std::string, std::map<std::string, std::map<std::string, ElementData>>> copies;
  // Last year's texts are kept apart from the records, so a cell can have one without the other.
  std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> previous;
};

// Files each record under the copy and page last named, so startFormInstanceData and startPageData
// must come before the cell data. The calls that carry nothing the tests look at do nothing.
class MemorySaver : public Saveable {
public:
  Store store;
  void startNewReturn() override {}
  void addEnvironmentValue(const std::string&, const std::string&) override {}
  void startFormDataInTab(const std::string&, bool, AddedThroughStepsRef) override {}
  void startFormInstanceData(int32_t instance) override { copy_ = std::to_string(instance); }
  void startPageData(const std::string& page) override { page_ = page; }
  void setElementData(const std::string& element, const ElementData& data) override {
    // operator[] creates the copy and the page with their first record, so a copy whose cells save
    // nothing leaves no entry. A second record for the same cell replaces the first.
    store.copies[copy_][page_][element] = data;
  }
  void setElementDataPrevious(const std::string& element, const std::string& value) override {
    store.previous[copy_][page_][element] = value;
  }
  void endPageData() override {}
  void endFormInstanceData() override {}
  void endFormData() override {}
  // Reports success without writing anything; the tests read store directly.
  bool save(const std::string&, std::string*) override { return true; }
  void merge(const std::shared_ptr<FileStructure>&) override {}
  void addSectionData(const std::string&, const std::string&) override {}
  void startStepsData() override {}
  void endStepsData() override {}
  void setSpouseLinks(std::optional<std::string>) override {}
  void renameForm(const std::string&, const std::string&) override {}

private:
  std::string copy_, page_;
};

// Answers from its own copy of the Store, and notes in opened which instance numbers were asked
// for and in what order.
class MemoryLoader : public Loadable {
public:
  explicit MemoryLoader(Store s) : store(std::move(s)) {}
  Store store;
  std::vector<int> opened;
  bool startNextReturn() override { return false; }
  StringMap& environmentValues() override { return env_; }
  std::vector<std::string> formNames(bool) override { return {}; }
  void startFormData(const std::string&) override {}
  // The list comes from copies alone, so a copy that has only last year's texts is not offered.
  // The keys keep the map's text order.
  std::optional<std::vector<std::string>> instancesForForm() override {
    std::vector<std::string> keys;
    for (auto& [k, v] : store.copies) keys.push_back(k);
    return keys;
  }
  void startFormInstanceData(int32_t instance) override {
    copy_ = std::to_string(instance);
    opened.push_back(instance);
  }
  void startPageDataLoadable(const std::string& page) override { page_ = page; }
  std::optional<ElementData> elementData(const std::string& element) override {
    // A missing copy or page is created empty here, so the search finds nothing and the caller
    // gets nullopt. For this reason store cannot be const.
    auto& cells = store.copies[copy_][page_];
    auto it = cells.find(element);
    return it == cells.end() ? std::nullopt : std::optional<ElementData>(it->second);
  }
  std::optional<std::string> elementDataPrevious(const std::string& element) override {
    auto& cells = store.previous[copy_][page_];
    auto it = cells.find(element);
    return it == cells.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void endPageData() override {}
  void endFormInstanceData() override {}
  void endFormData() override {}
  void startStepsData() override {}
  void endStepsData() override {}
  std::vector<std::string> sectionNames() override { return {}; }
  std::optional<std::string> sectionData(const std::string&) override { return std::nullopt; }
  void startSectionData(const std::string&) override {}
  bool isLinkedwithSpouse() override { return false; }
  std::optional<std::string> spouseLinks() override { return std::nullopt; }
  std::optional<ElementData> elementDataOf(const std::optional<std::vector<std::string>>&,
                                           const std::string&, int32_t,
                                           const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> formName(const std::string&) override { return std::nullopt; }
  std::optional<std::vector<std::string>> instancesForForm(const std::string&) override { return instancesForForm(); }
  AddedThroughStepsRef addedThroughStepsForForm(const std::string&) override { return nullptr; }

private:
  StringMap env_;
  std::string copy_, page_;
};

// The same store handed out a page at a time, as a saved file's cursor hands out its pages:
// the page meets its records in one walk beside its cells.
class WholePageLoader : public MemoryLoader {
public:
  using MemoryLoader::MemoryLoader;
  // The keys in MemoryLoader are private, so this class keeps its own beside them. The base call
  // is still needed for opened and for the lookups of single cells.
  void startFormInstanceData(int32_t instance) override {
    MemoryLoader::startFormInstanceData(instance);
    copyKey_ = std::to_string(instance);
  }
  void startPageDataLoadable(const std::string& page) override {
    MemoryLoader::startPageDataLoadable(page);
    pageKey_ = page;
  }
  // The result points at page_, which the next call rebuilds, so it must be used before then.
  // PageData is handed addresses of values inside store, and a std::map keeps those in place while
  // other entries are added.
  std::optional<const PageData*> currentPageData() override {
    auto records = store.copies[copyKey_].find(pageKey_);
    auto last = store.previous[copyKey_].find(pageKey_);
    const bool any = records != store.copies[copyKey_].end() || last != store.previous[copyKey_].end();
    // This is an optional that holds a null pointer, not an empty optional: the answer given is
    // that the page has no records.
    if (!any) return static_cast<const PageData*>(nullptr);
    // Starts from an empty page, so nothing from the page served before lingers.
    page_ = PageData();
    // Both walks go over a std::map, so names are added in ascending order, first this year's
    // records and then last year's texts.
    if (records != store.copies[copyKey_].end())
      for (const auto& [cell, data] : records->second) page_.addElementData(cell, &data);
    if (last != store.previous[copyKey_].end())
      for (const auto& [cell, text] : last->second) page_.addElementDataPrevious(cell, &text);
    return &page_;
  }

private:
  std::string copyKey_, pageKey_;
  // A whole page, unlike the private string of the same name in MemoryLoader.
  PageData page_;
};

class CellSaveLoadTest : public ElementTest {
protected:
  // The new form already has copy 0; a test that needs copy 1 calls addFormInstance.
  FormDocElement& newForm(TestDocument& doc) { return doc.addForm("T1", {"T1"}); }
};

// A record is the value's text followed by its override code. Passing -1 to saveCopy saves all
// copies, and a copy's number saves that one alone.
TEST_F(CellSaveLoadTest, CellsHandOverTheirElementData) {
  TestDocument doc;
  auto& form = newForm(doc);
  form.addFormInstance();
  auto* in = doc.cell<UserEntryDocElement>("T1", "In");
  // The line break comes out as @NL@ in the saved text.
  in->setValue(TaxValue::initString("two\nlines"));
  in->setPrevYearValue(std::string("last year"));
  // Setting a value on a calculated cell counts as an override, so Calc is saved with code 1,
  // while the typed cell In is saved with 0.
  doc.cell<UserEntryDocElement>("T1", "Calc")->setValue(TaxValue::initDouble(99));
  // The last argument picks the copy; without it the cell comes from copy 0.
  doc.cell<UserEntryDocElement>("T1", "In", 1)->setValue(TaxValue::initDouble(8));
  MemorySaver saver;
  form.saveCopy(saver, -1);
  auto& copy0 = saver.store.copies["0"]["T1"];
  EXPECT_EQ(copy0["In"].items, (std::vector<std::string>{"two@NL@lines", "0"}));
  EXPECT_EQ(copy0["Calc"].items, (std::vector<std::string>{"99", "1"}));
  // count is used because operator[] would add the very cell whose absence is being checked.
  EXPECT_EQ(copy0.count("Amount0"), 0u);  // nil values are not saved
  EXPECT_EQ(copy0.count("SL"), 0u);       // labels save nothing
  EXPECT_EQ(saver.store.previous["0"]["T1"]["In"], "last year");
  EXPECT_EQ(saver.store.copies["1"]["T1"]["In"].items[0], "8");

  // Saving one copy only.
  MemorySaver one;
  form.saveCopy(one, 1);
  EXPECT_EQ(one.store.copies.size(), 1u);
  EXPECT_EQ(one.store.copies.count("1"), 1u);
}

// Each row loads the value 5 with one code. On Calc, codes 1 and 3 set the override, 2 sets just
// the through-link flag, and 0, 7 and -1 set neither. The value itself is loaded whatever the
// code.
TEST_F(CellSaveLoadTest, OverrideCodesOnLoad) {
  struct Row {
    const char* cell;
    const char* code;
    bool overridden, throughLink;
  };
  const Row rows[] = {
      {"Calc", "0", false, false}, {"Calc", "1", true, false},  {"Calc", "3", true, false},
      {"Calc", "2", false, true},  {"Calc", "7", false, false}, {"Calc", "-1", false, false},
      {"In", "1", false, false},  // an input cell is never overridden
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.cell) + " code " + r.code);
    // A new document for each row keeps doc.overrides from carrying over, so its size is exactly 0
    // or 1.
    TestDocument doc;
    newForm(doc);
    auto* cell = doc.cell<UserEntryDocElement>("T1", r.cell);
    cell->setFormattedValueFromObject(ElementData("5", r.code));
    EXPECT_EQ(cell->overRidden(), r.overridden);
    EXPECT_EQ(cell->overRiddenThroughLink(), r.throughLink);
    EXPECT_EQ(doc.overrides.size(), r.overridden ? 1u : 0u);  // a loaded override is registered
    EXPECT_EQ(cell->objValue()->doubleValue().toInt64(), 5);
  }
}

// A record read into a cell that holds an override (a cell read again, a copy pasted over)
// clears it unless its code keeps it: a calculated entry cell and a check box.
TEST_F(CellSaveLoadTest, LoadedCodesClearAnOverrideTheCellHeld) {
  struct Row {
    const char* cell;
    const char* code;
    bool overridden, throughLink;
  };
  // Code 2 swaps one flag for the other: the override goes and the through-link flag comes. Code 1
  // is the one that keeps the override, for Calc and for Box alike.
  const Row rows[] = {
      {"Calc", "0", false, false}, {"Calc", "2", false, true}, {"Calc", "7", false, false},
      {"Calc", "1", true, false},  {"Box", "0", false, false}, {"Box", "1", true, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.cell) + " code " + r.code);
    TestDocument doc;
    newForm(doc);
    auto* cell = doc.cell<BaseDocElement>("T1", r.cell);
    ASSERT_TRUE(cell);
    // The override is set first, so a row that expects false shows that loading cleared it, not
    // that it was never there.
    cell->setOverRidden(true);
    ASSERT_TRUE(cell->overRidden());
    cell->setFormattedValueFromObject(ElementData("1", r.code));
    EXPECT_EQ(cell->overRidden(), r.overridden);
    EXPECT_EQ(cell->overRiddenThroughLink(), r.throughLink);
  }
}

// New cells share one nil: loading a value into a cell gives that cell a value of its own and
// leaves the same cell of the other copy nil; a label writing its text does the same.
TEST_F(CellSaveLoadTest, CellsStartingNilTakeValuesOfTheirOwn) {
  struct Row {
    const char* cell;
    const char* saved;
  };
  // H appears twice because a hidden cell takes a number as well as a text.
  const Row rows[] = {{"In", "12"}, {"Calc", "5"}, {"H", "7"}, {"H", "text"}, {"Box", "1"}, {"R1", "1"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.cell) + " <- " + r.saved);
    TestDocument doc;
    newForm(doc).addFormInstance();
    auto* first = doc.cell<BaseDocElement>("T1", r.cell);
    auto* second = doc.cell<BaseDocElement>("T1", r.cell, 1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->objValue()->isNil());
    first->setFormattedValueFromObject(ElementData(r.saved, "0"));
    EXPECT_FALSE(first->objValue()->isNil());
    // Not being shared shows that the cell left the common nil. Had the load changed that object
    // in place, the cell of the second copy would no longer be nil either.
    EXPECT_FALSE(first->objValue()->isShared());
    EXPECT_TRUE(second->objValue()->isNil());
    EXPECT_TRUE(TaxValue::sharedNil()->isNil());
  }
  TestDocument doc;
  newForm(doc).addFormInstance();
  auto* first = doc.cell<LabelDocElement>("T1", "SL");
  auto* second = doc.cell<LabelDocElement>("T1", "SL", 1);
  ASSERT_TRUE(first && second);
  first->setEText("changed");
  EXPECT_EQ(first->currentValue()->stringValue(), "changed");
  // The other copy's label still has the text the page gave it, so the write did not reach a value
  // common to both.
  EXPECT_EQ(second->currentValue()->stringValue(), "Total {0}");
  EXPECT_TRUE(TaxValue::sharedNil()->isNil());
}

TEST_F(CellSaveLoadTest, HiddenCellsLoadNumbersAndTexts) {
  TestDocument doc;
  newForm(doc);
  auto* h = doc.cell<NullDocElement>("T1", "H");
  // A number at the start is not enough: 12abc stays a string.
  h->setFormattedValueFromObject(ElementData("12abc", "0"));
  EXPECT_TRUE(h->objValue()->isString());
  EXPECT_EQ(h->objValue()->stringValue(), "12abc");
  // The same cell is loaded again, so this also covers the change from string to number. As
  // decimals, 12.50 and 12.5 compare equal.
  h->setFormattedValueFromObject(ElementData("12.50", "0"));
  EXPECT_TRUE(h->objValue()->isDouble());
  EXPECT_EQ(h->objValue()->doubleValue(), Decimal::parse("12.5"));
}

// A saved text is a number when strtod reads it whole, and the number is the one the text
// begins with.
TEST_F(CellSaveLoadTest, HiddenCellsTellSavedNumbersFromTexts) {
  struct Row {
    const char* saved;
    const char* number;  // null: kept as a text
  };
  // White space counts only at the end: strtod skips the blank in " 7" but stops before the one in
  // "12 ", so that text is not read whole. "1.5.2" fails in the same way at its second point.
  const Row rows[] = {
      {"1234.56", "1234.56"}, {"-250000", "-250000"}, {"007", "7"}, {"5.", "5"},       {" 7", "7"},
      {"1e3", "1000"},        {"-.5", "-0.5"},        {"1.5.2", nullptr}, {"-", nullptr}, {"", nullptr},
      // The same amount again, after a text and after another amount.
      {"0", "0"},             {"0", "0"},             {"1e3", "1000"},    {"0", "0"},     {"12 ", nullptr},
  };
  TestDocument doc;
  newForm(doc);
  // One cell takes all the rows in turn, so each load must also replace what the row before it
  // left.
  auto* h = doc.cell<NullDocElement>("T1", "H");
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string("\"") + r.saved + "\"");
    h->setFormattedValueFromObject(ElementData(r.saved, "0"));
    EXPECT_EQ(h->objValue()->isDouble(), r.number != nullptr);
    if (r.number)
      EXPECT_EQ(h->objValue()->doubleValue(), Decimal::parse(r.number));
    else
      EXPECT_EQ(h->objValue()->stringValueOpt(), std::string(r.saved));
  }
  // A value another holder shares stays as it was for that holder.
  const TaxValuePtr held = h->objValue();
  // The last row left "12 " in the cell, and held refers to that value. Loading 42 must give the
  // cell another value object instead of altering this one.
  h->setFormattedValueFromObject(ElementData("42", "0"));
  EXPECT_EQ(held->stringValueOpt(), std::string("12 "));
  EXPECT_EQ(h->objValue()->doubleValue(), Decimal(42));
  h->setFormattedValueFromObject(ElementData("text", "0"));
  EXPECT_EQ(held->stringValueOpt(), std::string("12 "));
  EXPECT_EQ(h->objValue()->stringValueOpt(), std::string("text"));
}

// Saved copies 0, 3 and 7 become instances 0, 1 and 2. They are stored in the order 7, 0, 3, but
// the map lists its keys sorted, and opened shows that the loader is still asked for the saved
// numbers.
TEST_F(CellSaveLoadTest, SavedCopiesAreRenumberedInOrder) {
  Store store;
  store.copies["7"]["T1"]["In"] = ElementData("70", "0");
  store.copies["0"]["T1"]["In"] = ElementData("1", "0");
  store.copies["3"]["T1"]["In"] = ElementData("30", "0");
  // Last year's text belongs to saved copy 3, so it has to arrive in instance 1 together with the
  // value 30.
  store.previous["3"]["T1"]["In"] = "prev";
  TestDocument doc;
  auto& form = newForm(doc);
  MemoryLoader loader(store);
  // The form starts with one copy, so the load has to add two more.
  form.loadCopy(loader, -1);
  ASSERT_EQ(form.instanceCount(), 3);
  EXPECT_EQ(loader.opened, (std::vector<int>{0, 3, 7}));
  const long long expected[] = {1, 30, 70};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(doc.cell<UserEntryDocElement>("T1", "In", i)->value()->doubleValue().toInt64(), expected[i]);
  EXPECT_EQ(doc.cell<UserEntryDocElement>("T1", "In", 1)->prevYearValue(), std::optional<std::string>("prev"));
}

// A page handed out whole gives each cell its own record and last year's value, and none to a
// cell without one: records of names before, between and after the page's cells, and of names
// that begin another cell's name, belong to no cell. A page the file holds nothing for leaves
// every cell without a record.
TEST_F(CellSaveLoadTest, AWholePageGivesEachCellItsOwnRecord) {
  Store store;
  auto& cells = store.copies["0"]["T1"];
  for (const char* absent : {"A", "Cal", "Calcs", "I", "Zz"}) cells[absent] = ElementData("999", "0");
  cells["Calc"] = ElementData("5", "1");
  cells["H"] = ElementData("12", "0");
  cells["In"] = ElementData("4", "0");
  auto& last = store.previous["0"]["T1"];
  last["Box"] = "yes";
  last["Ca"] = "no one's";
  last["In"] = "3";
  last["Zzz"] = "no one's";
  store.copies["1"]["Other"]["In"] = ElementData("8", "0");  // nothing for page T1 of copy 1
  TestDocument doc;
  auto& form = newForm(doc);
  form.addFormInstance();
  // Neither cell has a text from last year in the store, so the load must clear these. Calc of
  // copy 0 is on a page with records, and In of copy 1 is on a page with none.
  doc.cell<UserEntryDocElement>("T1", "Calc")->setPrevYearValue(std::string("stale"));
  doc.cell<UserEntryDocElement>("T1", "In", 1)->setPrevYearValue(std::string("stale"));
  WholePageLoader loader(store);
  form.loadCopy(loader, -1);
  ASSERT_EQ(form.instanceCount(), 2);

  auto* calc = doc.cell<UserEntryDocElement>("T1", "Calc");
  EXPECT_EQ(calc->value()->doubleValue().toInt64(), 5);
  EXPECT_TRUE(calc->overRidden());
  EXPECT_EQ(calc->prevYearValue(), std::nullopt);
  EXPECT_EQ(doc.cell<NullDocElement>("T1", "H")->objValue()->doubleValue().toInt64(), 12);
  auto* in = doc.cell<UserEntryDocElement>("T1", "In");
  EXPECT_EQ(in->value()->doubleValue().toInt64(), 4);
  EXPECT_EQ(in->prevYearValue(), std::optional<std::string>("3"));
  EXPECT_EQ(doc.cell<CheckboxDocElement>("T1", "Box")->prevYearValue(), std::optional<std::string>("yes"));
  // Box has a text from last year but no record, so its override flag must stay unset.
  EXPECT_FALSE(doc.cell<CheckboxDocElement>("T1", "Box")->overRidden());
  auto* inOfCopy = doc.cell<UserEntryDocElement>("T1", "In", 1);
  // A missing value and a nil one both count as unset here.
  EXPECT_TRUE(!inOfCopy->value() || inOfCopy->value()->isNil());
  EXPECT_EQ(inOfCopy->prevYearValue(), std::nullopt);
}

// Loads the saved records into a second document, so whatever is compared there has passed through
// the store.
TEST_F(CellSaveLoadTest, RoundTripKeepsValuesAndOverrides) {
  TestDocument a;
  auto& fa = newForm(a);
  fa.addFormInstance();
  a.cell<UserEntryDocElement>("T1", "In")->setValue(TaxValue::initDouble(4));
  a.cell<UserEntryDocElement>("T1", "Calc", 1)->setValue(TaxValue::initDouble(77));
  a.cell<CheckboxDocElement>("T1", "Box")->setBoolValue(true);
  MemorySaver saver;
  fa.saveCopy(saver, -1);

  TestDocument b;
  auto& fb = newForm(b);
  MemoryLoader loader(saver.store);
  fb.loadCopy(loader, -1);
  ASSERT_EQ(fb.instanceCount(), 2);
  EXPECT_EQ(b.cell<UserEntryDocElement>("T1", "In")->value()->doubleValue().toInt64(), 4);
  // In = 4 makes the script give 8 in copy 0, while copy 1 keeps 77 because its override was saved
  // with it.
  EXPECT_EQ(b.cell<UserEntryDocElement>("T1", "Calc")->value()->doubleValue().toInt64(), 8);
  EXPECT_TRUE(b.cell<UserEntryDocElement>("T1", "Calc", 1)->overRidden());
  EXPECT_EQ(b.cell<UserEntryDocElement>("T1", "Calc", 1)->value()->doubleValue().toInt64(), 77);
  // With In = 4 the script would also give true, so it is the override flag that shows the saved
  // state arrived.
  EXPECT_TRUE(b.cell<CheckboxDocElement>("T1", "Box")->overRidden());
  EXPECT_TRUE(b.cell<CheckboxDocElement>("T1", "Box")->value()->boolValue());
}

}  // namespace
}  // namespace ld::test
