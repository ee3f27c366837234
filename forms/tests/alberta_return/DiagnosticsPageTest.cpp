// The Alberta diagnostics page: each box's condition over the cells of the Alberta pages, the
// federal return and the system values, on either side of its bound.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/tests/alberta_return/AlbertaReturn.h"

namespace ld::albertareturn {
namespace {

// The value stays text until the test places it: a system value is stored as it stands, ASIC and
// Mail2 go in as texts, and the rest is parsed as a decimal, yes/no cells included.
struct Given {
  const char* cell;  // Page.Cell, or $Name for a system value
  const char* value;
};

// The given cells are applied in order on top of the common start, so a row may replace one of its
// values, as the ASIC and $FYEnd rows do. An empty list tests the box on the start alone. The
// expected value is a number because some boxes count: AT1_D_18 with two cells at 1 expects 2.
struct BoxCase {
  const char* box;
  std::vector<Given> given;
  const char* expected;  // the box's value read as a number
};

// Every case starts from a return with the federal page 1 and a valid SIC code, so that the
// boxes not under test stay clear.
const BoxCase kBoxes[] = {
    {"AT1_D_2", {{"AT100.AT1Exempt", "1"}}, "1"},
    {"AT1_D_3", {{"AT1_1.ASIC", ""}}, "1"},
    {"AT1_D_3", {{"AT1_1.ASIC", "123"}}, "1"},
    {"AT1_D_3", {{"AT1_1.ASIC", "12345"}}, "1"},
    {"AT1_D_3", {{"AT1_1.ASIC", "1234"}}, "0"},
    {"AT1_D_4", {{"AT2.AT1Line031", "0"}}, "1"},
    {"AT1_D_4", {{"AT2.AT1Line031", "0"}, {"AT2_2.AT2AreaAUse", "2"}}, "0"},
    {"AT1_D_4", {{"AT2.AT1Line031", "500"}}, "0"},
    {"AT1_D_5", {{"AT2_2.ASBDAggregate", "200000"}}, "0"},
    {"AT1_D_5", {{"AT2_2.ASBDAggregate", "199999.99"}}, "1"},
    {"AT1_D_5", {}, "0"},
    {"AT1_D_6", {{"AT2_2.AT2AreaAUse", "3"}, {"AT2_2.ASBDSelf", "0"}}, "1"},
    {"AT1_D_6", {{"AT2_2.AT2AreaAUse", "3"}, {"AT2_2.ASBDSelf", "50000"}}, "0"},
    {"AT1_D_7", {{"AT4_2.CRSAggregate", "2000000"}, {"AT4_2.AllocatedCRS", "1500000"}}, "1"},
    {"AT1_D_8", {{"AT271.AT2Types", "1"}}, "0"},
    {"AT1_D_8", {{"AT271.AT2Types", "2"}}, "1"},
    {"UnprintableAT1", {{"AT271_2.AT1Trust", "1"}}, "1"},
    {"AT1_D_10", {{"T2_1.Federal", "0"}}, "1"},
    {"AT1_D_11", {{"$FYEnd", "2014.365"}}, "0"},
    {"AT1_D_11", {{"$FYEnd", "2015.001"}}, "1"},
    {"AT1_D_12", {{"$FYEnd", "2010.001"}}, "0"},
    {"AT1_D_12", {{"$FYEnd", "2009.365"}}, "1"},
    {"AT1_D_12", {{"$FYEnd", "0"}}, "0"},  // no fiscal year end yet
    {"AT1_D_13", {{"AT2_2.AT2AreaAUse", "1"}}, "1"},
    {"AT1_D_14", {{"AT201.AlbertaNBFTC", "0"}}, "1"},
    {"AT1_D_14", {{"AT201.AlbertaNBFTC", "300"}}, "0"},
    {"AT1_D_15", {{"AT112_2.AT12Line104", "-20"}}, "1"},
    {"AT1_D_16", {{"AT1_2.Line65A", "1"}, {"AT271.AT2Types", "0"}}, "1"},
    {"AT1_D_16", {{"AT1_2.Line65A", "1"}}, "0"},
    {"AT1_D_17", {{"AT1_2.Line91A", "1"}}, "1"},
    {"AT1_D_18", {{"AT5.AT5_13", "1"}, {"AT5.AT5_46", "1"}}, "2"},
    {"AT1_D_19", {{"ID.Mail2", "PO Box 7"}}, "0"},
    {"NoMandP", {{"AT100.AT261", "0"}, {"$FYStart", "2013.001"}}, "0"},
    {"AT1_D_21", {{"AT20.ABCharities", "1"}, {"AT112_1.AT12Line054", "0"}}, "1"},
    {"AT1_D_21", {{"AT20.ABGifts", "1"}, {"AT112_1.AT12Line054", "10"}}, "0"},
    {"AT1_D_22", {{"AT112_1.AT12Line024", "100"}}, "1"},
    {"AT1_D_24", {{"$bEFileNegatives", "1"}}, "1"},
    {"AT1_D_25", {{"AT13.ABCCAError", "2"}}, "2"},
    {"AT1_D_26", {{"AT18_2.AT18_2_22", "1"}, {"AT18_2.AT18_2_132", "1"}}, "2"},
    {"AT1_D_27", {{"AT13.BadABCCA", "1"}}, "1"},
    {"AT1_D_28", {{"AT293.ABS10Mandatories", "1"}}, "1"},
    {"AT1_D_29", {{"AT4.AT6Line004", "10"}, {"$FYStart", "2006.365"}}, "0"},
    {"AT1_D_29", {{"AT4.AT6Line004", "10"}, {"$FYStart", "2007.001"}}, "1"},
    {"AT1_D_29", {{"$FYStart", "2013.001"}}, "0"},
    {"AT1_D_30", {{"AT1_1.Line041A", "2"}}, "1"},
    {"AT1_D_31", {{"AT190.AT190Line040", "0"}, {"AT190.PrintAT190", "1"}}, "1"},
    {"AT1_D_31", {{"AT190.AT190Line040", "3"}, {"AT190.PrintAT190", "1"}}, "0"},
    {"AT1_D_32", {{"AT190_3.AT190Line250", "5000"}, {"AT190_3.AT190Line240", "0"}}, "1"},
    {"AT1_D_33", {{"AT190.AT190Line040", "4"}}, "0"},
    {"AT1_D_33", {{"AT190.AT190Line040", "5"}}, "1"},
    {"AT1_D_33", {{"AT190.AT190Line040", "-1"}}, "1"},
};

// Builds a new return for each row, so that a cell set for one box cannot reach the next.
TEST(AlbertaDiagnosticsPage, Conditions) {
  for (const BoxCase& c : kBoxes) {
    // Several rows share a box name, so the trace adds the cells, for example "AT1_D_4:
    // AT2.AT1Line031=500".
    std::string trace = std::string(c.box) + ":";
    for (auto& g : c.given) trace += std::string(" ") + g.cell + "=" + g.value;
    SCOPED_TRACE(trace);
    AlbertaReturn r;
    // Only the diagnostics page is added; the cells its boxes look at are supplied directly.
    r.addPage("AT1_D");
    r.values["YOR"] = "2013";
    // FYStart is left out of the common start; a row whose box depends on it, such as those of
    // AT1_D_29, brings its own.
    r.values["FYEnd"] = "2013.365";
    r.amount("T2_1", "Federal", "1");
    r.text("AT1_1", "ASIC", "5411");
    r.text("ID", "Mail2", "");
    for (auto& g : c.given) {
      std::string cell(g.cell);
      // The dollar sign is dropped for the key, so "$FYEnd" overwrites the FYEnd set above.
      if (cell[0] == '$') {
        r.values[cell.substr(1)] = g.value;
        continue;
      }
      // Splits at the first dot: "AT2_2.ASBDSelf" gives page AT2_2 and cell ASBDSelf. Every row
      // needs that dot, since without one both parts would be the whole text.
      const std::string page = cell.substr(0, cell.find('.')), name = cell.substr(cell.find('.') + 1);
      // These two hold text that must not pass through the decimal parser: a blank or a
      // three-digit code is itself the case under test, and "PO Box 7" is no number.
      if (name == "ASIC" || name == "Mail2") r.text(page, name, g.value);
      else r.amount(page, name, g.value);
    }
    EXPECT_EQ(r.at("AT1_D", c.box), c.expected);
  }
}

// In a fresh return with the federal return the only box set is the mailing-address caution;
// the two input boxes start clear and keep the user's tick.
TEST(AlbertaDiagnosticsPage, FreshReturnAndInputBoxes) {
  AlbertaReturn r;
  r.addPage("AT1_D");
  r.values["YOR"] = "2013";
  r.values["FYStart"] = "2013.001";
  r.values["FYEnd"] = "2013.365";
  r.amount("T2_1", "Federal", "1");
  r.text("AT1_1", "ASIC", "5411");
  // Gathers the names of the set boxes, so that one failure shows all the unexpected ones
  // together.
  std::vector<std::string> set;
  // All 33 boxes of the page are listed, the two input boxes included; UnprintableAT1 and NoMandP
  // stand where the numbers 9 and 20 are skipped.
  for (const char* box : {"AT1_D_2",  "AT1_D_3",  "AT1_D_4",  "AT1_D_5",  "AT1_D_6",  "AT1_D_7",  "AT1_D_8",
                          "UnprintableAT1", "AT1_D_10", "AT1_D_11", "AT1_D_12", "AT1_D_13", "AT1_D_14", "AT1_D_15",
                          "AT1_D_16", "AT1_D_17", "AT1_D_18", "AT1_D_19", "NoMandP",  "AT1_D_21", "AT1_D_22",
                          "AT1_D_23", "AT1_D_24", "AT1_D_25", "AT1_D_26", "AT1_D_27", "AT1_D_28", "AT1_D_29",
                          "AT1_D_30", "AT1_D_31", "AT1_D_32", "AT1_D_33", "AT1_D_34"})
    if (r.at("AT1_D", box) != "0") set.push_back(box);
  // No Mail2 text is given in this return, which is what leaves the caution on.
  EXPECT_EQ(set, std::vector<std::string>{"AT1_D_19"});
  // Ticked only after the list has been read, so it cannot appear among the boxes set by default.
  r.enter("AT1_D", "AT1_D_23", TaxValue::initBool(true));
  EXPECT_TRUE(r.on("AT1_D", "AT1_D_23"));
}

}  // namespace
}  // namespace ld::albertareturn
