#pragma once
// The canvas of one page copy: draws the page's drawn elements and controls at 0.75 points
// per form unit times the zoom, edits fields in place in one editor widget, follows the
// page's own tab chain (a multi-line field edits in a multi-line editor, still one editor at a
// time), repaints after every update event of its return, switches language
// on a preference change, and prints itself through a printing proxy.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "engine/elements/ViewSpec.h"
#include "foundation/NotificationCenter.h"

class QLineEdit;
class QMenu;
class QPlainTextEdit;

namespace ld {

class ComboView;
class ControlView;
class Document;
class EventObserver;
class PageDocument;
class TaxPagePrintingProxy;
class UserEntryView;
class ViewElement;

// What the printed page header shows of the return.
struct PageHeaderInfo {
  std::string fullName;
  std::string yearEnd;  // "2013/12/31"
  std::string businessNumber;
};

class PageView : public QWidget {
  Q_OBJECT

public:
  // The view of a built page; without a page view given, the page's own (a view-only build
  // passes its own).
  explicit PageView(PageDocument* page, std::shared_ptr<PageViewSpec> spec = nullptr, QWidget* parent = nullptr);
  ~PageView() override;

  const PageViewSpec& spec() const { return *spec_; }
  PageDocument* page() const { return page_; }
  Document* taxDocument() const;

  // Scaling.
  double zoomFactor() const { return zoom_; }
  void setZoomFactor(double zoom);
  // The page's unscaled frame, and its size in pixels at a zoom.
  QRectF frameSize() const;
  QSize sizeAtZoom(double zoom) const;
  static float stepScaleFactor();
  // The current scale in x and y; setting one scales both axes by its width (the page keeps
  // its proportions).
  QSizeF scale() const { return QSizeF(zoom_, zoom_); }
  void setScale(const QSizeF& size) { setZoomFactor(size.width()); }

  // Background.
  bool hasPdf() const;
  // The current language's background file, when it is found in the background folder.
  std::optional<std::string> fileName() const;
  void drawPdf(QPainter& painter);
  void drawImages(QPainter&) {}
  QColor backColor() const;
  int printingDepth() const { return spec_->printingDepth; }

  // Refresh and preference change.
  void updateView();
  void adjustProperties();

  // Drawing the page in page points (the painter carries any scaling).
  void drawPage(QPainter& painter, const QRectF& dirty);
  // The page as an image at a zoom (1 pixel per point at zoom 1).
  QImage renderToImage(double zoom);

  // Printing.
  void printTo(TaxPagePrintingProxy& proxy, bool hasPdf);
  void printHeader(TaxPagePrintingProxy& proxy);
  // Whether the slice prints as a background page (both files named, no logo page).
  bool printsAsPdfPage(bool hasPdf) const;
  // The transform of printing the page onto the sheet of the proxy.
  QTransform printTransform(const TaxPagePrintingProxy& proxy, bool hasPdf) const;

  // Elements.
  const std::vector<std::unique_ptr<ViewElement>>& labels() const { return labels_; }
  const std::vector<std::unique_ptr<ControlView>>& controls() const { return controls_; }
  ControlView* controlFor(const std::string& elementName) const;
  const std::vector<ControlView*>& tabChain() const { return tabChain_; }
  // The topmost enabled control under a page point.
  ControlView* controlAt(const QPointF& pagePoint) const;

  // Focus and editing.
  ControlView* focusedControl() const { return focused_; }
  void setFocusedControl(ControlView* control);
  // Scrolls the page's scroll area, when it has one, so the control shows.
  void revealControl(ControlView* control);
  // Moves along the tab chain (commits an edit under way); answers whether it moved.
  bool focusNextKeyView(bool forward);
  // Starts editing a field in the editor widget; answers whether it did.
  bool beginEditing(UserEntryView* field);
  bool beginEditing(const std::string& elementName);
  // Ends the edit under way, storing what was typed; answers whether a value was stored.
  bool commitEditing();
  void cancelEditing();
  // The one-line editor, the multi-line one, and the one of the edit under way.
  QLineEdit* editor() const { return editor_; }
  QPlainTextEdit* multiLineEditor() const { return multiEditor_; }
  QWidget* activeEditor() const;
  // The text in the active editor.
  QString editorText() const;
  UserEntryView* editingField() const { return editing_; }
  // A click at a page point, as the mouse gives it.
  void clickAt(const QPointF& pagePoint);
  // Why a field refuses typing now (empty when it takes it).
  QString refusalText(UserEntryView* field) const;

