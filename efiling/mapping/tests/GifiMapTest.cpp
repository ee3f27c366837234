// The filing map's GIFI statements and schedule 141 as the year's map class builds them: their
// counts, the nodes that differ from the common shape of a GIFI amount, and every amount's
// line code in its name.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "efiling/mapping/tests/YearMapFixture.h"

namespace ld {
namespace {

class GifiMapTest : public maptests::YearMapFixture {
protected:
  const XElement* top(const std::string& name) const { return findNames({name}); }
  // Every element below a node with its parent group's name.
  void elements(const XElement& node, const std::function<void(const XElement&, const XElement&)>& f) const {
    for (const auto& c : node.xmlElements()) {
      if (!c->isCell()) elements(*c, f);
      else f(node, *c);
    }
  }
};

TEST_F(GifiMapTest, StatementsAndChecklistCounts) {
  // Groups, loop rows, elements, elements giving no record, scripts.
  expectTopGroups({{"G100", 15, 0, 338, 0, 346},
                   {"G125", 8, 0, 389, 0, 392},
                   {"G140", 1, 0, 10, 0, 11},
                   {"S141", 1, 0, 29, 2, 30}});
  // Every script property names an operation of the class.
  expectScriptsResolve({"G100", "G125", "G140", "S141"});
}

TEST_F(GifiMapTest, UncommonNodesCarryOwnProperties) {
  struct Node {
    const char* path;
    PropertyDict props;
  };
  const std::vector<Node> nodes{
      {"G100", {{"Jurisdiction", "Federal"}, {"PreScript", "CIFG100_PreScript:"}}},
      {"G100/G2008", {{"PreScript", "G100G2008_PreScript:"}}},
      {"G100/G2178/Depreciation_Intangible", {{"Jurisdiction", "Federal"}}},
      {"G100/G2008/Depreciaton_Tangible", {}},
      {"G100/G100E", {{"Length", "0"}, {"LineNumber", "100"}, {"LineType", "Integral"}, {"SegmentType", "FormSegment"}}},
      {"G100/GifiNotes",
       {{"ProcessScript", "G100GifiNotes_ProcessScript:"}, {"Length", "78"}, {"LineNumber", "0001"},
        {"LineType", "GIFINotes"}, {"SegmentType", "FieldSegment"}, {"Sequenced", "True"}}},
      {"G125",
       {{"Jurisdiction", "Federal"}, {"PreScript", "CIFG125_PreScript:"}, {"PostScript", "CIFG125_PostScript:"}}},
      {"G125/G125Seq",
       {{"ProcessScript", "G1Two5G125Seq_ProcessScript:"}, {"Length", "2"}, {"LineNumber", "0003"},
        {"LineType", "Text"}, {"SegmentType", "FieldSegment"}}},
      {"G125/G125_OperatingName",
       {{"ProcessScript", "G1Two5G125_OperatingName_ProcessScript:"}, {"Length", "175"}, {"LineNumber", "0001"},
        {"LineType", "Text"}, {"SegmentType", "FieldSegment"}}},
      {"G125/OperatingExpenses/No_Farming", {{"PreScript", "OperatingExpensesNo_Farming_PreScript:"}}},
      {"G125/OperatingExpenses/No_Farming/G8299_EDI_8299",
       {{"ProcessScript", "No_FarmingG8299_EDI_8299_ProcessScript:"}, {"Length", "0"}, {"LineNumber", "8299"},
        {"LineType", "Integral"}, {"SegmentType", "FieldSegment"}, {"MandatoryItem", "True"}}},
      {"G125/OperatingExpenses_Farming/Report_Farming",
       {{"PreScript", "OperatingExpenses_FarmingReport_Farming_PreScript:"}}},
      {"G140/G140Head", {{"PreScript", "G140G140Head_PreScript:"}}},
      {"G140/G140Head/G140E",
       {{"Length", "0"}, {"LineNumber", "140"}, {"LineType", "Integral"}, {"SegmentType", "FormSegment"}}},
      {"S141/S141", {}},
      {"S141/S141/S141_2",
       {{"ProcessScript", "S141S141_2_ProcessScript:"}, {"Length", "80"}, {"LineNumber", "T3"},
        {"LineType", "Text"}, {"SegmentType", "FieldSegment"}}},
      {"S141/S141/S141Line250",
       {{"ProcessScript", "S141S141Line250_ProcessScript:"}, {"Length", "0"}, {"LineNumber", "250"},
        {"LineType", "Integral"}, {"SegmentType", "FieldSegment"}, {"AllowNegatives", "True"}}},
  };
  for (const Node& n : nodes) {
    const XElement* node = find(n.path);
    ASSERT_TRUE(node) << n.path;
    EXPECT_EQ(properties(*node), n.props) << n.path;
  }

  // The mandatory flags of these statements, by element.
  std::map<std::string, std::string> mandatory;
  for (const char* name : {"G100", "G125", "G140", "S141"})
    elements(*top(name), [&](const XElement&, const XElement& e) {
      const PropertyDict p = properties(e);
      if (p.count("MandatoryItem")) mandatory[e.name()] = p.at("MandatoryItem");
    });
  EXPECT_EQ(mandatory, (std::map<std::string, std::string>{
                           {"G100_EDI_2599", "True"},   {"G100_EDI_3499", "True"},   {"G100_EDI_3640", "False"},
                           {"G100_EDI_3849", "True"},   {"G3620_EDI_G3620", "True"}, {"G8299_EDI_8299", "True"},
                           {"G9367_EDI_9367", "False"}, {"G9367_EDI_9368", "True"}, {"G9898_EDI_9898", "True"},  {"G9659_EDI_9659", "True"},
                           {"G9898_EDI_9899", "False"}, {"G9998_EDI_G7000", "False"}, {"G9998_EDI_G7002", "False"},
                           {"G9998_EDI_G7004", "False"}, {"G9998_EDI_G7006", "False"}, {"G9998_EDI_G7008", "False"},
                           {"G9998_EDI_G7010", "False"}, {"G9998_EDI_G7020", "False"}, {"G140_EDI_G9999", "True"}}));
}

// Every GIFI amount is a signed whole number whose four-digit line code is the code in its name;
// the balance sheet's groups are written in the order of their codes.
TEST_F(GifiMapTest, EveryAmountFilesTheCodeOfItsName) {
  const std::set<std::string> others{"G100E", "G125E", "GifiNotes", "G125Seq", "G125_OperatingName",
                                     "G125_Description", "G8299_EDI_8299", "G9367_EDI_9368", "G125_9970",
                                     "G140E"};
  int amounts = 0;
  for (const char* name : {"G100", "G125", "G140"})
    elements(*top(name), [&](const XElement& parent, const XElement& e) {
      if (others.count(e.name())) return;
      ++amounts;
      const PropertyDict p = properties(e);
      ASSERT_EQ(p.count("LineNumber"), 1u) << e.name();
      const std::string& code = p.at("LineNumber");
      EXPECT_EQ(code.size(), 4u) << e.name();
      EXPECT_NE(e.name().find(code), std::string::npos) << e.name();
      EXPECT_EQ(p.at("LineType"), "Integral") << e.name();
      EXPECT_EQ(p.at("AllowNegatives"), "True") << e.name();
      EXPECT_EQ(p.at("ProcessScript"), mapScriptSelector(parent.name(), e.name(), "ProcessScript")) << e.name();
    });
  EXPECT_EQ(amounts, 718 + 9);  // the statements' amounts and the extraordinary items' nine
  // 3263 stands after the total of the long-term liabilities.
  const XElement* longTerm = find("G100/LongtermLiabilities");
  ASSERT_TRUE(longTerm);
  EXPECT_EQ(longTerm->xmlElements().back()->name(), "G3450_G3263");
}

}  // namespace
}  // namespace ld
