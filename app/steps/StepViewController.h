#pragma once
// One section of the steps mode: a header band with the step's title and the return's
// balance or refund, the current step's page in the body, and a footer with the previous
// and next buttons and the print, file and Quebec filing buttons. The step is validated
// before moving on; its messages show in a box above the buttons. Frames are laid out with
// the origin at the bottom left of their parent (y growing upwards), then placed.
#include <functional>
#include <string>

#include <QIcon>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "foundation/NotificationCenter.h"

class QLabel;
class QScrollArea;

namespace ld {

class DocumentImpl;
class StepBackgroundImageView;
class StepButton;
class StepDocumentImpl;
class StepHeaderLayer;
class StepView;
class TaxStepDocument;

// The commands of the footer's print, file and Quebec filing buttons; an unset one leaves
// its button disabled.
struct StepCommands {
  std::function<void(QWidget* parent, DocumentImpl& doc)> print, file, mrq;
};

// What a section asks of the return view that holds its tab.
class StepSectionHost {
public:
  virtual ~StepSectionHost() = default;
  virtual DocumentImpl* taxDocument() = 0;
  virtual StepDocumentImpl* stepDocument() = 0;
  virtual void moveNext(const std::string& section) = 0;
  virtual void movePrevious(const std::string& section) = 0;
  virtual void selectStepSection(const std::string& section) = 0;
  virtual StepCommands commands() { return {}; }
  // The review step's diagnostics pane, made for each review (null: none), and its jump to
  // the first failed diagnostic.
  virtual QWidget* makeDiagnosticsPane(QWidget* /*parent*/) { return nullptr; }
  virtual void showFirstErrorPage(QWidget* /*pane*/) {}
};

class StepViewController : public QWidget {
  Q_OBJECT

public:
  StepViewController(const std::string& sectionName, StepSectionHost* host, QWidget* parent = nullptr);
  ~StepViewController() override;

  const std::string& sectionName() const { return sectionName_; }

  void setCurrentStepDocument(TaxStepDocument* step);
  TaxStepDocument* currentStepDocument() const { return currentStepDocument_; }
  StepView* currentStep() const { return currentStep_; }
  void updateViewLayout();
  bool stepViewAvailable();
  QIcon icon() const;
  bool validateCurrentStep();
  void updateHeaderLayer(const QRectF& = {});
  static float scaleForView(float value, const StepView* view);
  static QFont textAttributes();

  // Tool tips of the buttons.
  static QString titleTooltipPrevious();
  static QString titleTooltipNext();
  static QString titleTooltipPrint();
  static QString titleTooltipMrq();
  static QString titleTooltipNetfile();

  // The tab icons.
  static const QIcon& red();
  static const QIcon& green();
  static const QIcon& gray();

  StepHeaderLayer* headerLayer() const { return headerLayer_; }
  StepBackgroundImageView* footerView() const { return footerView_; }
  QScrollArea* scrollView() const { return scrollView_; }
  StepButton* nextButton() const { return nextButton_; }
  StepButton* btnPrint() const { return btnPrint_; }
  StepButton* btnFile() const { return btnFile_; }
  StepButton* btnMrq() const { return btnMrq_; }
  // The validation message box; null until the first failed validation.
  QLabel* messageLayer() const { return messageLayer_; }
  bool messageShown() const;

  // Frames as laid out (origin at the bottom left of the parent).
  QRectF containerFrame() const { return containerFrame_; }
  QRectF headerFrame() const { return headerFrame_; }
  QRectF bodyFrame() const { return bodyFrame_; }
  QRectF footerFrame() const { return footerFrame_; }
  QRectF nextFrame() const { return nextFrame_; }
  QRectF previousFrame() const { return previousFrame_; }
  QRectF messageFrame() const { return messageFrame_; }
  // The size the layout takes as visible; the scroll view's viewport unless set.
  void setVisibleSizeForTesting(const QSizeF& s) { visibleOverride_ = s; }

public Q_SLOTS:
  void performNext();
  void performPrevious();
  void performPrint();
  void performFile();
  void mrq();

Q_SIGNALS:
  void iconChanged();

protected:
  void resizeEvent(QResizeEvent*) override;

private:
  void languageChanged();
  void place();
  void removeMessage();
  QSizeF visibleSize() const;
  void runCommand(const std::function<void(QWidget*, DocumentImpl&)>& command);

  std::string sectionName_;
  StepSectionHost* host_;
  TaxStepDocument* currentStepDocument_ = nullptr;
  StepView* currentStep_ = nullptr;
  QScrollArea* scrollView_ = nullptr;
  StepBackgroundImageView* container_ = nullptr;
  StepHeaderLayer* headerLayer_ = nullptr;
  StepBackgroundImageView* bodyView_ = nullptr;
  StepBackgroundImageView* footerView_ = nullptr;
  StepButton *nextButton_ = nullptr, *previousButton_ = nullptr, *btnPrint_ = nullptr, *btnFile_ = nullptr,
             *btnMrq_ = nullptr;
  QLabel* messageLayer_ = nullptr;
  QRectF containerFrame_, headerFrame_, bodyFrame_, footerFrame_, nextFrame_, previousFrame_, messageFrame_;
  QRectF printFrame_, fileFrame_, mrqFrame_;
  QSizeF visibleOverride_;
  bool laidOut_ = false;
  ScopedObserver preferenceObserver_;
};

}  // namespace ld
