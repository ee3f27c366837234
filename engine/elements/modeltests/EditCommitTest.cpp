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
    page = doc->forms["T1"]->findElementInstance("T1", 0);
  }
  UserEntryDocElement* in() { return page->find<UserEntryDocElement>("In"); }
  std::string stored() {
    TaxValuePtr v = in()->value();
    return v && !v->isNil() ? v->stringValue() : std::string("<nil>");
  }
  long events() { return std::count(doc->referencesDirty.begin(), doc->referencesDirty.end(), "T1.In"); }

  TaxFormatterPtr currency = GenHelper::makeCurrencyFormatter(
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

// A typed text passes the field's keystroke check and reading as a whole, or nothing is
// stored: the cell keeps its value and the answer says why. A stored amount far beyond any
// return's carries a notice.
TEST_F(EditCommitTest, TypingRefusesWhatTheFieldCannotHold) {
  const std::string digits39(39, '7');
  struct Case {
    bool currency;
    std::string typed;
    const char* reason;  // nullptr: stored
    std::string after;
    bool notice = false;
  };
  const Case cases[] = {
      {true, "abc", "is not a value this field can hold", "5"},
      {true, "1,000", "is not a value this field can hold", "5"},
      {true, "12.50", "is not a value this field can hold", "5"},  // no cents in a dollars field
      {true, "1234567890123", "is not a value this field can hold", "5"},
      {true, "-40", nullptr, "-40"},
      {true, "100000000000", nullptr, "100000000000", true},
      {false, "nan", "is not a number", "5"},
      {false, "1e5", "is not a number", "5"},
      {false, "-", "is not a number", "5"},
      {false, "12.5.1", "is not a number", "5"},
      {false, digits39, "has more digits than an amount can hold", "5"},
      {false, "0000" + std::string(38, '1'), nullptr, std::string(38, '1'), true},
      {false, "-12.25", nullptr, "-12.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.currency ? "currency " : "plain ") + c.typed);
    build(c.currency);
    in()->setValue(TaxValue::initDouble(5));
    doc->referencesDirty.clear();
    const TypingOutcome out = typeIntoCell(*in(), c.typed);
    EXPECT_EQ(out.refused, c.reason != nullptr);
    EXPECT_EQ(out.reason, c.reason ? c.reason : "");
    EXPECT_EQ(out.stored, c.reason == nullptr);
    EXPECT_EQ(stored(), c.after);
    EXPECT_EQ(events(), c.reason ? 0 : 1);
    EXPECT_EQ(!out.notice.empty(), c.notice);
  }
}

}  // namespace
}  // namespace ld::test
