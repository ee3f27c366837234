#pragma once
// One page of one copy of a form, live and editable, at the given zoom, with OK and Cancel.
// OK is enabled only while the return has no diagnostic of severity error; each edit
// recalculates the return and decides again.
#include <memory>
#include <string>

#include <QDialog>

class QPushButton;
class QScrollArea;

namespace ld {

class DocumentImpl;
class EventObserver;
class FormDocElement;
class PageView;

class PageViewerWindowController : public QDialog {
  Q_OBJECT
public:
  // Opened with the return and the zoom of the main window.
  PageViewerWindowController(DocumentImpl& doc, const std::string& pageName, int instance, FormDocElement* form,
                             double zoom, QWidget* parent = nullptr);
  ~PageViewerWindowController() override;

  bool value() const { return value_; }
  void setValue(bool v) { value_ = v; }
  bool allowOk() const { return allowOk_; }
  void setAllowOk(bool allow);
  // The page shown; none when its page or builder does not exist.
  PageView* pageView() const { return pageView_; }
  QPushButton* okButton() const { return ok_; }

  void ok();
  void cancel();
  // The return changed: recalculate it and decide whether OK is allowed.
  void updateYourSelf();
  // Whether the return has no diagnostic of severity error.
  static bool noErrors(DocumentImpl& doc);

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  DocumentImpl& doc_;
  std::string pageName_;
  int inst_;
  FormDocElement* form_;
  bool value_ = false;
  bool allowOk_ = false;
  bool updating_ = false;
  QScrollArea* scrollView_ = nullptr;
  PageView* pageView_ = nullptr;
  QPushButton* ok_ = nullptr;
  std::shared_ptr<EventObserver> observer_;
};

}  // namespace ld
