#pragma once
// The controls of a page: user-entry fields, check boxes, radio buttons and pick lists.
// They are drawn by their page view, which routes clicks and keys to them; a field is edited
// in the page's one editor widget.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QChar>
#include <QColor>
#include <QString>

#include "engine/views/ViewElement.h"

namespace ld {

class CheckboxDocElement;
class ComboDocElement;
class FieldEditor;
class RadioButtonDocElement;
class UserEntryDocElement;
struct FormatContext;

class ControlView : public ViewElement {
public:
  using ViewElement::ViewElement;
  // Whether the user may change the control now.
  virtual bool isEnabled() const = 0;
  // The click (or the Space key) on the control.
  virtual void activate() = 0;
  // Screen drawing; `focused` draws the key-view ring.
  virtual void paint(QPainter& painter, bool focused) = 0;
  // The page's zoom changed (controls with widgets of their own follow it).
  virtual void zoomChanged() {}
  void drawCellRect(QPainter&, const QRectF&, bool, bool) override {}
};

class UserEntryView : public ControlView {
public:
  UserEntryView(ViewSpecPtr spec, PageView* page);

  void updateView() override {}
  void printTo(TaxPagePrintingProxy& proxy, bool hasPdf) override;
  void adjustProperties() override {}
  bool isEnabled() const override { return isEditable(); }
  void activate() override;
  void paint(QPainter& painter, bool focused) override;

  UserEntryDocElement* element() const;
  // The background of the cell's state; none for no fill.
  std::optional<QColor> backFillColor() const;
  QColor colorForText() const;
  bool isEditable() const;
  bool hasPdf() const;
  // The editing side of the element, set up with this field's facts; null without element.
  std::unique_ptr<FieldEditor> fieldEditor() const;
  FormatContext formatContext() const;
  // The text shown when the field is not being edited.
  std::string displayValue() const;
  // Commits typed text, read in the language it was typed in (the current one when not
  // given): answers whether a new value was stored.
  bool commitText(const std::string& typed, std::optional<bool> typedInEnglish = std::nullopt);
  // The notice of the last commit (an amount far beyond any return's); empty when none.
  const std::string& lastNotice() const { return lastNotice_; }
  // Draws a text in the field's manner (plain or comb) in the frame.
  void drawFrameText(QPainter& painter, const std::string& text, const QRectF& frame,
                     const QColor& color, int kerning) const;

  // Where a comb field puts each character: a box (width above 0, the character centred)
  // or a point (width 0, the character at its own size).
  struct CombGlyph {
    QChar c;
    double left;
    double width;
  };
  // The box a plain field's text of measured size (tw, th) is drawn in; a multi-line text
  // measures as a block (widest line, height of all its lines).
  QRectF plainTextBox(const QString& text, const QRectF& frame, double tw, double th) const;
  std::vector<CombGlyph> combLayout(const QString& text, const QRectF& frame, int kerning, bool english) const;

  // Jumps.
  std::vector<std::string> jumpTargets() const;
  bool hasJumpButton() const { return !spec_->jumpPageName.empty() && !jumpButtonHidden(); }
  bool jumpButtonHidden() const;
  QRectF jumpButtonRect() const;

  bool showZero() const { return !spec_->zSuppress; }
  int kerning() const { return spec_->kerning; }
  bool legitimateOverride() const { return legitimateOverride_; }
  bool calculated() const { return spec_->isCalculated; }
  bool overridable() const { return overridable_; }
  bool hasScript() const { return spec_->hasScript; }
  bool isMultiline() const { return spec_->multiLine; }
  double maxDate() const { return maxDate_; }
  double minDate() const { return minDate_; }
  void setIsEditing(bool b) { isEditing_ = b; }

private:
  std::string lastNotice_;
  bool displayZeroNow() const;
  bool legitimateOverride_;
  bool overridable_;
  double maxDate_ = 0, minDate_ = 1800.001;
  bool isEditing_ = false;
};

// Check boxes and radio buttons share the enable rule, the drawing and the printing.
class BooleanButtonView : public ControlView {
public:
  using ControlView::ControlView;
  void printTo(TaxPagePrintingProxy& proxy, bool hasPdf) override;
  bool isEnabled() const override;
  void activate() override { clicked(); }
  // The element's value as a tick.
  bool isTicked() const;
  // Stores the flipped state; answers whether anything changed.
  virtual bool clicked() = 0;
};

class CheckboxView : public BooleanButtonView {
public:
  using BooleanButtonView::BooleanButtonView;
  void paint(QPainter& painter, bool focused) override;
  bool clicked() override;
};

class RadioButtonView : public BooleanButtonView {
public:
  using BooleanButtonView::BooleanButtonView;
  void paint(QPainter& painter, bool focused) override;
  bool clicked() override;
};

// A pick list: the engine's own (a list script) or the one the application would supply
// (a named list); both work on the cell through its pick-list interface.
class ComboView : public ControlView {
public:
  using ControlView::ControlView;
  void printTo(TaxPagePrintingProxy& proxy, bool hasPdf) override;
  bool isEnabled() const override { return element() != nullptr; }
  void activate() override;
  void paint(QPainter& painter, bool focused) override;
  ComboDocElement* element() const;
  std::string text() const;
};

}  // namespace ld
