#pragma once
// The section tabs of a return in steps mode: one tab per section of the interview, in the
// engine's section order, after the return view's identification tab (index 0). The object
// answers the step document's StepUI while it lives, and forwards the sections' moves.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QTabWidget>

#include "app/steps/StepViewController.h"
#include "engine/steps/StepDocument.h"

namespace ld {

class StepsSections : public QObject, public StepUI, public StepSectionHost {
  Q_OBJECT

public:
  // The sections of the return's step document; `tabs` is the return view's tab view.
  StepsSections(DocumentImpl& doc, QTabWidget* tabs, QObject* parent = nullptr);
  // With a step document given (tests, or a return made without the steps factory).
  StepsSections(DocumentImpl& doc, StepDocumentImpl* steps, QTabWidget* tabs, QObject* parent = nullptr);
  ~StepsSections() override;

  // Appends the section tabs after the first tab; removes them again.
  void showSections();
  void hideSections();
  StepViewController* controller(const std::string& section) const;
  const std::vector<std::string>& sectionNames() const { return names_; }

  void setCommands(StepCommands c) { commands_ = std::move(c); }
  // Makes the review step's diagnostics pane and jumps it to the first failed diagnostic.
  void setDiagnosticsPane(std::function<QWidget*(QWidget* parent)> make, std::function<void(QWidget* pane)> first) {
    makePane_ = std::move(make);
    firstError_ = std::move(first);
  }

  // StepUI
  void selectStepSection(const std::string& section) override;
  void setSectionCurrentStep(TaxStepDocument* page, const std::string& section) override;

  // StepSectionHost
  DocumentImpl* taxDocument() override { return &doc_; }
  StepDocumentImpl* stepDocument() override { return steps_; }
  void moveNext(const std::string& section) override;
  void movePrevious(const std::string& section) override;
  StepCommands commands() override;
  QWidget* makeDiagnosticsPane(QWidget* parent) override { return makePane_ ? makePane_(parent) : nullptr; }
  void showFirstErrorPage(QWidget* pane) override {
    if (firstError_) firstError_(pane);
  }

private:
  void tabSelected(int index);
  void refreshIcon(StepViewController* c);

  DocumentImpl& doc_;
  StepDocumentImpl* steps_;
  QPointer<QTabWidget> tabs_;
  std::vector<std::string> names_;
  std::map<std::string, QPointer<StepViewController>> controllers_;
  bool shown_ = false;
  StepCommands commands_;
  std::function<QWidget*(QWidget*)> makePane_;
  std::function<void(QWidget*)> firstError_;
};

}  // namespace ld
