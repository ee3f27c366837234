/*
 * Holds the JSON reader and writer to an exact byte form, since stored files must come back
 * unchanged after a load and save. Sample files are parsed, written and compared, both directly
 * and through UserDefaults; other tests cover value kinds, foreign layouts, malformed text, error
 * messages and nesting depth. The expected strings are the file format itself: a change in
 * indentation, key order or number form breaks them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "TempDir.h"
#include "foundation/AtomicFile.h"
#include "foundation/CredentialStore.h"
#include "foundation/PlistValue.h"
#include "foundation/UserDefaults.h"

namespace ld {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// A preferences file exactly as the store writes it: keys in byte order, two-space indentation,
// texts in raw UTF-8 with only quotes, backslashes and control characters escaped, integers
// without a fraction, reals in their shortest form and always with a fraction or an exponent.
const std::string kStoredPreferences = R"({
  "CorvaneT2Settings2013": {
    "AutoSaveFileAfterEvery": "15",
    "FontForFooter": "Liberation Sans",
    "FontSizeForFooter": "9.000000",
    "IsStepModeS": 1,
    "Language": "Français",
    "PreparerFirmName": "Côté & \"Fils\" \\ Ltée 😀 ×",
    "T1013ConsentED": 4.1e+08,
    "T183AuthorisationExpiryDate": 409968000.0,
    "T2ClientFileFolder": "/home/jo/Corvane/T2 2013",
    "ZeroSuppress": true,
    "empty list": [],
    "empty table": {}
  },
  "amounts": [
    0,
    -1,
    9223372036854775807,
    -9223372036854775808,
    0.0,
    -0.0,
    4.0,
    2013.123,
    123456789012.34,
    -98765432109876.5,
    1e+06,
    1500000.0,
    1e-04,
    0.001,
    9007199254740992.0,
    1.2345678901234568e+29,
    1.7976931348623157e+308,
    5e-324,
    0.3333333333333333
  ],
  "controls": "tab\there\nline\r\b\f\u0001\u001f)" "\x7f" R"(",
  "nested": [
    {
      "a": [
        []
      ],
      "b": null
    },
    false
  ],
  "échéance": "31/12/2013"
}
)";

const std::string kStoredCredentials = R"({
  "PreparerPassword": "pa55 wörd \"x\"",
  "QuebecAccessCode": "AB12"
}
)";

// The placeholder makes an unreadable file fail the comparison with a clear message.
std::string slurp(const fs::path& p) { return readWholeFile(p).value_or("<missing>"); }

TEST(PlistJson, StoredFilesWriteBackToTheSameBytes) {
  for (const std::string* stored : {&kStoredPreferences, &kStoredCredentials}) {
    std::string err;
    auto v = parseJson(*stored, &err);
    ASSERT_TRUE(v) << err;
    EXPECT_EQ(toJson(*v), *stored);

    // The same through the store: load, change and change back, save.
    TempDir t;
    fs::path f = t.path() / "preferences.json";
    ASSERT_TRUE(writeFileAtomically(f, *stored, 0600));
    UserDefaults u(f);
    EXPECT_FALSE(u.loadFailed());
    // Setting and removing an entry leaves the content equal but the store dirty. Without that,
    // synchronize() would return early and the comparison would only see the file written above.
    u.setValue("scratch", PlistValue(1));
    u.removeObjectForKey("scratch");
    ASSERT_TRUE(u.synchronize());
    EXPECT_EQ(slurp(f), *stored);
  }
}

TEST(PlistJson, StoredValuesKeepTheirKindsAndAmounts) {
  auto v = parseJson(kStoredPreferences);
  ASSERT_TRUE(v);
  const PlistDict& d = *v->asDictionary();
  const PlistDict& o = *d.at("CorvaneT2Settings2013").asDictionary();
  // The literal is split after \xA9 because the following "e" is a hex digit and would join the
  // escape.
  EXPECT_EQ(*o.at("PreparerFirmName").asString(), "C\xC3\xB4t\xC3\xA9 & \"Fils\" \\ Lt\xC3\xA9" "e \xF0\x9F\x98\x80 \xC3\x97");
  EXPECT_EQ(o.at("T1013ConsentED").kind(), PlistValue::Kind::Real);
  EXPECT_EQ(o.at("T1013ConsentED").asReal(), 410000000.0);
  EXPECT_EQ(o.at("IsStepModeS").kind(), PlistValue::Kind::Integer);
  EXPECT_EQ(o.at("empty list").asArray()->size(), 0u);
  EXPECT_EQ(o.at("empty table").asDictionary()->size(), 0u);

  // The indexes below follow the order of "amounts" in the stored text, so new numbers belong at
  // its end.
  const PlistArray& a = *d.at("amounts").asArray();
  EXPECT_EQ(a[2].asInteger(), INT64_MAX);
  EXPECT_EQ(a[3].asInteger(), INT64_MIN);
  // -0.0 compares equal to 0.0, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(*a[5].asReal()));
  EXPECT_EQ(a[4].kind(), PlistValue::Kind::Real);
  EXPECT_EQ(a[8].asReal(), 123456789012.34);
  EXPECT_EQ(a[9].asReal(), -98765432109876.5);
  EXPECT_EQ(a[12].asReal(), 0.0001);
  EXPECT_EQ(a[17].asReal(), 5e-324);
  EXPECT_EQ(*d.at("controls").asString(), "tab\there\nline\r\b\f\x01\x1f\x7f");
}

// Text that is not valid UTF-8 (a name in another encoding) is written byte for byte and read
// back the same, beside a character that is valid.
TEST(PlistJson, BytesOutsideUtf8SurviveAReadAndWrite) {
  // A lone \xE9 followed by a plain letter, or \xC3 before a space, is not UTF-8. Such bytes must
  // pass in keys as well as in values, neither refused nor replaced.
  const std::string stored =
      "{\n  \"caf\xE9\": \"Montr\xE9" "al \xC3 \xF4\x8F\xBF\xBD \xED\xA0\x80\",\n  \"ok\": \"\xF4\x8F\xBE\x80\"\n}\n";
  std::string err;
  auto v = parseJson(stored, &err);
  ASSERT_TRUE(v) << err;
  EXPECT_EQ(*v->asDictionary()->at("caf\xE9").asString(), "Montr\xE9" "al \xC3 \xF4\x8F\xBF\xBD \xED\xA0\x80");
  EXPECT_EQ(*v->asDictionary()->at("ok").asString(), "\xF4\x8F\xBE\x80");
  EXPECT_EQ(toJson(*v), stored);
}

TEST(PlistJson, RoundTripKeepsEveryKind) {
  PlistDict inner{{"n", PlistValue(-7)}, {"r", PlistValue(2013.123)}, {"whole", PlistValue(4.0)}};
  // 9007199254740993 is 2^53 + 1, which a double cannot hold: an integer passed through one would
  // come back as ...992. The text with a zero byte is built with its length, as a plain C string
  // would end at that byte.
  PlistDict d{{"text", PlistValue("Qu\xC3\xA9" "bec \"quoted\"\n\ttab\\")},
              {"int", PlistValue(9007199254740993LL)},
              {"yes", PlistValue(true)},
              {"null", PlistValue()},
              {"nested", PlistValue(inner)},
              {"list", PlistValue(PlistArray{PlistValue(1), PlistValue("two"), PlistValue(PlistArray{})})},
              {"ctl", PlistValue(std::string("a\x01z"))},
              {"nul", PlistValue(std::string("a\0b", 3))}};
  PlistValue v(d);
  auto back = parseJson(toJson(v));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, v);
  // A whole real stays a real and an integer stays an integer.
  EXPECT_EQ(back->asDictionary()->at("nested").asDictionary()->at("whole").kind(), PlistValue::Kind::Real);
  EXPECT_EQ(back->asDictionary()->at("int").asInteger(), 9007199254740993LL);
  // Reals that cannot be written as numbers are written as null.
  EXPECT_EQ(toJson(PlistValue(PlistArray{PlistValue(NAN), PlistValue(-INFINITY)})), "[\n  null,\n  null\n]\n");
}

// Text written by hand or by another program: any spacing and key order, escapes, numbers in
// every form; what it reads as, written the store's way.
TEST(PlistJson, ReadsAnyLayoutAndWritesTheStoredForm) {
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {
      {" \t\r\n{ \"b\" :\n[ 1 , 2 ] ,\"a\":{ }, \"B\":[\n] }\r\n ",
       "{\n  \"B\": [],\n  \"a\": {},\n  \"b\": [\n    1,\n    2\n  ]\n}\n"},
      {R"({"k":1,"k":2})", "{\n  \"k\": 2\n}\n"},
      {R"("\u00e9\u00C9\ud83d\ude00\/\"\\\b\f\n\r\t\u0000\u007f")",
       "\"\xC3\xA9\xC3\x89\xF0\x9F\x98\x80/\\\"\\\\\\b\\f\\n\\r\\t\\u0000\x7f\"\n"},
      {"-0", "0\n"},
      {"-0.0", "-0.0\n"},
      {"1.5e2", "150.0\n"},
      {"1E+2", "100.0\n"},
      {"2.50", "2.5\n"},
      {"1e-7", "1e-07\n"},
      {"9223372036854775808", "9223372036854775808.0\n"},
      {"-9223372036854775809", "-9223372036854775808.0\n"},
      {"123456789012345678901234567890", "1.2345678901234568e+29\n"},
      {"[true,false,null,\"\"]", "[\n  true,\n  false,\n  null,\n  \"\"\n]\n"},
  };
  for (const Case& c : cases) {
    std::string err;
    auto v = parseJson(c.text, &err);
    ASSERT_TRUE(v) << c.text << ": " << err;
    EXPECT_EQ(toJson(*v), c.written) << c.text;
  }
  EXPECT_EQ(parseJson("-0")->kind(), PlistValue::Kind::Integer);
  EXPECT_EQ(parseJson("9223372036854775808")->kind(), PlistValue::Kind::Real);
}

TEST(PlistJson, RejectsMalformedText) {
  const char* bad[] = {"", "  ", "{", "{\"a\":}", "{\"a\":1,}", "[1,]", "[1 2]", "{\"a\" 1}", "{\"a\":1} x", "{} {}",
                       "\"unterminated", "{a:1}", "tru", "nul", "01x", "\"bad \\q escape\"", "\"\\u12\"",
                       "\"ctl \x01\"", "\"\\ud800\"", "\"\\udc00\"", "-", "1.", ".5", "+1", "01", "1e", "1e400",
                       "-1e400", "1e-400", "[1]]"};
  for (const char* t : bad) {
    std::string err;
    EXPECT_FALSE(parseJson(t, &err)) << t;
    // Callers such as UserDefaults put the reason into a log line, so a refusal without one counts
    // as a failure.
    EXPECT_FALSE(err.empty()) << t;
  }
}

// A reason is logged: it tells where the text went wrong, never what the text holds.
TEST(PlistJson, ErrorsTellThePlaceButNotTheText) {
  struct Case {
    std::string text;
    const char* says;
    const char* hidden;
  } cases[] = {
      {"{\"PreparerPassword\": \"hunter2", "line 1, column 30: syntax error", "hunter2"},
      {"{\n  \"a\": 1,\n  \"b\": secret\n}", "line 3, column 8", "secret"},
      {"{\"a\": 1e999}", "number out of range", "1e999"},
      {std::string(300, '[') + std::string(300, ']'), "nesting deeper than 256 levels", "[["},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(parseJson(c.text, &err)) << c.text;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // Each error must leave out a piece of its own input, so a parser message that quotes the
    // offending token fails here.
    EXPECT_EQ(err.find(c.hidden), std::string::npos) << err;
  }
}

TEST(PlistJson, NestingIsCappedNotExhaustingTheStack) {
  auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  // With 257 brackets the innermost array lies 256 levels below the outermost and is still read;
  // one more is refused.
  EXPECT_TRUE(parseJson(nested(257)));
  std::string err;
  EXPECT_FALSE(parseJson(nested(258), &err));
  EXPECT_FALSE(err.empty());
  // Deep enough that a parser recursing without a limit could overflow the stack instead of
  // returning.
  EXPECT_FALSE(parseJson(nested(100000)));
  EXPECT_FALSE(parseJson(std::string(100000, '[')));
  // 300 nested objects around the number 1: the cap counts dictionaries as well as arrays.
  std::string objects;
  for (int i = 0; i < 300; ++i) objects += "{\"k\":";
  objects += "1" + std::string(300, '}');
  EXPECT_FALSE(parseJson(objects));
}

}  // namespace
}  // namespace ld
