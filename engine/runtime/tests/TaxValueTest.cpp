// Kinds of cell values against their answers, comparisons, change test and set rules.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "foundation/Log.h"
#include "engine/runtime/TaxValue.h"

using namespace ld;

namespace {

// Gives a fixed description, so the image rows can expect exactly "Image: pic".
struct Picture : TaxImage {
  std::string description() const override { return "pic"; }
};

// Expected numbers are parsed from text, so a literal such as 1.5 or -1.25 is compared as a
// decimal and not as a rounded binary double.
Decimal D(const char* s) { return Decimal::parse(s); }

// Holds a recipe and not a ready value: the tests write into what they get, so each use calls make
// for a value of its own.
struct Maker {
  const char* name;
  std::function<TaxValuePtr()> make;
};

// One value per kind, plus the edge contents that change answers.
const std::vector<Maker>& makers() {
  // Built once, on the first call. AnswersOfEachKind pairs this list with its rows by index, so a
  // maker that is added, moved or removed here needs the same change in that table.
  static const std::vector<Maker> m = {
      {"double -5", [] { return TaxValue::initDouble(-5); }},
      {"string 12abc", [] { return TaxValue::initString(std::string("12abc")); }},
      {"string absent", [] { return TaxValue::initString(std::nullopt); }},
      {"bool true", [] { return TaxValue::initTrue(); }},
      {"nil", [] { return TaxValue::initNil(); }},
      {"missing", [] { return TaxValue::initMissingElement("Missing Element:X"); }},
      {"not loaded", [] { return TaxValue::initFormNotLoaded(); }},
      {"image", [] { return TaxValue::initImage(std::make_shared<Picture>()); }},
      {"image none", [] { return TaxValue::initImage(nullptr); }},
      {"sch -5", [] { return TaxValue::initSchedule(-5, "Drop1"); }},
      {"schstring 0.0", [] { return TaxValue::initScheduleText(std::string("0.0"), "F"); }},
      {"schstring 0", [] { return TaxValue::initScheduleText(std::string("0"), "F"); }},
      {"schstring absent", [] { return TaxValue::initScheduleText(std::nullopt, "F"); }},
  };
  return m;
}

TEST(TaxValueTest, AnswersOfEachKind) {
  struct Row {
    // nil and null are separate answers. A nil value gives both, missing and not loaded values are
    // null but not nil, and an absent schedule text is nil but not null.
    bool nil, dbl, str, boo, missing, null, truth;
    const char* number;
    // nullopt means there is no text at all, which differs from an empty one: nil answers "", an
    // absent string answers nullopt.
    std::optional<std::string> text;
    const char* printable;
  };
  // Truth doesn't always follow the number. Plain text "12abc" has number 12 and is true, but
  // schedule text "0.0" is true although its number is 0, while schedule text "0" is false. Both
  // image rows count as strings yet have no text.
  const std::vector<Row> rows = {
      {false, true, false, false, false, false, true, "-5", "-5", "Double: -5.000000"},
      {false, false, true, false, false, false, true, "12", "12abc", "String: 12abc"},
      {false, false, true, false, false, false, false, "0", std::nullopt, "String: (null)"},
      {false, false, false, true, false, false, true, "1", "1", "BOOL: TRUE"},
      {true, false, false, false, false, true, false, "0", "", "Nil Value"},
      {false, false, false, false, true, true, false, "0", "", "Missing Value"},
      {false, false, false, false, false, true, false, "0", "", "Form not loaded"},
      {false, false, true, false, false, false, false, "0", std::nullopt, "Image: pic"},
      {false, false, true, false, false, true, false, "0", std::nullopt, "Image: (null)"},
      {false, true, false, false, false, false, false, "-5", "-5", "SchDouble: -5.000000"},
      {false, false, true, false, false, false, true, "0", "0.0", "SchString: 0.0"},
      {false, false, true, false, false, false, false, "0", "0", "SchString: 0"},
      {true, false, true, false, false, false, false, "0", std::nullopt, "SchString: (null)"},
  };
  // Must stop the test, not just report: with fewer makers than rows the loop below would index
  // past the end of the makers.
  ASSERT_EQ(rows.size(), makers().size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(makers()[i].name);
    auto v = makers()[i].make();
    const Row& r = rows[i];
    EXPECT_EQ(v->isNil(), r.nil);
    EXPECT_EQ(v->isDouble(), r.dbl);
    EXPECT_EQ(v->isString(), r.str);
    EXPECT_EQ(v->isBool(), r.boo);
    EXPECT_EQ(v->isElementMissing(), r.missing);
    EXPECT_EQ(v->isNullValue(), r.null);
    EXPECT_EQ(v->boolValue(), r.truth);
    EXPECT_EQ(v->doubleValue(), D(r.number));
    EXPECT_EQ(v->stringValueOpt(), r.text);
    EXPECT_EQ(v->description(), r.printable);
  }
}

TEST(TaxValueTest, TextReadAsNumberAndAsBoolean) {
  // The longest numeric start of the text counts and the rest is dropped. "1,250" stops at the
  // comma and gives 1, "2e" has no exponent digits and gives 2, and " -12.5e-1x" skips the space,
  // drops the x and gives -1.25. Text with no leading number gives 0, and so does the huge
  // exponent in "1e999".
  const std::vector<std::pair<std::optional<std::string>, const char*>> numbers = {
      {std::nullopt, "0"}, {"", "0"},       {"abc", "0"},    {"12abc", "12"}, {"-3.5", "-3.5"},
      {"1,250", "1"},      {"  7", "7"},    {".5x", "0.5"},  {"5.", "5"},     {"1e3", "1000"},
      {"2e", "2"},         {"-", "0"},      {"+4", "4"},     {"1.50", "1.5"},
      {"5.e3", "5000"},    {"1E3", "1000"}, {"-.5", "-0.5"}, {" -12.5e-1x", "-1.25"},
      {"-0", "0"},         {"+.5e1", "5"},  {"7e+2", "700"}, {"1e999", "0"},
      {"-250000", "-250000"},
  };
  for (const auto& [text, expected] : numbers) {
    SCOPED_TRACE(text.value_or("<absent>"));
    EXPECT_EQ(TaxValue::doubleFromString(text), D(expected));
  }
  // Text is true when it spells true, as in "TRUE" and "True", or when its leading number isn't 0:
  // "3abc" reads as 3 and "-2" as -2. "yes" has neither, so it is false. "0.0" is false here,
  // unlike the same characters held in a schedule text value.
  const std::vector<std::pair<std::optional<std::string>, bool>> bools = {
      {std::nullopt, false}, {"", false},    {"1", true},    {"0", false},   {"TRUE", true}, {"True", true},
      {"false", false},      {"0.0", false}, {"-2", true},   {" ", false},   {"yes", false}, {"3abc", true},
  };
  for (const auto& [text, expected] : bools) {
    SCOPED_TRACE(text.value_or("<absent>"));
    EXPECT_EQ(TaxValue::boolFromString(text), expected);
  }
  // The sign plays no part; a number is false only at 0.
  EXPECT_TRUE(TaxValue::boolFromDouble(-1));
  EXPECT_FALSE(TaxValue::boolFromDouble(0));
  EXPECT_EQ(TaxValue::stringFromBool(true), "1");
}

TEST(TaxValueTest, Equality) {
  struct Row {
    TaxValuePtr a, b;
    bool equal;
    const char* what;
  };
  // One picture is shared by the image rows, so an unequal result can't come from two different
  // pictures.
  auto img = std::make_shared<Picture>();
  // Schedule kinds compare with their plain partners by content, in either order for numbers.
  // Number and text don't mix: 5 and "5" are unequal. Missing, not loaded and image values don't
  // equal even a second value with the same contents.
  const std::vector<Row> rows = {
      {TaxValue::initDouble(D("1.50")), TaxValue::initDouble(D("1.5")), true, "numbers by value"},
      {TaxValue::initDouble(D("1.5")), TaxValue::initSchedule(D("1.5"), "F"), true, "number = schedule"},
      {TaxValue::initSchedule(D("1.5"), "F"), TaxValue::initDouble(D("1.5")), true, "schedule = number"},
      {TaxValue::initDouble(D("1.5")), TaxValue::initString(std::string("1.5")), false, "number vs text"},
      {TaxValue::initString(std::string("5")), TaxValue::initDouble(5), false, "text vs number"},
      {TaxValue::initString(std::string("a")), TaxValue::initString(std::string("a")), true, "same text"},
      {TaxValue::initString(std::nullopt), TaxValue::initString(std::nullopt), true, "two absent texts"},
      {TaxValue::initString(std::nullopt), TaxValue::initImage(img), false, "absent text vs image"},
      {TaxValue::initString(std::string("a")), TaxValue::initScheduleText(std::string("a"), "F"), true,
       "text = schedule text"},
      {TaxValue::initTrue(), TaxValue::initDouble(1), false, "bool vs number"},
      {TaxValue::initTrue(), TaxValue::initTrue(), true, "same bool"},
      {TaxValue::initNil(), TaxValue::initNil(), true, "nil = nil"},
      {TaxValue::initNil(), TaxValue::initScheduleText(std::nullopt, "F"), true, "nil = empty sch text"},
      {TaxValue::initMissingElement("m"), TaxValue::initMissingElement("m"), false, "missing never equal"},
      {TaxValue::initFormNotLoaded(), TaxValue::initFormNotLoaded(), false, "not loaded never equal"},
      {TaxValue::initImage(img), TaxValue::initImage(img), false, "image never equal"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.a->isEqual(r.b.get()), r.equal);
    // Checked on its own, since the kinds that refuse equality must then answer true here.
    EXPECT_EQ(r.a->isNotEqual(r.b.get()), !r.equal);
  }
  // A null pointer compares like an absent text. An empty text and a number 0 are real contents,
  // so they differ from it.
  EXPECT_TRUE(TaxValue::initString(std::nullopt)->isEqual(nullptr));
  EXPECT_FALSE(TaxValue::initString(std::string(""))->isEqual(nullptr));
  EXPECT_FALSE(TaxValue::initDouble(0)->isEqual(nullptr));
}

TEST(TaxValueTest, ChangeTest) {
  struct Row {
    // The call is made on now, and its kind decides how before is read, so swapping the two can
    // change the answer.
    TaxValuePtr now, before;
    bool keepCycling;
    const char* what;
  };
  // A number reads the earlier value as a number: 0 after "abc" is no change, as "abc" reads as 0.
  // A bool compares truth, so true after 5 is no change. A text compares with texts, so "1" after
  // the number 1 has changed. Nil after 0 has changed, though 0 after nil has not. Missing values
  // and schedule texts answer false even when the earlier value differs.
  const std::vector<Row> rows = {
      {TaxValue::initDouble(0), TaxValue::initNil(), false, "nil reads as 0"},
      {TaxValue::initDouble(0), TaxValue::initString(std::string("abc")), false, "text reads as its number"},
      {TaxValue::initDouble(2), TaxValue::initDouble(1), true, "number changed"},
      {TaxValue::initSchedule(3, "F"), TaxValue::initString(std::string("3")), false, "schedule number"},
      {TaxValue::initString(std::string("a")), TaxValue::initString(std::string("b")), true, "text changed"},
      {TaxValue::initString(std::string("1")), TaxValue::initDouble(1), true, "text vs number"},
      {TaxValue::initTrue(), TaxValue::initDouble(5), false, "bool vs truthy number"},
      {TaxValue::initFalse(), TaxValue::initTrue(), true, "bool changed"},
      {TaxValue::initNil(), TaxValue::initNil(), false, "nil stays nil"},
      {TaxValue::initNil(), TaxValue::initDouble(0), true, "nil after a number"},
      {TaxValue::initMissingElement("m"), TaxValue::initDouble(1), false, "missing never cycles"},
      {TaxValue::initScheduleText(std::string("a"), "F"), TaxValue::initNil(), false, "sch text never"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.now->keepCycling(r.before.get()), r.keepCycling);
  }
}

TEST(TaxValueTest, SetRulesKeepIdentityAndPickTheKind) {
  // The written values are fixed in the switch below: 7, true and the text "1.50". The expected
  // texts in the rows follow from them.
  enum Op { SetNumber, SetBool, SetText };
  struct Row {
    std::function<TaxValuePtr()> make;
    Op op;
    TaxValueKind kind;
    // The text after the write; nullopt for the image, which has none and ignores the write.
    std::optional<std::string> text;
    const char* what;
  };
  auto img = std::make_shared<Picture>();
  // Plain and missing values take on the kind of what is written, while schedule kinds and images
  // keep their own. Nil given "1.50" stores it unchanged, but a schedule text passes it through a
  // number first and so stores "1.5".
  const std::vector<Row> rows = {
      {[] { return TaxValue::initNil(); }, SetNumber, TaxValueKind::Double, "7", "nil takes a number"},
      {[] { return TaxValue::initNil(); }, SetText, TaxValueKind::String, "1.50", "nil takes a text"},
      {[] { return TaxValue::initDouble(1); }, SetBool, TaxValueKind::Bool, "1", "number takes a bool"},
      {[] { return TaxValue::initTrue(); }, SetNumber, TaxValueKind::Double, "7", "bool takes a number"},
      {[] { return TaxValue::initString(std::string("x")); }, SetNumber, TaxValueKind::Double, "7", "text/number"},
      {[] { return TaxValue::initSchedule(1, "Drop1"); }, SetNumber, TaxValueKind::Sch, "7", "sch keeps"},
      {[] { return TaxValue::initScheduleText(std::string("q"), "F"); }, SetText, TaxValueKind::SchString,
       "1.5", "sch text stores the number's text"},
      {[img] { return TaxValue::initImage(img); }, SetText, TaxValueKind::Image, std::nullopt, "image ignores"},
      {[] { return TaxValue::initMissingElement("m"); }, SetBool, TaxValueKind::Bool, "1", "missing takes a bool"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    TaxValuePtr v = r.make();
    // The address is taken before the write because a change of kind must happen in place. Others
    // who hold the pointer then see the new kind instead of keeping a stale value.
    TaxValue* identity = v.get();
    switch (r.op) {
      case SetNumber: v->setDoubleValue(7); break;
      case SetBool: v->setBoolValue(true); break;
      case SetText: v->setStringValue(std::string("1.50")); break;
    }
    EXPECT_EQ(v.get(), identity);
    EXPECT_EQ(v->kind(), r.kind);
    EXPECT_EQ(v->stringValueOpt(), r.text);
  }
  // A number written into a schedule value replaces the amount only; the format it was made with
  // stays. A schedule text reports no format, even though it was made with one.
  auto sch = TaxValue::initSchedule(1, "Drop1");
  sch->setDoubleValue(3);
  EXPECT_TRUE(sch->isScheduleValue());
  EXPECT_EQ(sch->format(), "Drop1");
  EXPECT_EQ(TaxValue::initScheduleText(std::string("a"), "F")->format(), std::nullopt);

  // "abc" has no leading number, so it reads as 0 and the schedule text stores "0", not the
  // letters.
  auto abc = TaxValue::initScheduleText(std::string("q"), "F");
  abc->setStringValue(std::string("abc"));
  EXPECT_EQ(abc->stringValue(), "0");
}

// A value taken through every kind in turn, by assignment and by copy, answers as its source
// does each time and never changes the source.
TEST(TaxValueTest, EveryKindAssignedOverEveryOther) {
  // Gathers the answers into one tuple, so a single comparison covers the whole value.
  // stringValueOpt keeps absent and empty text apart, which stringValue might not show.
  auto answers = [](const TaxValue& v) {
    return std::make_tuple(v.kind(), v.stringValueOpt(), v.doubleValue(), v.boolValue(), v.isNil(), v.format(),
                           v.imageValue(), v.description());
  };
  // One target lives through both loops, so anything an earlier kind left behind in it would show
  // up as a wrong answer later.
  auto target = TaxValue::initNil();
  TaxValue* identity = target.get();
  for (const auto& from : makers()) {
    for (const auto& to : makers()) {
      SCOPED_TRACE(std::string(from.name) + " then " + to.name);
      // Puts the target into the first kind, so that each ordered pair is tried, a kind over
      // itself included: 13 makers give 169 rounds. The source is a temporary that is gone after
      // this statement, so the target can't lean on it.
      TaxValue::assignValue(*target, *from.make());
      auto source = to.make();
      // Recorded before the assignment, so the last check of the round also notices a source that
      // was changed by being read.
      const auto before = answers(*source);
      TaxValue::assignValue(*target, *source);
      EXPECT_EQ(target.get(), identity);
      EXPECT_EQ(answers(*target), before);
      auto copied = source->copy();
      EXPECT_EQ(answers(*copied), before);
      // Writes to the target and to the copy; if either shared contents with the source, the
      // source's answers would change. What is left in the target doesn't matter, as the next
      // round assigns over it.
      target->setDoubleValue(3);
      copied->setStringValue(std::string("9"));
      copied->setBoolValue(true);
      EXPECT_EQ(answers(*source), before);
    }
  }
}

TEST(TaxValueTest, CopiesIndependentAssignKeepsIdentity) {
  auto a = TaxValue::initString(std::string("one"));
  auto b = a->copy();
  b->setStringValue(std::string("two"));
  EXPECT_EQ(a->stringValue(), "one");
  // Equal contents aren't enough: the copy must be a separate object.
  EXPECT_NE(a.get(), b.get());

  auto target = TaxValue::initNil();
  TaxValue* identity = target.get();
  TaxValue::assignValue(*target, *TaxValue::initSchedule(D("2.5"), "Drop1"));
  EXPECT_EQ(target.get(), identity);
  EXPECT_TRUE(target->isScheduleValue());
  EXPECT_EQ(target->doubleValue(), D("2.5"));
  // Assigning a value to itself must not clear its contents before they are read, so the format
  // has to survive.
  TaxValue::assignValue(*target, *target);
  EXPECT_EQ(target->format(), "Drop1");

  EXPECT_EQ(TaxValue::initDoubleWithString(std::string("12abc"))->doubleValue(), Decimal(12));
  // The empty string is a present text of length 0, not nullopt.
  EXPECT_EQ(TaxValue::initEmptyString()->stringValueOpt(), std::string());
  EXPECT_EQ(TaxValue::initDoubleOne()->doubleValue(), Decimal(1));

  // The capture has to exist before the value is made, because making a missing element value
  // writes its text to the log. The log ends the entry with a newline.
  LogCapture log;
  TaxValue::initMissingElement("Missing Element:Line100");
  EXPECT_EQ(log.text(), "Missing Element:Line100\n");
}

// The nil new cells share: a write into it would change every cell that holds it.
TEST(TaxValueTest, SharedNilRefusesEveryWriteAndStaysNil) {
  const TaxValuePtr& nil = TaxValue::sharedNil();
  ASSERT_TRUE(nil->isShared());
  // Lists the direct assign calls, the set calls and the static assignValue, as each is a way to
  // write that must refuse on its own. A new writing method belongs here too.
  const std::vector<std::pair<const char*, std::function<void(TaxValue&)>>> writers = {
      {"assignDouble", [](TaxValue& v) { v.assignDouble(D("3")); }},
      {"assignString", [](TaxValue& v) { v.assignString(std::string("x")); }},
      {"assignBool", [](TaxValue& v) { v.assignBool(true); }},
      {"setDoubleValue", [](TaxValue& v) { v.setDoubleValue(D("4")); }},
      {"setBoolValue", [](TaxValue& v) { v.setBoolValue(true); }},
      {"setStringValue", [](TaxValue& v) { v.setStringValue(std::string("y")); }},
      {"assignValue", [](TaxValue& v) { TaxValue::assignValue(v, *TaxValue::initDouble(D("5"))); }},
  };
  for (const auto& [name, write] : writers) {
    SCOPED_TRACE(name);
    EXPECT_THROW(write(*nil), std::logic_error);
    // Checked after the throw, because a refusal that came only after the contents had changed
    // would be too late.
    EXPECT_EQ(nil->kind(), TaxValueKind::Nil);
    // Its copy is a value of its own that takes writes.
    auto own = nil->copy();
    EXPECT_FALSE(own->isShared());
    // The same writer must succeed on the copy, which shows that the refusal comes from being
    // shared and not from being nil.
    write(*own);
    EXPECT_FALSE(own->isNil());
  }
  // The shared nil must still be the same object, not a fresh one that replaced it after a write.
  EXPECT_EQ(TaxValue::sharedNil().get(), nil.get());
  EXPECT_TRUE(nil->isNil());
}

}  // namespace
