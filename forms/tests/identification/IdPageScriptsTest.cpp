// The identification page's cell scripts over a small fake return.
#include <gtest/gtest.h>

#include "forms/testing/ScriptReturn.h"

namespace ld::idtests {
namespace {

// The identification page's cells read by their names alone.
struct IdReturn : testing::ScriptReturn {
  // Declaring number here hides the base's two-argument form, so the call must be qualified;
  // unqualified, it would find only this one-argument function and not compile. The same holds for
  // flag and text.
  std::string number(const std::string& cell) { return ScriptReturn::number("ID", cell); }
  bool flag(const std::string& cell) { return ScriptReturn::flag("ID", cell); }
  std::string text(const std::string& cell) { return ScriptReturn::text("ID", cell); }
};

// Each row checks all five flags, so a type that turns on a second button fails too. Types 1 and 6
// share CCPC, while 0 and 7 leave all five off. Types 4 and 5 cross the column order: 4 expects
// T2_1_57 and 5 expects T2_1_53.
TEST(IdScripts, TypeOfCorporationButtons) {
  struct Case {
    std::string type;
    bool ccpc, t56, t58, t53, t57;
  } cases[] = {
      {"0", false, false, false, false, false}, {"1", true, false, false, false, false},
      {"2", false, true, false, false, false},  {"3", false, false, true, false, false},
      {"4", false, false, false, false, true},  {"5", false, false, false, true, false},
      {"6", true, false, false, false, false},  {"7", false, false, false, false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.type);
    IdReturn r;
    r.systemValues["CompanyType"] = c.type;
    EXPECT_EQ(r.flag("CCPC"), c.ccpc);
    EXPECT_EQ(r.flag("T2_1_56"), c.t56);
    EXPECT_EQ(r.flag("T2_1_58"), c.t58);
    EXPECT_EQ(r.flag("T2_1_53"), c.t53);
    EXPECT_EQ(r.flag("T2_1_57"), c.t57);
  }
}

// Company type 4 and the exact text "Cooperative" must come together. A lower-case first letter, a
// blank before or after, or an empty text gives false, as does the right text under type 5 or 0.
TEST(IdScripts, CooperativeCorporation) {
  struct Case {
    std::string type, other;
    bool coop;
  } cases[] = {
      {"4", "Cooperative", true},   {"4", "cooperative", false}, {"4", "Cooperative ", false},
      {"4", " Cooperative", false}, {"4", "", false},            {"5", "Cooperative", false},
      {"0", "Cooperative", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.type + "/" + c.other);
    IdReturn r;
    r.systemValues["CompanyType"] = c.type;
    r.setText("ID", "CorpOther", c.other);
    EXPECT_EQ(r.flag("T2_4TypeCorp"), c.coop);
  }
}

// An untouched page: every calculated "No" of a negated pair is true, each "Yes" entry false.
TEST(IdScripts, NegatedPairsOfAnUntouchedPage) {
  // Order within a pair matters: the loop enters the first name and expects the second to be
  // calculated as its opposite.
  const std::pair<const char*, const char*> pairs[] = {
      {"typeCheckYes", "typeCheckNo"}, {"AddressChanged", "T2_1_9"},     {"Line020", "T2_1_21"},
      {"ID_Preparer_Yes", "ID_Preparer_No"}, {"ID_HeadofficeYes", "ID_Headoffice_No"},
      {"ControlChanged", "T2_1_11"},   {"Line064", "Line064No"},         {"Line066", "T2_1_17"},
      {"Line067", "T2_1_19"},          {"Line070", "T2_1_23"},           {"Line071", "T2_1_26"},
      {"Line072", "T2_1_33"},          {"FinalYear", "T2_1_37"},         {"FinalReturn", "T2_1_41"},
      {"Line82", "T2_1_55"},           {"Line270Yes", "Line270No"},      {"Inactive", "T2_3_29"},
      {"Line291", "T2_3_42"},          {"Line292", "T2_3_44"},           {"T2_8_48", "Line957"},
  };
  for (auto& [entry, negation] : pairs) {
    IdReturn fresh;
    EXPECT_FALSE(fresh.flag(entry)) << entry;
    EXPECT_TRUE(fresh.flag(negation)) << negation;
    // A second return has the negation worked out with the answer already entered, not after a
    // read on the untouched page.
    IdReturn answered;
    answered.setBool("ID", entry, true);
    EXPECT_FALSE(answered.flag(negation)) << negation;
  }
  IdReturn r;
  EXPECT_FALSE(r.flag("T2_3_45"));
  EXPECT_FALSE(r.flag("T2_3_46"));
}

// The mirrors show the company's address in every row, while the mailing cells copy it only as
// long as Line020 is not answered yes. The country differs between them: for "CA" the mirror stays
// blank but MailCountry gives "CA", and for "US" both give "US".
TEST(IdScripts, HeadOfficeMirrorsAndMailingAddress) {
  struct Case {
    std::string country;
    bool unchanged;
    std::string mirror, mailCountry, mail2;
  } cases[] = {
      {"CA", true, "", "CA", "1 Main St"},
      {"US", true, "US", "US", "1 Main St"},
      {"", true, "", "", "1 Main St"},
      {"CA", false, "", "", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.country + (c.unchanged ? " unchanged" : " changed"));
    IdReturn r;
    r.systemTexts = {{"CompanyName", "Acme Ltd"}, {"CoAddress1", "1 Main St"}, {"CoAddressLine", "Suite 2"},
                     {"CoCity", "Ottawa"},        {"POProv", "ON"},            {"CountryCode", c.country},
                     {"PCode", "K1A0B1"}};
    r.systemValues = {{"FYStart", "2013.001"}, {"FYEnd", "2013.365"}};
    // Entering Line020 turns its negation T2_1_21 false, and the mailing cells read that negation,
    // so they come out blank.
    if (!c.unchanged) r.setBool("ID", "Line020", true);
    EXPECT_EQ(r.text("sanCalc105"), "Acme Ltd");
    EXPECT_EQ(r.number("sanCalc48"), "2013.001");
    EXPECT_EQ(r.number("sanCalc49"), "2013.365");
    EXPECT_EQ(r.text("sanScrLabel18"), "1 Main St");
    EXPECT_EQ(r.text("sanScrLabel23"), "Suite 2");
    EXPECT_EQ(r.text("sanScrLabel24"), "Ottawa");
    EXPECT_EQ(r.text("sanCalc81"), "ON");
    EXPECT_EQ(r.text("sanCalc82"), "K1A0B1");
    EXPECT_EQ(r.text("sanCalc83"), c.mirror);
    EXPECT_EQ(r.text("MailCountry"), c.mailCountry);
    EXPECT_EQ(r.text("Mail2"), c.mail2);
    EXPECT_EQ(r.text("Line023"), c.unchanged ? "Suite 2" : "");
    EXPECT_EQ(r.text("Mail3"), c.unchanged ? "Ottawa" : "");
    EXPECT_EQ(r.text("Mail4"), c.unchanged ? "ON" : "");
    EXPECT_EQ(r.text("Line028"), c.unchanged ? "K1A0B1" : "");
  }
}

// The head office takes precedence: with both answers set, the first row still expects 1 Main St.
// The preparer's address appears only without a head office answer, and BookCountry is then blank
// although CountryCode is "US".
TEST(IdScripts, BooksAndRecordsLocation) {
  struct Case {
    bool headOffice, preparer;
    std::string address, city, prov, country, code;
  } cases[] = {
      {true, true, "1 Main St", "Ottawa", "ON", "US", "K1A0B1"},
      {true, false, "1 Main St", "Ottawa", "ON", "US", "K1A0B1"},
      {false, true, "9 Prep Rd", "Laval", "QC", "", "H7A1A1"},
      {false, false, "", "", "", "", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.headOffice) + std::to_string(c.preparer));
    IdReturn r;
    // The country is "US" because a head office in "CA" leaves BookCountry blank, which would look
    // the same as a cell that copies nothing.
    r.systemTexts = {{"CoAddress1", "1 Main St"}, {"CoAddressLine", "Suite 2"}, {"CoCity", "Ottawa"},
                     {"POProv", "ON"},            {"CountryCode", "US"},        {"PCode", "K1A0B1"},
                     {"Paddr1", "9 Prep Rd"},     {"Paddr2", "Unit 4"},         {"PCity", "Laval"},
                     {"PProv", "QC"},             {"PPCode", "H7A1A1"}};
    r.setBool("ID", "ID_HeadofficeYes", c.headOffice);
    r.setBool("ID", "ID_Preparer_Yes", c.preparer);
    EXPECT_EQ(r.text("Books1"), c.address);
    EXPECT_EQ(r.text("Books1a"), c.headOffice ? "Suite 2" : c.preparer ? "Unit 4" : "");
    EXPECT_EQ(r.text("Line035"), c.city);
    EXPECT_EQ(r.text("Line036"), c.prov);
    EXPECT_EQ(r.text("BookCountry"), c.country);
    EXPECT_EQ(r.text("BookCode"), c.code);
  }
  // A head office in Canada shows no books country.
  IdReturn r;
  r.systemTexts["CountryCode"] = "CA";
  r.setBool("ID", "ID_HeadofficeYes", true);
  EXPECT_EQ(r.text("BookCountry"), "");
}

// Either answer is enough to make Line030 1, and both together still give 1, not 2. T2_1_39 is
// true just when Line030 is 0.
TEST(IdScripts, BooksLocationChangedFollowsFirstFiling) {
  struct Case {
    bool l070, l071;
    std::string proposed;
  } cases[] = {{false, false, "0"}, {true, false, "1"}, {false, true, "1"}, {true, true, "1"}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.l070) + std::to_string(c.l071));
    IdReturn r;
    r.setBool("ID", "Line070", c.l070);
    r.setBool("ID", "Line071", c.l071);
    EXPECT_EQ(r.number("Line030"), c.proposed);
    EXPECT_EQ(r.flag("T2_1_39"), c.proposed == "0");
  }
}