  // Pick lists the page draws itself (a list script, or no application control): the pop-up
  // menu of the list's entries (the menu stays a child of the page).
  QMenu* showComboMenu(ComboView* combo);
  // Jumps of a field: one target jumps at once, several pop up a menu.
  QMenu* jumpButtonClicked(UserEntryView* field);
  void jumpTo(const std::string& target);

  // A control stored a value (click or choice).
  // A control about to store a value by its own means (a pick list's pull-down), so that
  // the change can be taken back.
  void elementAboutToChange(ControlView* control);
  void elementChanged(ControlView* control);

  // Sources the application supplies.
  using BarcodeSource = std::function<QImage(Document* doc, int index, bool printing)>;
  using HeaderSource = std::function<std::optional<PageHeaderInfo>(Document* doc)>;
  using BackColorSource = std::function<std::optional<QColor>(Document* doc)>;
  using DescriptionSource = std::function<std::string(const std::string& page, const std::string& element)>;
  static void setBarcodeSource(BarcodeSource s);
  static void setHeaderSource(HeaderSource s);
  static void setBackColorSource(BackColorSource s);
  static void setDescriptionSource(DescriptionSource s);
  // The application's control of a pick-list cell without a list script; without one (or when
  // it answers none) the page draws the plain pick list with its menu.
  using ComboControlSource = std::function<std::unique_ptr<ControlView>(ViewSpecPtr spec, PageView* page)>;
  static void setComboControlSource(ComboControlSource s);
  static QImage barcodeImage(Document* doc, int index, bool printing);
  static std::optional<PageHeaderInfo> headerInfo(Document* doc);
  static std::string jumpDescription(const std::string& page, const std::string& element);

Q_SIGNALS:
  // A jump button asks for a cell of another (or this) page; copy 0.
  void jumpRequested(const QString& page, const QString& element, int instance);
  // A cell of this page stored a new value.
  void elementCommitted(const QString& element);
  // The page refreshed from its cells (after an update event of its return).
  void viewUpdated();
  // Text was typed into the field being edited (not yet stored).
  void textEdited();
  // A cell is about to take a change from the user (an edit begins, a click or a choice).
  void aboutToChange(const QString& element);
  // A line for the window's status bar (why a cell refuses input, what typing there does).
  void statusMessage(const QString& text);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildElements();
  void explainRefusal(UserEntryView* field);
  void placeEditor();
  void ensureEditor();
  void ensureMultiLineEditor();
  // The formatter's keystroke check on a change of the multi-line editor's text.
  void checkMultiLineText();

  PageDocument* page_;
  std::shared_ptr<PageViewSpec> spec_;
  double zoom_ = 1.0;
  std::vector<std::unique_ptr<ViewElement>> labels_;
  std::vector<std::unique_ptr<ControlView>> controls_;
  std::vector<ControlView*> tabChain_;
  ControlView* focused_ = nullptr;
  UserEntryView* editing_ = nullptr;
  QLineEdit* editor_ = nullptr;
  QPlainTextEdit* multiEditor_ = nullptr;
  QString multiAccepted_;       // the multi-line text last accepted by the keystroke check
  bool multiModified_ = false;  // something was typed in the multi-line editor
  bool checkingText_ = false;
  bool committing_ = false;
  bool editInEnglish_ = true;  // the language the edit under way began in
  ScopedObserver preferenceObserver_;
  std::shared_ptr<EventObserver> updateObserver_;
};

}  // namespace ld
