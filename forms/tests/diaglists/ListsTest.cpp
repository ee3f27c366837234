// The records of each list: order, names, severities and texts, and the shape every record
// shares.
#include <algorithm>

#include "Lists.h"

namespace ld::diagtests4 {
namespace {

// The fields that differ from record to record. What the records have in common is checked
// separately in EveryRecordHasTheSharedShape.
struct Row {
  std::string id, severity, text;  // text: the English text (the title, where there is one)
};
// The order of rows matters, because they are compared with the answered records position by
// position.
struct ListRows {
  std::string op;
  std::vector<Row> rows;
};

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<ListRows>& expected() {
  // Holds 16 lists with 79 records. The condition tests leave out the two of Diags_S506_2 and so
  // count 77; adding or removing a record elsewhere means changing that number as well. Names are
  // compared with their case, as in s506Line506Diag. Gaps in the numbering belong to the lists:
  // S566 goes from 34 to 36, and S569 from 47 to 50.
  static const std::vector<ListRows> lists = {
    {"Diags_T661_2",
     {{"T661_2_62", "Error", "When SR&ED collaboration claimed, then the names of the collaborators must be identified"},
      {"T661_2_63", "Error", "SR&ED collaborators have been named but collaboration not claimed"},
      {"T661_2_68", "Error", "SR&ED technological advancement declared but no goals recorded"},
      {"T661_2_69", "Error", "Goals for SR&ED technological advancement recorded but technological advancement not claimed"},
      {"T661_2_70", "Error", "Fieldof Science and Technology (line 206) not quoted"}}},
    {"Diags_T661_3",
     {{"T661_3_64", "Error", "Responsibility not declared at section D"},
      {"T661_3_65", "Error", "Data is missing from line 260"}}},
    {"Diags_T661_6", {{"T661ProjectsDiagnostic", "Error", "Number of projects"}}},
    {"Diags_S506_2",
     {{"s506Line506Diag", "Error", "The adjusted cost base of any particular partnership interest cannot be less than \"0\"."},
      {"S506Diag2", "Error", "The adjusted cost base of any particular partnership interest cannot be less than \"0\"."}}},
    {"Diags_S508_2",
     {{"S508_2_36", "Information", "No warning or caution diagnostic conditions have been detected in your return."},
      {"S508_2_37", "Error", "The tax year is prior to harmonization."},
      {"S508_2_38", "Error", "Waiver of ORDTC claimed and no amount of waiver indicated or vice versa"},
      {"S508_2_39", "Error", "An amount of the ORDTC has been claimed in excess of the amount available to be claimed"},
      {"S508_2_40", "Error", "A carry back of ORDTC has been claimed in excess of the amount available to be carried back"},
      {"S508_2_41", "Caution", "No claim has been made but an ORDTC is available"}}},
    {"Diags_S524",
     {{"S524_55", "Error", "Schedule 524 has not been completed"},
      {"S524_56", "Error", "Schedule 524 has been completed"}}},
    {"Diags_S550",
     {{"S550_24", "Information", "No warning or caution diagnostic conditions have been detected in your return."},
      {"S550_25", "Error", "The tax year is prior to harmonization."},
      {"S550_26", "Error", "Previous year's salaries not quoted at line 300 of Schedule 550"},
      {"S550_27", "Error", "Partnership declared but not identified on Schedule 550"},
      {"S550_28", "Error", "The corporation has not indicated that it is carrying on business in Ontario"},
      {"S550_29", "Error", "The corporation has indicated that it is exempt from tax under Part III (Ontario): it is not eligible to claim the CETC."},
      {"S550_30", "Error", "No claim has been made for the CETC"}}},
    {"Diags_S552",
     {{"S552_31", "Information", "No warning or caution diagnostic conditions have been detected in your return."},
      {"S552_32", "Error", "The tax year is prior to harmonization."},
      {"S552_33", "Error", "Previous year's salaries not quoted at line 300 of Schedule 552"},
      {"S552_34", "Error", "Part 4 of Schedule 552 is incomplete"},
      {"S552_35", "Error", "No expenditure or repayment claimed on Schedule 552 for at least one apprentice"},
      {"S552_36", "Error", "Part 4 of Schedule 552 is incomplete: an expenditure or repayment claimed but no details of apprentice entered"},
      {"S552_37", "Error", "Part 4 of Schedule 552: Expenditures claimed but no days declared"},
      {"S552_38", "Error", "Partnership declared but not identified on Schedule 552"},
      {"S552_39", "Error", "The corporation has not indicated that it is carrying on business in Ontario"},
      {"S552_40", "Error", "The corporation has indicated that it is exempt from tax under Part III (Ontario): it is not eligible to claim the ATTC."},
      {"S552_41", "Error", "No claim has been made for the ATTC"}}},
    {"Diags_S562",
     {{"S562_48", "Information", "No warning or caution diagnostic conditions have been detected in your return."},
      {"S562_49", "Error", "The tax year is prior to harmonization."},
      {"S562_50", "Error", "Sound recording details incomplete"},
      {"S562_51", "Information", "Certificate of eligibility required for a claim on Schedule 562"},
      {"S562_52", "Error", "Partnership declared but not identified on Schedule 562"},
      {"S562_53", "Error", "The corporation has not indicated that it is eligible to make a claim for the OSRTC"},
      {"S562_54", "Error", "The corporation has indicated that it is exempt from tax under Part III (Ontario): it is not eligible to claim the OSRTC."},
      {"S562_55", "Error", "No claim has been made for the OSRTC"}}},
    {"Diags_S564",
     {{"S564_53", "Information", "No warning or caution diagnostic conditions have been detected in your return."},
      {"S564_54", "Error", "The tax year is prior to harmonization."},
      {"S564_55", "Error", "Book publishing details incomplete"},
      {"S564_56", "Information", "Certificate of eligibility required for a claim on Schedule 564"},
      {"S564_57", "Error", "Partnership declared but not identified on Schedule 564"},
      {"S564_58", "Error", "The corporation has not indicated that it is eligible to make a claim for the OBPTC"},
      {"S564_59", "Error", "No claim has been made for the OBPTC"}}},
    {"Diags_S566",
     {{"S566_30", "Error", "The tax year is prior to harmonization."},
      {"S566_31", "Error", "The corporation has not indicated that it is carrying on business in Ontario"},
      {"S566_32", "Error", "The corporation has indicated that it is exempt from tax under Part III (Ontario): it is not eligible to claim the OITC."},
      {"S566_33", "Error", "The corporation has not indicated that it conducted SR&ED in Ontario"},
      {"S566_34", "Error", "The corporation has not indicated the total taxable income of its associated corporations"},
      {"S566_36", "Caution", "No claim has been made for the OITC"}}},
    {"Diags_S566_3",
     {{"S566_3_16", "Caution", "Allocation of expenditure limit incomplete"}}},
    {"Diags_S568",
     {{"S568_28", "Information", "No warning or caution diagnostic conditions have been detected in your return."},
      {"S568_29", "Error", "The tax year is prior to harmonization."},
      {"S568_30", "Error", "The corporation has not indicated that it is carrying on business in Ontario"},
      {"S568_31", "Error", "The corporation has indicated that it is exempt from tax under Part III (Ontario): it is not eligible to claim the OBRITC."},
      {"S568_32", "Error", "Association indicated but no allocation of the expense limit made to the company."},
      {"S568_33", "Error", "Association indicated but no allocation to the associates claimed."},
      {"S568_34", "Error", "Association indicated but part 3 of Schedule 568 is incomplete"}}},
    {"Diags_S569",
     {{"S569_40", "Information", "No warning or caution diagnostic conditions have been detected in your return."},
      {"S569_42", "Error", "The tax year is prior to harmonization."},
      {"S569_44", "Error", "Contract identification data is missing"},
      {"S569_45", "Error", "The contract date is before August 10th, 2007, but no entry has been made at lines 125 or 130"},
      {"S569_46", "Error", "Partnership data not provided"},
      {"S569_47", "Error", "Ineligible for claim an OBRITC contract"},
      {"S569_50", "Caution", "Eligible Research Institute (ERI) code possibly invalid"}}},
    {"Diags_S548",
     {{"S548_31", "Information", "No warning or caution diagnostic conditions have been detected in your return."},
      {"S548_32", "Error", "The tax year is prior to harmonization."},
      {"S548_33", "Error", "The code entered for role of certifier is other than 1, 2 or 3."},
      {"S548_34", "Error", "Schedule 548 certification information is incomplete"},
      {"S548_35", "Caution", "Street number not supplied at line 210"}}},
    {"Diags_S548_2",
     {{"S548_2_63", "Error", "Invalid code for mailing address usage entered"},
      {"S548_2_64", "Error", "Invalid language of preference"}}},
  };
  return lists;
}

TEST(SredOntarioLists, RecordsInListOrder) {
  // Compares the number of lists, so one added to this table or to allLists() alone is noticed.
  // The operation names themselves are not matched against each other here.
  ASSERT_EQ(expected().size(), allLists().size());
  for (auto& list : expected()) {
    auto got = diagnosticsList(list.op);
    // A wrong length ends the whole test, because the loop reads both vectors at the same index.
    // Lists further down are then not compared until this one is put right.
    ASSERT_EQ(got.size(), list.rows.size()) << list.op;
    for (size_t i = 0; i < got.size(); ++i) {
      const Row& want = list.rows[i];
      EXPECT_EQ(got[i].Identifier, want.id) << list.op << " #" << i;
      // The severity has effects outside this list. In the condition tests S508_2_36 is
      // Information and comes last among the failed records, although it is first here, and it is
      // not counted as an error.
      EXPECT_EQ(got[i].Severity, want.severity) << want.id;
      // Compares the description and not the title, since the two records of Diags_S506_2 have no
      // title. For the other lists the shape test below ties the title to the description, so the
      // title is covered too.
      EXPECT_EQ(got[i].Desc, want.text) << want.id;
      // The script name is derived from the identifier, so renaming a record also renames the
      // selector of its condition.
      EXPECT_EQ(got[i].Script, want.id + "_DiagScript:") << want.id;
    }
  }
}

// Form and page are the registering page's name (schedule 506 files its records under the
// form); every record has one target, which leads nowhere but on pages T661_6 and S506.
TEST(SredOntarioLists, EveryRecordHasTheSharedShape) {
  auto cls = diagnosticsClass();
  // Checked once before the loops, which call through cls for every record.
  ASSERT_TRUE(cls);
  for (auto& l : allLists()) {
    // Copied into a std::string so that the comparisons below compare text; with the const char*
    // from the table, == would compare addresses.
    std::string page = l.page;
    for (auto& d : diagnosticsList(l.op)) {
      EXPECT_EQ(d.Page, page) << d.Identifier;
      // Only the records on S506_2 have a form that differs from their page, with S506 as form and
      // S506_2 as page.
      EXPECT_EQ(d.Form, page == "S506_2" ? "S506" : page) << d.Identifier;
      EXPECT_EQ(d.Category, "General") << d.Identifier;
      // Only asks whether the class has the condition. Running it on cell values is left to the
      // condition tests.
      EXPECT_TRUE(cls->respondsTo(d.Script)) << d.Identifier;
      EXPECT_FALSE(d.FDesc.empty()) << d.Identifier;
      if (page == "S506_2") {
        EXPECT_EQ(d.Title, "") << d.Identifier;
        EXPECT_EQ(d.FTitle, "") << d.Identifier;
        // The French description on this page must equal the English one, so a translation of
        // either record would need a change here.
        EXPECT_EQ(d.FDesc, d.Desc) << d.Identifier;
      } else {
        // On the other pages a record has one text per language, used as both title and
        // description. Taken with the comparison of Desc in the first test, this fixes the English
        // title; the French text is only required to be present and the same in both fields.
        EXPECT_EQ(d.Title, d.Desc) << d.Identifier;
        EXPECT_EQ(d.FTitle, d.FDesc) << d.Identifier;
      }
      // Guards the access to the first target on the next line.
      ASSERT_EQ(d.targets.size(), 1u) << d.Identifier;
      auto& t = d.targets[0];
      // Both languages need a suggested action, even where the target has no link to follow.
      EXPECT_FALSE(t.SuggestedAction.empty()) << d.Identifier;
      EXPECT_FALSE(t.FSuggestedAction.empty()) << d.Identifier;
      // The three records on these two pages do have links, and TargetsThatLeadSomewhere checks
      // them one by one.
      if (page != "T661_6" && page != "S506_2") {
        EXPECT_EQ(t.PageLink, "") << d.Identifier;
        EXPECT_EQ(t.ElementLink, "") << d.Identifier;
      }
    }
  }
}

TEST(SredOntarioLists, TargetsThatLeadSomewhere) {
  struct Case {
    // Here page and cell are where the target leads, not where the list is registered. The record
    // of Diags_T661_6 leads to page T661, and S506Diag2 leads to S506_3 although its list belongs
    // to S506_2. In all three cases the French action repeats the English one.
    std::string op, id, page, cell, action, frAction;
  } cases[] = {
      {"Diags_T661_6", "T661ProjectsDiagnostic", "T661", "S32Line050",
       "Number of projects on T661 Page 1 should be equal to number of rows in Project cost detail Part 7, page 6.",
       "Number of projects on T661 Page 1 should be equal to number of rows in Project cost detail Part 7, page 6."},
      {"Diags_S506_2", "s506Line506Diag", "S506_2", "S506Line160",
       "The adjusted cost base of any particular partnership interest cannot be less than \"0\".",
       "The adjusted cost base of any particular partnership interest cannot be less than \"0\"."},
      {"Diags_S506_2", "S506Diag2", "S506_3", "S506Line260",
       "The adjusted cost base of any particular partnership interest cannot be less than \"0\".",
       "The adjusted cost base of any particular partnership interest cannot be less than \"0\"."},
  };
  for (auto& c : cases) {
    // Kept in a variable because the iterator found below points into it.
    auto list = diagnosticsList(c.op);
    auto it = std::find_if(list.begin(), list.end(), [&](auto& d) { return d.Identifier == c.id; });
    // Stops before the iterator is used, since end() must not be dereferenced when the record is
    // missing.
    ASSERT_NE(it, list.end()) << c.id;
    ASSERT_EQ(it->targets.size(), 1u);
    // Page and cell are compared as two fields, so a link with the right cell on the wrong page
    // fails. For S506Diag2 this matters: its condition reads S506Line260 on S506_3, and the same
    // cell on S506_2 has no effect.
    EXPECT_EQ(it->targets[0].PageLink, c.page) << c.id;
    EXPECT_EQ(it->targets[0].ElementLink, c.cell) << c.id;
    EXPECT_EQ(it->targets[0].SuggestedAction, c.action) << c.id;
    EXPECT_EQ(it->targets[0].FSuggestedAction, c.frAction) << c.id;
  }
}

// The narrative answer pages and the Ontario annual return register lists without records.
TEST(SredOntarioLists, EmptyListsAnswerNoRecords) {
  // These seven operations are left out of allLists(), so the tests that loop over it do not touch
  // them.
  for (const char* op : {"Diags_T661_240", "Diags_T661_242", "Diags_T661_244", "Diags_T661_250",
                         "Diags_T661_252", "Diags_S546", "Diags_S546_2"}) {
    // Asked first so that an operation the class does not know is told apart from one that is
    // known and answers an empty list.
    ASSERT_TRUE(diagnosticsClass()->respondsTo(op)) << op;
    EXPECT_TRUE(diagnosticsList(op).empty()) << op;
  }
}

// Texts as they stand: quotes, guillemets and double spaces between sentences.
TEST(SredOntarioLists, TextsKeepTheirQuotesAndSpacing) {
  auto s569 = diagnosticsList("Diags_S569");
  // Makes the fixed indexes below valid. They follow the list's order: index 5 is S569_47 and
  // index 6 is S569_50, because the numbering has gaps.
  ASSERT_EQ(s569.size(), 7u);
  // The expected text has two spaces between its sentences and quotes around Yes. Using at(0)
  // throws if the record has no target, where [0] would be undefined.
  EXPECT_EQ(s569[5].targets.at(0).SuggestedAction,
            "All the conditions identified on page 2 of Schedule 569 must be claimed \"Yes\" in order to be eligible "
            "for the claim.  Review and correct or remove the schedule from your return.");
  EXPECT_EQ(s569[6].FTitle, "Le code \"ERI\" (Institut de recherche admissible) possiblement invalide");
  auto t661 = diagnosticsList("Diags_T661_2");
  ASSERT_EQ(t661.size(), 5u);
  // The last record of the list, T661_2_70. The comparison is byte for byte, so the accents and
  // guillemets must have the same encoding in this source as in the list.
  EXPECT_EQ(t661[4].targets.at(0).FSuggestedAction,
            "Un valeur est exigé à la ligne 206 de la page de renseignements sur vos projets.  Déterminez le code "
            "dans le guide RS&DE et l'inscrivez à la page, « Info du projet ».");
  auto s508 = diagnosticsList("Diags_S508_2");
  ASSERT_EQ(s508.size(), 6u);
  // Record 0 is S508_2_36. Unlike the two actions above, this text has a single space between its
  // sentences, so spacing cannot be made uniform across the lists without failing here.
  EXPECT_EQ(s508[0].targets.at(0).FSuggestedAction,
            "Corvane n'a décelé aucune des conditions normalement recherchées. Il faut toutefois consulter tous les "
            "autres diagnostics, le cas échéant, et vous assurer que la déclaration est complète et exacte avant de "
            "l'imprimer et de la soumettre.");
}

}  // namespace
}  // namespace ld::diagtests4