// Of these values only 15 gives a nonresident; the 14.9 row shows that the province is not rounded
// up to 15 before the comparison.
TEST(IdScripts, Residency) {
  for (auto [province, nonresident] : {std::pair{"15", true}, {"9", false}, {"0", false}, {"14.9", false}}) {
    IdReturn r;
    r.systemValues["Province"] = province;
    EXPECT_EQ(r.flag("Nonresident"), nonresident) << province;
    EXPECT_EQ(r.flag("Canadian"), !nonresident) << province;
  }
}

// The codes mark an inclusive range: 236110 and 237990 at its ends give yes, while 236109 and
// 237991 just outside give no. Zero, empty and non-numeric text count as no.
TEST(IdScripts, ConstructionSubcontractors) {
  struct Case {
    std::string code, yes;
    bool no;
  } cases[] = {
      {"236110", "1", false}, {"237990", "1", false}, {"237000", "1", false}, {"236109", "0", true},
      {"237991", "0", true},  {"0", "0", true},       {"", "0", true},        {"abc", "0", true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.code);
    IdReturn r;
    r.setText("ID", "Line299", c.code);
    EXPECT_EQ(r.number("T2_3_49"), c.yes);
    EXPECT_EQ(r.flag("T2_3_50"), c.no);
  }
  // A "Yes" the user clicked stands, and "No" follows it.
  IdReturn r;
  // 541110 is outside the range, so the script alone would give no; the false T2_3_50 must come
  // from the entered yes.
  r.setText("ID", "Line299", "541110");
  r.setBool("ID", "T2_3_49", true);
  EXPECT_FALSE(r.flag("T2_3_50"));
}

