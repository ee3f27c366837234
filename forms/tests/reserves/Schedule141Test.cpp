// Schedule 141 through the engine's script host: the NO boxes the pages tick themselves and
// the line codes the filing takes from the answers (1 yes or first option, 2 no or second,
// 3 the third option of line 198, 0 not asked or not answered).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::reservestests {
namespace {

using testing::EngineReturn;

// Ticks answer boxes on the two pages of schedule 141 and checks the codes and NO boxes that the
// calculation derives from them. The fixture adds both pages; tick finds the page from the cell's
// name, and codes joins twelve line codes into one string, so a table case can state a whole set
// of answers at once. The other tests follow single boxes as questions open and close, then the
// header, the print flags and an amount that no answer alters.
struct Schedule141 : EngineReturn {
  Schedule141() {
    addPage("S141");
    addPage("S141_2");
  }
  void tick(const std::string& cell) {
    // Only names that begin with S141_ belong to the first page; S141200Y has no underscore there
    // and goes to S141_2.
    enter(cell.rfind("S141_", 0) == 0 ? "S141" : "S141_2", cell, TaxValue::initBool(true));
  }
  bool box(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
  // Codes of lines 095, 097, 198, 099, 110, 101, 104, 105, 106, 107, 108 and 200, blank-separated.
  std::string codes() {
    std::ostringstream out;
    for (const char* c : {"S241Line0095", "S241Line0097", "S241Line0198", "S241Line0099", "S241Line110",
                          "S241Line0101", "S241Line0104", "S241Line0105", "S241Line0106", "S241Line0107",
                          "S241Line0108", "S141Line200"})
      out << (out.tellp() > 0 ? " " : "") << number("S141", c);
    return out.str();
  }
};

TEST(Schedule141, LineCodesFromTheAnswers) {
  struct Case {
    const char* what;
    std::vector<std::string> ticked;
    const char* codes;
  };
  const Case cases[] = {
      {"nothing ticked", {}, "2 2 3 0 0 2 0 0 0 0 2 2"},
      {"connected, no designation: Part 2 not asked", {"S141_7"}, "2 1 0 0 0 2 0 0 0 0 2 2"},
      {"designated and connected, options 1 and 2", {"S141_4", "S141_7", "S141_10", "S141_11"}, "1 1 1 2 0 2 0 0 0 0 2 2"},
      {"review engagement with a reservation", {"S141_11", "S141_14"}, "2 2 2 1 0 2 0 0 0 0 2 2"},
      {"reservation without option 1 or 2", {"S141_14"}, "2 2 3 0 0 2 0 0 0 0 2 2"},
      {"tax return only, first option", {"S141_17"}, "2 2 3 0 1 2 0 0 0 0 2 2"},
      {"tax return and statements", {"S141_18"}, "2 2 3 0 2 2 0 0 0 0 2 2"},
      {"notes with events and contingencies", {"S141_20", "S141_26", "S141_30"}, "2 2 3 0 0 1 1 2 1 2 2 2"},
      {"events without notes", {"S141_26", "S141_32"}, "2 2 3 0 0 2 0 0 0 0 2 2"},
      {"joint venture and impairment", {"S141_34", "S141200Y"}, "2 2 3 0 0 2 0 0 0 0 1 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule141 r;
    for (const std::string& t : c.ticked) r.tick(t);
    EXPECT_EQ(r.codes(), c.codes);
  }
}

TEST(Schedule141, NoBoxesFollowTheirQuestions) {
  Schedule141 r;
  for (const char* c : {"S141_5", "S141_8", "S141_12", "S141_21", "S141_35"}) EXPECT_TRUE(r.box("S141", c)) << c;
  // These NO boxes start clear because their questions are not open yet.
  for (const char* c : {"S141_15", "S141_27", "S141_29", "S141_31", "S141_33"}) EXPECT_FALSE(r.box("S141", c)) << c;
  for (const char* c : {"S141200N", "S141250N", "S141255N", "S141260N", "S141265N"}) EXPECT_TRUE(r.box("S141_2", c)) << c;
  r.tick("S141_20");
  r.tick("S141_28");
  r.tick("S141_10");
  r.tick("S141255Y");
  EXPECT_FALSE(r.box("S141", "S141_21"));
  EXPECT_TRUE(r.box("S141", "S141_27"));
  EXPECT_FALSE(r.box("S141", "S141_29"));
  EXPECT_FALSE(r.box("S141", "S141_12"));  // option 1 clears option 3
  EXPECT_TRUE(r.box("S141", "S141_15"));   // and opens the reservation question
  EXPECT_FALSE(r.box("S141_2", "S141255N"));
  // Unticking line 101 closes lines 104 to 107 and keeps what was ticked there.
  r.enter("S141", "S141_20", TaxValue::initBool(false));
  EXPECT_FALSE(r.box("S141", "S141_27"));
  EXPECT_TRUE(r.box("S141", "S141_28"));
  // The kept tick does not reach the filing: a closed question gives 0.
  EXPECT_EQ(r.number("S141", "S241Line0105"), "0");
}

TEST(Schedule141, ConstantsHeaderAndPrinting) {
  Schedule141 r;
  // The last three characters lie past the 80 that seeCalc156 keeps.
  r.texts["CompanyName"] = std::string(80, 'N') + "cut";
  r.values["FYEnd"] = "2013.365";
  // Both inputs changed after the constructor had added the pages, so the calculation is run
  // again.
  r.forceExecution();
  EXPECT_EQ(r.read("S141", "seeCalc156")->stringValue(), std::string(80, 'N'));
  EXPECT_EQ(r.number("S141", "seeCalc155"), "2013.365");
  EXPECT_EQ(r.read("S141", "S141_2")->stringValue(), "141*55*1");
  for (const char* c : {"S141_1", "S141_3", "S141Print"}) EXPECT_EQ(r.number("S141", c), "1") << c;
  EXPECT_TRUE(r.box("S141_2", "Print_S141_2"));
  // Amounts stay as typed whatever line 200 answers.
  r.enter("S141_2", "S141Line230", "-4200");
  EXPECT_EQ(r.number("S141_2", "S141Line230"), "-4200");
  EXPECT_EQ(r.number("S141", "S141Line200"), "2");
}

}  // namespace
}  // namespace ld::reservestests
