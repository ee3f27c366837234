#include <algorithm>
#include <memory>

#include "TestSetup.h"
#include "engine/elements/FieldEditing.h"
#include "engine/elements/NumberFormatters.h"

namespace ld::test {
namespace {

class EditCommitTest : public ElementTest {
protected:
  // A return whose page T1 shows its amount "In" through the plain or the currency formatter.
  void build(bool currencyFormat) {
    const TaxFormatter* f = currencyFormat ? currency.get() : formatter.get();
    StyleResolver styles;
    styles.formatter = [f](const std::string& name) -> const TaxFormatter* { return name == "Fmt" ? f : nullptr; };
    GenHelper::shared().setStyleResolver(styles);
    doc = std::make_unique<TestDocument>();
    doc->addForm("T1", {"T1"});
    page = doc->forms["T1"]->findElement_Insatnce("T1", 0);
  }
  UserEntryDocElement* in() { return page->find<UserEntryDocElement>("In"); }
  std::string stored() {
    TaxValuePtr v = in()->value();
    return v && !v->isNil() ? v->stringValue() : std::string("<nil>");
  }
  long events() { return std::count(doc->referencesDirty.begin(), doc->referencesDirty.end(), "T1.In"); }

  TaxFormatterPtr currency = GenHelper::initCurrencyFormatterFormatter_AllowNegative_AllowNegativeOnly_DataEntry_NDecimals_StringForDisplay_LowerBound_UpperBound_HAlign_Separator_MaxChars_ZSuppress(
      "Cur", true, false, true, 0, "#,##0;(#,##0)", 0, "0", 3, "", 12, false);
  std::unique_ptr<TestDocument> doc;
  PageDocument* page = nullptr;
};

// Committing what the editor was given stores nothing: an untouched empty amount stays
// empty (its editing text reads "0"), and so does a cleared one; a typed value, a typed
// zero over a value and a clear of a value are stored.
TEST_F(EditCommitTest, UntouchedEditingTextIsNoChange) {
  struct Case {
    bool currency;
    const char* before;  // nullptr: empty cell
    const char* typed;   // nullptr: the editing text unchanged
    bool stored;
    const char* after;
  };
  const Case cases[] = {
      {false, nullptr, nullptr, false, "<nil>"},
      {true, nullptr, nullptr, false, "<nil>"},
      {true, nullptr, "", false, "<nil>"},
      {false, nullptr, "5", true, "5"},
      {true, nullptr, "5", true, "5"},
      {true, "5", nullptr, false, "5"},
      {false, "5", "0", true, "0"},
      {true, "5", "0", true, "0"},
      {true, "5", "", true, "<nil>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.currency ? "currency " : "plain ") + (c.before ? c.before : "empty") + " <- " +
                 (c.typed ? c.typed : "untouched"));
    build(c.currency);
    if (c.before) in()->setValue(TaxValue::initDouble(Decimal::parse(c.before)));
    doc->referencesDirty.clear();
    FieldEditor editor(*in());
    const std::string typed = c.typed ? std::string(c.typed) : editor.editingText();
    EXPECT_EQ(editor.commitEdit(typed), c.stored);
    EXPECT_EQ(stored(), c.after);
    EXPECT_EQ(events(), c.stored ? 1 : 0);
  }
}

}  // namespace
}  // namespace ld::test
