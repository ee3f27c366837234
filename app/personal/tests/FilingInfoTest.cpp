/*
 * Checks the values, texts, page addresses and box packing behind the two filing dialogs, without
 * opening a window. The Efile and NetFile kinds get the same input where their handling differs,
 * so that the difference shows side by side. The filing hosts are set by a static call and so
 * belong to the class, not to one model.
 */
#include <gtest/gtest.h>

#include "app/dialogs/DialogTexts.h"
#include "app/personal/FilingInfoModel.h"
#include "app/personal/PersonalTexts.h"

namespace ld {
namespace {

TEST(FilingInfo, EfilePadsMonthAndDay) {
  // Efile puts a single zero in front of a short value: "3" becomes "03", "12" stays, and an empty
  // text becomes "0", not "00". NetFile leaves the value as given.
  const std::pair<const char*, const char*> cases[] = {{"3", "03"}, {"7", "07"}, {"12", "12"}, {"", "0"}};
  for (auto [in, out] : cases) {
    FilingInfoModel efile(FilingInfoKind::Efile);
    efile.setValues("046454286", "1965", in, in, "/tmp/a.tax", false, false);
    EXPECT_EQ(efile.values().mob, out) << in;
    EXPECT_EQ(efile.values().dob, out) << in;
    FilingInfoModel net(FilingInfoKind::NetFile);
    net.setValues("046454286", "1965", in, in, "/tmp/a.tax", false, false);
    EXPECT_EQ(net.values().mob, in);
  }
}

TEST(FilingInfo, QuebecTexts) {
  registerPersonalTexts();
  FilingInfoModel net(FilingInfoKind::NetFile);
  net.setValues("", "", "", "", "", false, true);
  EXPECT_EQ(net.text("pageTwoTxt"), "");
  EXPECT_EQ(net.text("connectToCRATxt"), "Connect to Revenu Québec");
  EXPECT_EQ(net.text("pageTitle"), "");  // the NETFILE dialog has no title text
  net.setValues("", "", "", "", "", false, false);
  EXPECT_NE(net.text("pageTwoTxt"), "");
  EXPECT_EQ(net.languageKeys().size(), 16u);
  EXPECT_EQ(FilingInfoModel(FilingInfoKind::Efile).languageKeys().size(), 14u);
}

TEST(FilingInfo, FilingPages) {
  FilingInfoModel::setFilingHosts("https://cra.example", "https://rq.example");
  EXPECT_EQ(FilingInfoModel::filingPageUrl(false, true), "https://cra.example/l-rdy-eng.html");
  EXPECT_EQ(FilingInfoModel::filingPageUrl(false, false), "https://cra.example/l-rdy-fra.html");
  EXPECT_EQ(FilingInfoModel::filingPageUrl(true, true), "https://rq.example/en/sepf/services/sgp_impotnet_prep/default.aspx");
  EXPECT_EQ(FilingInfoModel::filingPageUrl(true, false), "https://rq.example/fr/sepf/services/sgp_impotnet_prep/default.aspx");
}

TEST(FilingInfo, HiddenBoxesCloseUpAndTheTopStays) {
  // Boxes 40, 60 (hidden), 30, 50; the window was 300 high at y 100 (top at 400).
  auto p = packFilingInfo({{40, false}, {60, true}, {30, false}, {50, false}}, {7, 272}, {100, 300});
  // The hidden 60 takes no room and no gap: 40 + 30 + 50 and two gaps of 8 make 136. The window is
  // then 150 high, and with its top held at 400 its y moves from 100 to 250.
  EXPECT_EQ(p.stack.height, 40 + 30 + 50 + 2 * 8);
  EXPECT_EQ(p.window.height, p.stack.height + 14);
  EXPECT_EQ(p.window.y + p.window.height, 400);
  // Here the content needs 400 + 14 = 414, more than the 120 the window had, so the top moves up
  // instead of y moving down.
  auto grown = packFilingInfo({{400, false}}, {7, 100}, {100, 120});
  EXPECT_EQ(grown.window.y, 100);  // growing keeps the origin
  EXPECT_EQ(grown.window.height, 414);
}

}  // namespace
}  // namespace ld
