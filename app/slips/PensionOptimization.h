#pragma once
// Pension income splitting of two linked returns of spouses: searches the elected split that
// makes the couple's combined tax payable lowest, or recomputes the returns for an amount the
// user sets. The Quebec variant works on the Quebec split, totals and no-transfer flag.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDialog>

#include "engine/runtime/TaxValue.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;

namespace ld {

class Documents;
class DocumentImpl;

// What the optimization reads and writes of one return.
class PensionReturn {
public:
  virtual ~PensionReturn() = default;
  virtual bool tpSharingPension() = 0;
  virtual double electedSplit() = 0;
  // The Quebec elected split, when the return answers one.
  virtual std::optional<double> qElectedSplit() = 0;
  virtual double trMaximumSplit() = 0;
  virtual double totalPayable() = 0;
  virtual double qTotalPayable() = 0;
  virtual double netIncome() = 0;
  virtual double qNetIncome() = 0;
  virtual std::string provinceCode() = 0;
  virtual std::string firstName() = 0;
  virtual TaxValuePtr value(const std::string& page, int instance, const std::string& cell) = 0;
  virtual void setValue(const std::string& page, int instance, const std::string& cell, const TaxValuePtr& v) = 0;
};

// Recomputing the pair (every cell stale) and announcing an edit of the split cell.
struct PensionHooks {
  std::function<void(PensionReturn& tp)> recompute;
  std::function<void(PensionReturn& tp, const std::string& page, const std::string& cell, int instance)> announce;
};

// The model of the dialog: its fields, texts and actions without the window.
class PensionOptimizationModel {
public:
  // The Quebec variant with quebec set.
  PensionOptimizationModel(PensionReturn& first, PensionReturn& second, PensionHooks hooks, bool quebec = false);
  virtual ~PensionOptimizationModel() = default;

  bool isQuebec() const { return quebec_; }
  PensionReturn& tpDocument() const { return *tp_; }
  PensionReturn& spDocument() const { return *sp_; }

  // Values.
  double tpElectedSplit();
  double tpPayable();
  double spPayable();
  double totalPayable() { return tpPayable() + spPayable(); }
  double tpNetIncome();
  double spNetIncome();
  std::string varCellName() const { return quebec_ ? "PSplit_12" : "PSplit_10"; }
  bool bothInQuebec() const;
  bool showQuebecButton() const { return !quebec_ && bothInQuebec(); }
  std::string tpName() const { return tp_->firstName(); }
  std::string spName() const { return sp_->firstName(); }
  // The identifiers of the two texts that depend on the state.
  std::string titlePensionOptimizationId() const;
  std::string titleOptimizeId() const { return optimizationMode_ ? "titleOptimize" : "titleCalculate"; }

  // Actions.
  void adjustUI();
  void optimize();  // searches or recomputes by optimizationMode
  void sliderChanged(int value);
  // The typed amount at the end of editing; always accepted.
  bool textShouldEndEditing(const std::string& text);
  void accept();
  void cancel();
  void setQcNoSplit(bool flag);
  void cancelQuebec();

  // State shown by the window.
  double electedSplitStart() const { return electedSplitStart_; }
  bool canCalculate() const { return canCalculate_; }
  bool canceled() const { return canceled_; }
  bool optimizationMode() const { return optimizationMode_; }
  bool qcNoTransfer() const { return qcNoTransfer_; }
  double sliderMaximum() const { return sliderMax_; }
  int sliderValue() const { return sliderValue_; }
  const std::string& splitAmountText() const { return amountText_; }
  struct Texts {
    std::string tpNetIncome, spNetIncome, tpTaxPayable, spTaxPayable, totalPayable;
  };
  const Texts& before() const { return before_; }
  const Texts& after() const { return after_; }
  const std::string& totalSaving() const { return totalSaving_; }
  // Amounts written as the split, in order (for the progress of a search).
  int evaluations() const { return evaluations_; }

  // Called when the state the window shows changed (titles, texts, slider).
  std::function<void()> changed;
  std::function<void(bool running)> progress;

  static std::string format2(double v);

private:
  void writeSplit(const TaxValuePtr& v);
  void writeSplit2(double v) { writeSplit(TaxValue::initDouble(Decimal::parse(format2(v)))); }
  void recompute();
  void announce();
  void notify();
  void search();

  PensionReturn* tp_;
  PensionReturn* sp_;
  PensionHooks hooks_;
  bool quebec_;
  double electedSplitStart_ = 0, totalPayableBefore_ = 0;
  bool canCalculate_ = false, canceled_ = false, optimizationMode_ = true, qcNoTransfer_ = false;
  double sliderMax_ = 0;
  int sliderValue_ = 0;
  std::string amountText_;
  Texts before_, after_;
  std::string totalSaving_;
  int evaluations_ = 0;
};

// A return document as the optimization sees it.
class DocumentPensionReturn : public PensionReturn {
public:
  explicit DocumentPensionReturn(DocumentImpl& doc) : doc_(doc) {}
  DocumentImpl& document() const { return doc_; }
  bool tpSharingPension() override;
  double electedSplit() override;
  std::optional<double> qElectedSplit() override;
  double trMaximumSplit() override;
  double totalPayable() override;
  double qTotalPayable() override;
  double netIncome() override;
  double qNetIncome() override;
  std::string provinceCode() override;
  std::string firstName() override;
  TaxValuePtr value(const std::string& page, int instance, const std::string& cell) override;
  void setValue(const std::string& page, int instance, const std::string& cell, const TaxValuePtr& v) override;

private:
  DocumentImpl& doc_;
};
// Recomputes through the set of open returns (both returns of the pair), announces through
// the event manager.
PensionHooks documentPensionHooks(Documents* documents);

// The dialog (federal, or Quebec with quebec set); run it with exec(). The federal dialog
// runs the Quebec one from its Quebec button.
class PensionOptimizationController : public QDialog {
  Q_OBJECT

public:
  PensionOptimizationController(PensionReturn& first, PensionReturn& second, PensionHooks hooks, bool quebec = false,
                                QWidget* parent = nullptr);
  ~PensionOptimizationController() override;
  PensionOptimizationModel& model() { return *model_; }
  bool canceled() const { return model_->canceled(); }

  QSlider* slider() const { return slider_; }
  QPushButton* quebecButton() const { return quebec_; }
  // Runs the Quebec dialog; a hook for tests (null: exec()).
  std::function<void(PensionOptimizationController&)> runQuebec;

private:
  void refresh();
  void optimizeQuebec();

  PensionReturn *first_, *second_;
  PensionHooks hooks_;
  std::unique_ptr<PensionOptimizationModel> model_;
  QSlider* slider_ = nullptr;
  QLineEdit* tfSplitAmount_ = nullptr;
  QProgressBar* progressIndicator_ = nullptr;
  QPushButton *optimize_ = nullptr, *accept_ = nullptr, *cancel_ = nullptr, *quebec_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* values_[11] = {};
  bool refreshing_ = false;
};

// The MainUI's pension dialog for a linked pair: runs it modally; true when accepted.
bool showPensionOptimization(DocumentImpl& first, DocumentImpl& second, Documents* documents,
                             QWidget* parent = nullptr);

}  // namespace ld
