/*
 * Checks the date, year-month and year formatters in each direction: which keystrokes pass, how a
 * stored number is shown and edited, and what typed or saved text becomes. A date is held as the
 * year with the day of the year in three decimals, so 2013.091 is day 31 + 28 + 31 + 1, the first
 * of April. The table rows run through the test kit's check, show, commit and load, and Recorder
 * collects the messages that a commit raises.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/elements/DateFormatters.h"
#include "engine/elements/TaxFormatters.h"
#include "FormatterTestKit.h"
// The calendar-date formatter of the foundation kit shares the name; both must live together.
#if __has_include("foundation/DateFormatter.h")
#include "foundation/DateFormatter.h"
#endif

namespace ld {
namespace {

using namespace testkit;

using FullDateFormatter = fieldformat::DateFormatter;

// Built once and shared by the tests, which reach it only through a const reference.
const FullDateFormatter& date() {
  static const auto f = FullDateFormatter::makeDateFormatter("DateFormatter", 1, "/");
  return *f;
}
const DateYearMonthFormatter& yearMonth() {
  static const auto f =
      DateYearMonthFormatter::makeYearMonthSeparatorFormatter("DateYearMonthFormatter", 1, "");
  return *f;
}
const DateYearFormatter& year() {
  static const auto f = DateYearFormatter::withAlign("DateYearFormatter", 2);
  return *f;
}

// A context that records the messages shown to the user.
struct Recorder {
  std::vector<std::string> messages;
  // The lambda holds this, so the Recorder must outlive the contexts it makes. Limits of 0 leave
  // the date unbounded in the rows below.
  FormatContext ctx(double minDate = 0, double maxDate = 0) {
    FormatContext c = context();
    c.minDate = minDate;
    c.maxDate = maxDate;
    c.showMessage = [this](const std::string& id) { messages.push_back(id); };
    return c;
  }
};

TEST(TaxFormatters, OneDateFormatterPatternSetEachUse) {
  EXPECT_EQ(&TaxFormatters::dateFormatter(), &TaxFormatters::dateFormatter());
  const CivilDate d{2013, 4, 1};
  EXPECT_EQ(TaxFormatters::formatDate(d, "%Y/%m/%d"), "2013/04/01");
  EXPECT_EQ(TaxFormatters::formatDate(d, "%Y"), "2013");
  EXPECT_EQ(TaxFormatters::dateFormatter().dateFormat(), "%Y");
  EXPECT_EQ(TaxFormatters::numberFormatter(), nullptr);
}

TEST(DateFormatters, Creation) {
  EXPECT_EQ(date().formatterName(), "");  // the date factory uses none of its arguments
  EXPECT_EQ(date().textAlignment(), 0u);
  EXPECT_EQ(yearMonth().formatterName(), "DateYearMonthFormatter");
  EXPECT_EQ(year().textAlignment(), 2u);
  EXPECT_EQ(date().placeholderString(), "yyyyMMdd");
  EXPECT_EQ(yearMonth().placeholderString(), "yyyyMM");
  EXPECT_EQ(year().placeholderString(), "yyyy");
}

// A letter or a digit too many is refused outright. A part out of range is refused with a
// selection, given as offset and length, that marks this part: month 13 in 20131301 gives {4, 2}
// and day 32 in 20130132 gives {6, 2}. A month with one digit so far, as in 20135, is accepted.
TEST(DateFormatters, Keystrokes) {
  struct Row {
    const TaxFormatter* f;
    const char* typed;
    EditCheck expected;
    TextRange selected;  // for RefusedSelect
  };
  const Row rows[] = {
      {&date(), "2013", EditCheck::Accepted, {}},
      {&date(), "20130401", EditCheck::Accepted, {}},
      {&date(), "20130231", EditCheck::Accepted, {}},  // left to the date conversion
      {&date(), "20131301", EditCheck::RefusedSelect, {4, 2}},
      {&date(), "17991201", EditCheck::RefusedSelect, {0, 4}},
      {&date(), "20130132", EditCheck::RefusedSelect, {6, 2}},
      {&date(), "2013a", EditCheck::Refused, {}},
      {&date(), "201304011", EditCheck::Refused, {}},
      {&yearMonth(), "20135", EditCheck::Accepted, {}},
      {&yearMonth(), "201306", EditCheck::Accepted, {}},
      {&yearMonth(), "201313", EditCheck::RefusedSelect, {4, 2}},
      {&yearMonth(), "180001", EditCheck::RefusedSelect, {0, 4}},
      {&yearMonth(), "2013061", EditCheck::Refused, {}},
      {&year(), "201", EditCheck::Accepted, {}},
      {&year(), "2013", EditCheck::Accepted, {}},
      {&year(), "2014", EditCheck::RefusedSelect, {0, 4}},
      {&year(), "1800", EditCheck::RefusedSelect, {0, 4}},
  };
  for (const auto& r : rows) {
    TextRange sel;
    EXPECT_EQ(check(*r.f, r.typed, context(), &sel), r.expected) << r.typed;
    // Only these rows name a selection, so for other results it is not compared.
    if (r.expected == EditCheck::RefusedSelect) {
      EXPECT_EQ(sel, r.selected) << r.typed;
    }
  }
}

TEST(DateFormatters, Display) {
  struct Row {
    const TaxFormatter* f;
    const char* value;
    bool kerning;
    bool hasPdf;
    const char* shown;
    const char* editing;
  };
  // In the leap year 2012, day 60 is 31 + 29, the last of February. Kerning or a PDF removes the
  // slashes from the shown text, and the editing text has none in either case. The year formatter
  // shows 0 as empty but still edits it as "0".
  const Row rows[] = {
      {&date(), "2013.091", false, false, "2013/04/01", "20130401"},
      {&date(), "2013.091", true, false, "20130401", "20130401"},
      {&date(), "2012.060", false, false, "2012/02/29", "20120229"},
      {&date(), "1800.001", false, false, "", ""},
      {&date(), "0", false, false, "", ""},
      {&yearMonth(), "2013.152", false, false, "2013/06", "201306"},
      {&yearMonth(), "2013.152", false, true, "201306", "201306"},
      {&year(), "2013", false, false, "2013", "2013"},
      {&year(), "0", false, false, "", "0"},
  };
  for (const auto& r : rows) {
    FormatContext ctx = context();
    ctx.hasKerning = r.kerning;
    ctx.hasPdf = r.hasPdf;
    const Shown s = show(*r.f, *number(r.value), ctx);
    EXPECT_EQ(s.display, r.shown) << r.value;
    EXPECT_EQ(s.editing, r.editing) << r.value;
  }
  // Partly typed dates.
  const FormatContext ctx = context();
  // The slash appears as soon as the four digits of the year are in, before any digit of the
  // month.
  EXPECT_EQ(date().formatStringForDisplay("2013", ctx), "2013/");
  EXPECT_EQ(date().formatStringForDisplay("20130", ctx), "2013/0");
  EXPECT_EQ(yearMonth().formatStringForDisplay("20130", ctx), "2013/0");
}

// A date past a limit, or one that does not exist, becomes 0 with one DateInvalid message and an
// emptied control. An empty date also becomes 0, but without a message.
TEST(DateFormatters, TypedDates) {
  struct Row {
    const TaxFormatter* f;
    const char* typed;
    double minDate, maxDate;
    const char* value;
    bool message;
  };
  // A typed month is held as its first day: 201306 is day 31 + 28 + 31 + 30 + 31 + 1 = 152, so it
  // falls before the minimum 2013.200 and is refused. An unfinished or empty month gives nil, not
  // 0.
  const Row rows[] = {
      {&date(), "20130401", 0, 0, "D:2013.091", false},
      {&date(), "20131231", 1800.001, 2013.365, "D:2013.365", false},
      {&date(), "20140115", 1800.001, 2013.365, "D:0", true},  // after the latest date
      {&date(), "", 1800.001, 2013.365, "D:0", false},
      {&date(), "20130231", 0, 0, "D:0", true},  // no such day: refused, not dropped silently
      {&yearMonth(), "201306", 0, 0, "D:2013.152", false},
      {&yearMonth(), "201306", 2013.200, 2013.365, "D:0", true},
      {&yearMonth(), "2013", 0, 0, "nil", false},
      {&yearMonth(), "", 0, 0, "nil", false},
      {&year(), "2013", 0, 0, "D:2013", false},
  };
  // Both languages run the same rows, so neither the value nor the message may depend on the
  // language.
  for (const Language lang : {Language::English, Language::French}) {
    for (const auto& r : rows) {
      // A new Recorder for each row, so that a message from one row is not counted in the next.
      Recorder rec;
      FormatContext ctx = rec.ctx(r.minDate, r.maxDate);
      ctx.language = lang;
      ControlValue after;
      const TaxValuePtr v = commit(*r.f, r.typed, ctx, nullptr, &after);
      EXPECT_EQ(describe(v), r.value) << r.typed << " " << lang;
      EXPECT_EQ(rec.messages, r.message ? std::vector<std::string>{"DateInvalid"} : std::vector<std::string>{})
          << r.typed;
      if (r.message) {
        EXPECT_EQ(after, ControlValue::text("")) << r.typed;
      }
      // The saved text loads back to the same value.
      if (v && !v->isNil()) {
        // Refused dates take part too: their 0 is saved and must load back as 0.
        EXPECT_EQ(describe(load(*r.f, v->stringValue())), r.value) << r.typed;
      }
    }
  }
  // Reading back the unchanged eight digits changes nothing.
  Recorder rec;
  const TaxValuePtr held = number("2013.091");
  ControlValue c;
  // Fills the control from the held value, so reading it back untouched must report no change
  // instead of an equal new value.
  date().setControlValue(c, *held, false, false, rec.ctx());
  EXPECT_EQ(describe(date().taxValueFromControl(c, held.get(), false, rec.ctx())), "no change");
}

// A fourth decimal is dropped, so 2013.0914 loads as 2013.091. Text that is not a number loads as
// 0, not nil, and so does 1800.001.
TEST(DateFormatters, SavedDates) {
  struct Row {
    const TaxFormatter* f;
    const char* saved;
    const char* value;
  } rows[] = {{&date(), "2013.091", "D:2013.091"}, {&date(), "2013.0914", "D:2013.091"},
              {&date(), "1800.001", "D:0"},        {&date(), "abc", "D:0"},
              {&yearMonth(), "2013.152", "D:2013.152"}, {&yearMonth(), "x", "D:0"},
              {&year(), "2013", "D:2013"}};
  for (const auto& r : rows) EXPECT_EQ(describe(load(*r.f, std::string(r.saved))), r.value) << r.saved;
}

// Both 1800.001 and 0 count as no date, but passing true as the second argument makes 1800.001 a
// value. The day part alone does not decide it: 2013.001 is the first of January 2013.
TEST(DateFormatters, NoDateIsEmpty) {
  EXPECT_TRUE(date().isNilValue(number("1800.001").get(), false));
  EXPECT_TRUE(date().isNilValue(number("0").get(), false));
  EXPECT_FALSE(date().isNilValue(number("1800.001").get(), true));
  EXPECT_FALSE(date().isNilValue(number("2013.001").get(), false));
}

}  // namespace
}  // namespace ld
