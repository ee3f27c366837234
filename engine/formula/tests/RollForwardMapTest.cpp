/*
 * Checks parseRollForwardMap on small in-memory files, given as pairs of path and text.
 * Well-formed input must yield the expected entries and environment keys, with entries flattened
 * to one line each by render for comparison. Malformed input must throw a FormError whose text
 * starts with the path, line and column of the fault.
 */
#include <gtest/gtest.h>

#include "engine/formula/Parser.h"
#include "engine/formula/RollForwardMap.h"

namespace ld::testing {
namespace {

using namespace formula;
using Files = std::vector<std::pair<std::string, std::string_view>>;

// An entry filled by a script has neither source page nor source cell, so it renders with a bare
// dot, as in "AB.Left <- .".
std::string render(const RollForwardEntry& e) {
  return e.key() + " <- " + e.sourcePage + "." + e.sourceCell + (e.entered ? " entered" : "");
}

TEST(RollForwardMapTest, EntriesOfEachPageFileAndEnvKeys) {
  const Files files = {
      {"rollforward/S8.roll", "repeat k=1..2\nCCAUCC${k} = UCC${k}\nend\nCCAClass1   # same cell\n"},
      {"rollforward/ID.roll", "Mail1 = T2_1.Mail1\n\nLine1 = Line2 entered\n"},
      {"rollforward/AB.roll", "Left := MaximumNN_(0, P.A - P.B)  # a script\n"},
      {"rollforward/environment.txt", "# carried\nFYEnd BN\nProvince PROVINCE\n"},
      {"pages/S8.form", "not read here"},
  };
  // Entries come back by page name (AB, ID, S8) though S8 is given first; within a page they keep
  // line order.
  RollForwardMapDef def = parseRollForwardMap(files);
  EXPECT_EQ(def.environmentKeys, (std::vector<std::string>{"FYEnd", "BN", "Province", "PROVINCE"}));
  std::vector<std::string> got;
  for (auto& e : def.entries) got.push_back(render(e));
  EXPECT_EQ(got, (std::vector<std::string>{"AB.Left <- .", "ID.Mail1 <- T2_1.Mail1", "ID.Line1 <- ID.Line2 entered",
                                           "S8.CCAUCC1 <- S8.UCC1",
                                           "S8.CCAUCC2 <- S8.UCC2", "S8.CCAClass1 <- S8.CCAClass1"}));
  EXPECT_EQ(def.entries.back().loc.line, 4);
  const RollForwardEntry& script = def.entries.front();
  ASSERT_TRUE(script.script);
  EXPECT_EQ(script.selector(), "AB_Left_All_Script:");
  EXPECT_EQ(script.script->selector, "AB_Left_All_Script:");
  EXPECT_FALSE(def.entries[1].script);
}

TEST(RollForwardMapTest, MalformedFilesNameTheirLine) {
  struct Case {
    Files files;
    const char* message;
  };
  const Case cases[] = {
      {{{"rollforward/P.roll", "A\nB = \n"}}, "rollforward/P.roll:2:1: expected"},
      {{{"rollforward/P.roll", "A = B.C.D\n"}}, "rollforward/P.roll:1:1: source 'B.C.D'"},
      {{{"rollforward/P.roll", "A = B typed\n"}}, "rollforward/P.roll:1:1: expected"},
      {{{"rollforward/P.roll", "A entered\n"}}, "rollforward/P.roll:1:1: expected"},
      {{{"rollforward/P.roll", "A\nB :=\n"}}, "rollforward/P.roll:2:1: expected a script"},
      {{{"rollforward/P.roll", "A\nB := (C +\n"}}, "rollforward/P.roll:2:"},
      {{{"rollforward/P.roll", "A\nB\nA = C\n"}}, "rollforward/P.roll:3:1: target P.A also on line 1"},
      {{{"rollforward/environment.txt", "BN FYEnd\n  BN\n"}}, "rollforward/environment.txt:2:3: environment value 'BN' given twice"},
      {{{"rollforward/notes.md", "x"}}, "rollforward/notes.md:1:1: the roll-forward folder holds"},
  };
  for (const auto& c : cases) {
    try {
      parseRollForwardMap(c.files);
      ADD_FAILURE() << c.message;
    } catch (const FormError& e) {
      // Searching backwards from position 0 can match only at the start, so each expected message
      // is a prefix and the rest of the error text is free.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace ld::testing
