// The split search and the dialog's actions on two hand-made returns whose combined tax is a
// known function of the elected split.
#include <cmath>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "app/slips/PensionOptimization.h"
#include "app/slips/tests/TestApp.h"

namespace ld {
namespace {

using slipstest::app;

// Declared ahead because each FakeReturn refers to its Couple while Couple holds two of them by
// value. The methods that read the couple are therefore defined after both types.
struct Couple;

class FakeReturn : public PensionReturn {
public:
  FakeReturn(Couple& c, bool sharing) : couple(c), sharing(sharing) {}
  Couple& couple;
  bool sharing;
  std::string province = "10";
  std::map<std::string, TaxValuePtr> cells;  // "page/cell"

  // A cell that is missing or nil reads as 0, so a new return starts with no split.
  double cell(const std::string& name) {
    auto it = cells.find("PSplit/" + name);
    return it == cells.end() || it->second->isNil() ? 0 : it->second->doubleValue().toDouble();
  }
  bool tpSharingPension() override { return sharing; }
  double electedSplit() override { return cell("PSplit_10"); }
  std::optional<double> qElectedSplit() override {
    // Answers nothing until PSplit_12 has been written once, which lets a test tell an unset
    // Quebec split from a split of 0.
    if (!cells.count("PSplit/PSplit_12")) return std::nullopt;
    return cell("PSplit_12");
  }
  double trMaximumSplit() override;
  double totalPayable() override;
  double qTotalPayable() override;
  // The split moves income between the spouses: with 1500 elected the sharer has 48500 and the
  // other 21500, still 70000 together.
  double netIncome() override { return sharing ? 50000 - electedSplit() : 20000 + electedSplit(); }
  double qNetIncome() override { return netIncome(); }
  std::string provinceCode() override { return province; }
  std::string firstName() override { return sharing ? "Ann" : "Bob"; }
  TaxValuePtr value(const std::string& page, int, const std::string& c) override {
    auto it = cells.find(page + "/" + c);
    return it == cells.end() ? TaxValue::initNil() : it->second;
  }
  void setValue(const std::string& page, int, const std::string& c, const TaxValuePtr& v) override {
    cells[page + "/" + c] = v;
    // Tracks the federal cell only; amounts written to PSplit_12 do not count.
    if (c == "PSplit_10") highest = std::max(highest, v->doubleValue().toDouble());
  }
  double highest = 0;  // the largest split written
};

// The sharing spouse carries the whole total; the other pays a flat 1000.
struct Couple {
  double max = 10000;
  std::function<double(double split)> total = [](double) { return 5000.0; };
  // Both returns keep a reference to this Couple, and the hooks capture this, so a Couple must
  // stay in place and outlive the models built on it.
  FakeReturn other{*this, false};
  FakeReturn sharer{*this, true};
  int recomputes = 0, announces = 0;
  std::vector<double> written;

