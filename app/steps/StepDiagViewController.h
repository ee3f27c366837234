#pragma once
// The review step of "Print & File": the return's diagnostics pane beside a scrolling view
// of the page a diagnostic points to. The pane posts "SetFocusToElement" (object: the pane;
// user info "FormName", "PageName", "ElementName", "Instance") to show a target.
#include <optional>
#include <string>

#include <QPointer>
#include <QWidget>

#include "foundation/NotificationCenter.h"

class QScrollArea;

namespace ld {

class DocumentImpl;
class PageView;

class StepDiagViewController : public QWidget {
  Q_OBJECT

public:
  // The pane (may be null) becomes a child of this view.
  explicit StepDiagViewController(QWidget* diagnosticsPane, QWidget* parent = nullptr);
  ~StepDiagViewController() override;

  void setTaxDocument(DocumentImpl* doc) { taxDocument_ = doc; }
  DocumentImpl* taxDocument() const { return taxDocument_; }
  QWidget* diagsViewManager() const { return pane_; }
  QScrollArea* scrollView() const { return scrollView_; }

  void setFocusToElement(const Notification& note);
  void formChanged(const Notification& note);

  const std::optional<std::string>& formName() const { return formName_; }
  const std::optional<std::string>& pageName() const { return pageName_; }
  const std::optional<std::string>& eleName() const { return eleName_; }
  int instance() const { return instance_; }
  // The page shown; null when none.
  PageView* shownPage() const;

private:
  PageView* buildPage(const std::string& page, int instance);

  QPointer<QWidget> pane_;
  QScrollArea* scrollView_ = nullptr;
  DocumentImpl* taxDocument_ = nullptr;
  std::optional<std::string> formName_, pageName_, eleName_;
  int instance_ = -1;
  ScopedObserver focusObserver_, formObserver_;
};

}  // namespace ld