// The assignments are compared in full and in order, so adding, removing or moving a read here
// changes the expected list.
TEST(IdScripts, SigningDatePrintAndAssignmentKinds) {
  IdReturn r;
  r.systemValues["JulianDate"] = "2014.120";
  r.systemValues["CompanyType"] = "1";
  r.setText("ID", "Line299", "236110");
  EXPECT_EQ(r.number("Line955"), "2014.12");
  EXPECT_EQ(r.number("PrintID"), "0");
  // PrintID was read just above, yet the list holds it once: a second read must not run the script
  // again.
  EXPECT_FALSE(r.flag("PrintID"));
  EXPECT_TRUE(r.flag("CCPC"));
  // These three reads are made for the assignments they record, and their values are dropped.
  // Line030 puts T2_1.FirstFiling ahead of itself, because its script reads that cell before
  // assigning its own.
  r.number("T2_3_49");
  r.number("Line030");
  r.text("sanCalc83");
  EXPECT_EQ(r.assignments,
            (std::vector<std::string>{"ID.Line955:AssignSS:SS1:NN2:DD3:", "ID.PrintID:AssignSS:SS1:NN2:NN3:",
                                      "ID.CCPC:AssignSS:SS1:NN2:BB3:", "ID.T2_3_49:AssignSS:SS1:NN2:DD3:",
                                      "T2_1.FirstFiling:AssignSS:SS1:NN2:BB3:", "ID.Line030:AssignSS:SS1:NN2:DD3:",
                                      "ID.sanCalc83:AssignSS:SS1:NN2:SS3:"}));
}

}  // namespace
}  // namespace ld::idtests