  PensionHooks hooks() {
    PensionHooks h;
    // Only counts the calls: the payable amounts are computed from the cells on each read, so
    // nothing needs recomputing.
    h.recompute = [this](PensionReturn& tp) {
      EXPECT_EQ(&tp, &sharer);
      ++recomputes;
    };
    h.announce = [this](PensionReturn&, const std::string& page, const std::string&, int instance) {
      EXPECT_EQ(page, "PSplit");
      EXPECT_EQ(instance, 0);
      ++announces;
    };
    return h;
  }
};

double FakeReturn::trMaximumSplit() { return sharing ? couple.max : 0; }
// Taking off the other spouse's flat 1000 makes the two payables add up to exactly total(split).
double FakeReturn::totalPayable() { return sharing ? couple.total(electedSplit()) - 1000 : 1000; }
double FakeReturn::qTotalPayable() { return sharing ? couple.total(cell("PSplit_12")) - 1000 : 1000; }

TEST(PensionSearch, RefinesTheBestAmountInThreePasses) {
  Couple c;
  // A V-shaped total with its lowest point at 3456.78. At split 0 it is 1000 + 3456.78 * 0.2 =
  // 1691.356, shown as 1691.36 before the search.
  c.total = [](double s) { return 1000 + std::abs(s - 3456.78) * 0.2; };
  // Passes: 0..10000 by 100 (best 3500), 3400..3600 by 20 (best 3460), 3440..3480 by 4
  // (best 3456); the next step would be 0.8: done.
  PensionOptimizationModel m(c.other, c.sharer, c.hooks());  // the sharing one is found
  EXPECT_EQ(&m.tpDocument(), &c.sharer);
  EXPECT_EQ(m.before().totalPayable, "1691.36");
  m.optimize();
  EXPECT_EQ(m.splitAmountText(), "3456.00");
  EXPECT_EQ(c.sharer.electedSplit(), 3456.0);
  // The three passes try 101, 11 and 11 amounts. The write count is one higher than the recompute
  // count below, so one amount is written without a recompute of its own.
  EXPECT_EQ(m.evaluations(), 1 + 101 + 11 + 11 + 1);
  EXPECT_EQ(c.recomputes, 1 + 101 + 11 + 11);
  EXPECT_EQ(c.announces, 2);
  // At 3456 the total is 1000 + 0.78 * 0.2 = 1000.156, and 1691.356 less that is the saving of
  // 691.20.
  EXPECT_EQ(m.after().totalPayable, "1000.16");
  EXPECT_EQ(m.totalSaving(), "691.20");
  EXPECT_EQ(m.sliderValue(), 3456);
  EXPECT_TRUE(m.optimizationMode());
}

TEST(PensionSearch, EdgesOfTheRange) {
  struct Case {
    const char* what;
    double max;
    std::function<double(double)> total;
    const char* result;
  };
  // In the first case the tax would fall with any larger split, so only the maximum of 0 holds the
  // result at 0.
  const Case cases[] = {
      {"no split allowed", 0, [](double s) { return 100 - s; }, "0.00"},
      {"flat total", 5000, [](double) { return 700.0; }, "0.00"},
      // Lowest from 2000 on: the first amount found wins.
      {"ties", 10000, [](double s) { return s >= 2000 ? 10.0 : 50.0; }, "2000.00"},
      // Best at the maximum: the next window keeps the maximum as its upper bound.
      {"upper end", 1000, [](double s) { return 5000 - s; }, "1000.00"},
  };
  for (const auto& k : cases) {
    Couple c;
    // The maximum and the total are set before the model is built, because its constructor already
    // reads the starting amounts.
    c.max = k.max;
    c.total = k.total;
    PensionOptimizationModel m(c.sharer, c.other, c.hooks());
    m.optimize();
    EXPECT_EQ(m.splitAmountText(), k.result) << k.what;
    // Checks each amount tried, not just the final one: a search that overshot the maximum and
    // came back would still pass the line above.
    EXPECT_LE(c.sharer.highest, k.max) << k.what;
  }
}

TEST(PensionDialog, UserAmountsCancelAndQuebec) {
  Couple c;
  c.total = [](double s) { return 3000 - s / 10; };
  // Written before the model exists, so 1500 is the starting split that cancel has to bring back.
  c.sharer.setValue("PSplit", 0, "PSplit_10", TaxValue::initDouble(Decimal(1500)));
  PensionOptimizationModel m(c.sharer, c.other, c.hooks());
  EXPECT_EQ(m.titleOptimizeId(), "titleOptimize");
  struct Typed {
    const char* text;
    int slider;
    const char* field;
  };
  // A negative amount and one above the maximum both end at the maximum of 10000. For 1234.56 the
  // slider takes the whole 1234 while the field keeps the cents.
  const Typed typed[] = {{"-5", 10000, "10000.00"}, {"20000", 10000, "10000.00"}, {"1234.56", 1234, "1234.56"}};
  for (const auto& t : typed) {
    EXPECT_TRUE(m.textShouldEndEditing(t.text));
    EXPECT_EQ(m.sliderValue(), t.slider) << t.text;
    EXPECT_EQ(m.splitAmountText(), t.field) << t.text;
    EXPECT_TRUE(m.canCalculate());
    EXPECT_EQ(m.titleOptimizeId(), "titleCalculate");
  }
  m.optimize();  // calculates the slider's whole amount
  EXPECT_EQ(c.sharer.electedSplit(), 1234.0);
  EXPECT_EQ(m.splitAmountText(), "1234.00");
  EXPECT_FALSE(m.canCalculate());
  EXPECT_EQ(m.titleOptimizeId(), "titleOptimize");
  m.sliderChanged(800);
  EXPECT_EQ(m.splitAmountText(), "800.00");
  m.cancel();
  EXPECT_TRUE(m.canceled());
  EXPECT_EQ(c.sharer.electedSplit(), 1500.0);

  // Quebec: split cell PSplit_12, no-transfer flag written with each amount, restored on Cancel.
  c.sharer.province = c.other.province = "13";
  // The model was built before the provinces changed, so this also shows that they are read on
  // each call.
  EXPECT_TRUE(m.showQuebecButton());
  EXPECT_EQ(m.titlePensionOptimizationId(), "titlePensionOptimizationQuebec");
  c.sharer.setValue("PSplit", 0, "QCNoTransfer", TaxValue::initBool(true));
  // With a maximum of 0 the Quebec search has no amount but 0 to settle on.
  c.max = 0;
  PensionOptimizationModel q(c.sharer, c.other, c.hooks(), true);
  EXPECT_FALSE(q.showQuebecButton());
  // No PSplit_12 has been written yet, so the 1500 can come only from the federal split.
  EXPECT_EQ(q.electedSplitStart(), 1500.0);  // taken while the flag still reads NO
  EXPECT_TRUE(q.qcNoTransfer());
  EXPECT_EQ(q.tpElectedSplit(), 0.0);
  // The flag is cleared behind the model's back, so finding it true after optimize proves that the
  // model wrote it again; the same is done before cancel.
  c.sharer.setValue("PSplit", 0, "QCNoTransfer", TaxValue::initBool(false));
  q.optimize();
  EXPECT_EQ(q.splitAmountText(), "0.00");
  EXPECT_TRUE(c.sharer.value("PSplit", 0, "QCNoTransfer")->boolValue());
  EXPECT_EQ(c.sharer.electedSplit(), 1500.0);  // the federal split is untouched
  c.sharer.setValue("PSplit", 0, "QCNoTransfer", TaxValue::initBool(false));
  q.cancel();
  EXPECT_TRUE(c.sharer.value("PSplit", 0, "QCNoTransfer")->boolValue());
}

TEST(PensionDialog, QuebecButtonOnlyForQuebecCouples) {
  // Qt needs an application object before the first widget is created.
  app();
  Couple c;
  PensionOptimizationController federal(c.sharer, c.other, c.hooks());
  // The dialog is never shown, so isVisible would be false for every button; isHidden tells
  // whether this one was hidden explicitly.
  EXPECT_TRUE(federal.quebecButton()->isHidden());
  c.sharer.province = c.other.province = "13";
  PensionOptimizationController qcCouple(c.sharer, c.other, c.hooks());
  EXPECT_FALSE(qcCouple.quebecButton()->isHidden());
  bool ran = false;
  // The hook stands in for exec(), which would block the test waiting for a user.
  qcCouple.runQuebec = [&](PensionOptimizationController& q) {
    ran = true;
    EXPECT_TRUE(q.model().isQuebec());
    EXPECT_TRUE(q.quebecButton()->isHidden());
  };
  qcCouple.quebecButton()->click();
  // Without this check the expectations inside the hook could be skipped unnoticed.
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace ld
