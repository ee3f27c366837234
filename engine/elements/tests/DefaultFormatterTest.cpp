/*
 * Takes a number-valued and a text-valued formatter through the stages of a field: keystroke
 * check, typed text to value, saved text to value, value into a control and control back to a
 * value. The two formatters come from plain() and text(), are built on first use and are shared by
 * the tests, so what differs between cases goes in with the call: context, control, value and
 * boolean flag. Values are mostly compared as the short texts of describe(), which check kind and
 * content together.
 */
#include <gtest/gtest.h>

#include "engine/elements/DefaultFormatter.h"
#include "engine/elements/IdentifierFormatters.h"
#include "FormatterTestKit.h"

namespace ld {
namespace {

using namespace testkit;

// A plain formatter is number-valued; a text formatter stands for the text-valued kinds.
const DefaultFormatter& plain() {
  // The static handle owns the formatter until the program ends, so the returned reference stays
  // valid across tests.
  static const auto f = DefaultFormatter::withAlign("DefaultFormatter", 2);
  return *f;
}
const DefaultFormatter& text() {
  static const auto f = TextFormatter::makeTextFormatter("TextFormatter", std::nullopt, 1);
  return *f;
}

TEST(DefaultFormatter, CreationSetsNameAndAlignment) {
  EXPECT_EQ(plain().formatterName(), "DefaultFormatter");
  EXPECT_EQ(plain().textAlignment(), 2u);
  EXPECT_EQ(plain().maxNoOfCharacters(), 80);
  EXPECT_FALSE(plain().isStringFormatter());
  EXPECT_EQ(DefaultFormatter::makeAlbertaBusinessNumberFormatter("A", 1)->maxNoOfCharacters(), 14);
  EXPECT_EQ(DefaultFormatter::makeOntarioBusinessNumberFormatter("O", 1)->maxNoOfCharacters(), 15);
}

TEST(DefaultFormatter, AcceptsAnyKeyParsesWholeNumbers) {
  const FormatContext ctx = context();
  // This is 501 characters in 502 bytes, far over the limit of 80 read in the creation test: the
  // plain keystroke check does not enforce the length.
  EXPECT_EQ(check(plain(), std::string(500, 'x') + "é", ctx), EditCheck::Accepted);
  // Text that is not a number as a whole gives zero, so "12abc" is 0 and not 12. Blanks around a
  // number are dropped, and an emptied field gives 0 rather than nil.
  struct Row {
    const char* typed;
    const char* value;
  } rows[] = {{"12abc", "D:0"}, {"12.50", "D:12.5"}, {" 7 ", "D:7"}, {"", "D:0"}, {"-0.25", "D:-0.25"},
              {"0x1A", "D:0"}, {"nan", "D:0"}};
  for (const auto& r : rows) EXPECT_EQ(describe(commit(plain(), r.typed, ctx)), r.value) << r.typed;
}

// Saved text -> value, by formatter kind, cell kind and the value held before loading.
TEST(DefaultFormatter, LoadsSavedTexts) {
  struct Row {
    bool textValued;
    bool isBoolean;
    std::optional<std::string> saved;
    TaxValuePtr before;
    const char* after;
  };
  // For a number cell, unreadable text resets the value within the kind it already had: 5 becomes
  // 0, "x" becomes an empty text and nil stays nil. For a boolean cell a number other than zero is
  // true, so "7" loads as B:1.
  const Row rows[] = {
      {true, false, "line 1@NL@line 2", nullptr, "S:line 1\nline 2"},
      {true, false, "@NL@", nullptr, "S:\n"},
      {true, false, "", TaxValue::initString("old"), "S:"},
      {true, false, std::nullopt, nullptr, "S:"},
      {false, true, "1", nullptr, "B:1"},
      {false, true, "TRUE", nullptr, "B:1"},
      {false, true, "0.0", TaxValue::initTrue(), "B:0"},
      {false, true, "False", TaxValue::initTrue(), "B:0"},
      {false, true, "abc", TaxValue::initTrue(), "B:1"},  // not a boolean: unchanged
      {false, true, "", TaxValue::initTrue(), "B:0"},
      {false, true, "", nullptr, "nil"},  // an empty value stays empty
      {false, false, "12.50", nullptr, "D:12.5"},
      {false, false, "12abc", number("5"), "D:0"},
      {false, false, "12abc", TaxValue::initString("x"), "S:"},
      {false, false, "abc", nullptr, "nil"},
      // Amounts one after another, the same text or not.
      {false, false, " 7 ", nullptr, "D:7"},
      {false, false, "7", nullptr, "D:7"},
      {false, false, "7", nullptr, "D:7"},
      {false, true, "7", nullptr, "B:1"},
      {false, false, "8", nullptr, "D:8"},
      {false, true, "0", TaxValue::initTrue(), "B:0"},
      {false, false, "0", nullptr, "D:0"},
      {false, false, "12.50", nullptr, "D:12.5"},
      // Long decimals load with every digit.
      {false, false, "0.12345678901234567890123", nullptr, "D:0.12345678901234567890123"},
  };
  for (const auto& r : rows) {
    const DefaultFormatter& f = r.textValued ? text() : plain();
    // A null before stands for a nil cell. Loading writes into the object it is given, so the copy
    // leaves the row's own value as it was.
    TaxValuePtr into = r.before ? r.before->copy() : TaxValue::initNil();
    EXPECT_EQ(describe(load(f, r.saved, into, r.isBoolean)), r.after) << r.saved.value_or("(none)");
  }
}

TEST(DefaultFormatter, LoadingKeepsTheValueObject) {
  TaxValuePtr cell = TaxValue::initNil();
  TaxValue* same = cell.get();
  // load() takes its pointer by value, so the proof of writing in place is that cell itself, not
  // the returned pointer, reads D:3 afterwards.
  load(plain(), "3", cell);
  EXPECT_EQ(cell.get(), same);
  EXPECT_EQ(describe(cell), "D:3");
}

// A loaded value takes the kind the formatter gives it, whatever kind the cell held before
// (a schedule amount, a text), as a new value would; the value object stays the same.
TEST(DefaultFormatter, LoadingGivesTheValueItsNewKind) {
  struct Row {
    bool textValued;
    bool isBoolean;
    const char* saved;
    TaxValuePtr before;
    TaxValueKind kind;
    const char* after;
  };
  const Row rows[] = {
      {false, false, "5", TaxValue::initSchedule(Decimal(7), "F"), TaxValueKind::Double, "D:5"},
      {false, false, "12.50", TaxValue::initString("x"), TaxValueKind::Double, "D:12.5"},
      {false, true, "1", TaxValue::initDouble(Decimal(3)), TaxValueKind::Bool, "B:1"},
      {false, true, "false", TaxValue::initString("true"), TaxValueKind::Bool, "B:0"},
      {true, false, "a", TaxValue::initSchedule(Decimal(7), "F"), TaxValueKind::String, "S:a"},
      {true, false, "", TaxValue::initDouble(Decimal(2)), TaxValueKind::String, "S:"},
  };
  for (const auto& r : rows) {
    // No copy here: the object whose address is remembered must be the one that is loaded. Each
    // row has its own value, so rows do not affect one another.
    TaxValuePtr into = r.before;
    TaxValue* same = into.get();
    load(r.textValued ? text() : plain(), std::string(r.saved), into, r.isBoolean);
    EXPECT_EQ(into.get(), same) << r.saved;
    EXPECT_EQ(into->kind(), r.kind) << r.saved;
    EXPECT_EQ(describe(into), r.after) << r.saved;
  }
}

TEST(DefaultFormatter, PutsValuesIntoControls) {
  const FormatContext ctx = context();
  ControlValue c;
  // The third argument asks for zeros to be shown. Without it the text "0" reaches the control as
  // an empty text; with it the "0" stays.
  text().setControlValue(c, *TaxValue::initString("0"), false, false, ctx);
  EXPECT_EQ(c, ControlValue::text(""));
  text().setControlValue(c, *TaxValue::initString("0"), true, false, ctx);
  EXPECT_EQ(c, ControlValue::text("0"));
  // The fourth argument marks a boolean cell. True goes in as the number 1, the form that the next
  // test reads back as a boolean.
  plain().setControlValue(c, *TaxValue::initTrue(), false, true, ctx);
  EXPECT_EQ(c, ControlValue::number(1));
  plain().setControlValue(c, *TaxValue::initNil(), false, false, ctx);
  EXPECT_EQ(c, ControlValue::number(0));
  EXPECT_EQ(plain().stringForObjectValue(ControlValue::text("x"), ctx), "");
}

TEST(DefaultFormatter, ReadsControlsBack) {
  const FormatContext ctx = context();
  struct Row {
    const DefaultFormatter* f;
    ControlValue control;
    TaxValuePtr original;
    bool isBoolean;
    const char* result;
  };
  // A null result, printed as "no change", means the control still equals the original. Numbers
  // compare by value, so 0.10 against 0.1 is no change, but with no original to compare the same
  // control gives D:0.1. An empty control or text gives nil, which clears the cell.
  const Row rows[] = {
      {&plain(), ControlValue::number(Decimal::parse("0.10")), number("0.1"), false, "no change"},
      {&plain(), ControlValue::number(Decimal::parse("0.10")), nullptr, false, "D:0.1"},
      {&plain(), ControlValue::number(Decimal::parse("2.50")), number("2"), false, "D:2.5"},
      {&plain(), ControlValue::none(), number("2"), false, "nil"},
      {&plain(), ControlValue::number(1), TaxValue::initTrue(), true, "no change"},
      {&plain(), ControlValue::number(0), TaxValue::initTrue(), true, "B:0"},
      {&text(), ControlValue::text("abc"), TaxValue::initString("abc"), false, "no change"},
      {&text(), ControlValue::text("abd"), TaxValue::initString("abc"), false, "S:abd"},
      {&text(), ControlValue::text(""), TaxValue::initString("abc"), false, "nil"},
  };
  for (const auto& r : rows) {
    ControlValue c = r.control;
    EXPECT_EQ(describe(r.f->taxValueFromControl(c, r.original.get(), r.isBoolean, ctx)),
              r.result)
        << r.control.stringValue();
  }
}

TEST(DefaultFormatter, EmptyTest) {
  struct Row {
    TaxValuePtr v;
    bool overridden;
    bool empty;
  };
  // Zero counts as empty unless it is overridden, which the two zero rows show by differing in
  // that flag alone. False is a real answer and is not empty, while a text of blanks is.
  const Row rows[] = {{nullptr, false, true},
                      {TaxValue::initNil(), false, true},
                      {TaxValue::initString("   "), false, true},
                      {TaxValue::initDoubleZero(), false, true},
                      {TaxValue::initDoubleZero(), true, false},
                      {TaxValue::initString("a"), false, false},
                      {TaxValue::initFalse(), false, false},
                      {number("0.01"), false, false}};
  for (const auto& r : rows) EXPECT_EQ(plain().isNilValue(r.v.get(), r.overridden), r.empty) << describe(r.v);
}

}  // namespace
}  // namespace ld
