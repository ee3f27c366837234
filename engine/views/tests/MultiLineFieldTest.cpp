#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

#include "ViewTestKit.h"
#include "engine/elements/GenHelper.h"
#include "engine/elements/IdentifierFormatters.h"
#include "engine/views/ControlViews.h"
#include "engine/views/PageView.h"

namespace ld::test {
namespace {

std::string valueText(BaseDocElement* e) {
  TaxValuePtr v = e ? e->value() : nullptr;
  return v && !v->isNil() ? v->stringValue() : std::string("<nil>");
}

// The page's Note field made multi-line and two lines tall, before the view is built.
class MultiLineFieldTest : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    for (ViewSpec* s : pageDoc().pageView()->viewsOf("Note")) {
      s->multiLine = true;
      s->english.h = s->french.h = 29;  // clear of the radio buttons below
    }
  }
  UserEntryView* note() { return dynamic_cast<UserEntryView*>(view().controlFor("Note")); }

  // Bands of rows holding dark pixels in the field's box, right of its jump button.
  int inkBands() {
    const double zoom = 2;
    QImage image = view().renderToImage(zoom);
    const QRect box = QRectF(note()->currentRect().adjusted(8, 0, 0, 0).topLeft() * zoom,
                             note()->currentRect().adjusted(8, 0, 0, 0).size() * zoom)
                          .toAlignedRect();
    int bands = 0;
    bool inBand = false;
    for (int y = box.top(); y <= box.bottom(); ++y) {
      bool ink = false;
      for (int x = box.left(); x <= box.right() && !ink; ++x) ink = image.pixelColor(x, y).lightness() < 100;
      if (ink && !inBand) ++bands;
      inBand = ink;
    }
    return bands;
  }
};

// Keys typed into the multi-line editor: Return breaks the line, Tab and Shift-Tab leave
// along the tab chain (committing), Escape drops the edit, a click elsewhere commits.
TEST_F(MultiLineFieldTest, KeysEditInTheMultiLineEditor) {
  struct Case {
    const char* name;
    Qt::Key end;
    Qt::KeyboardModifiers mods;
    const char* stored;      // Note afterwards
    const char* nextEdited;  // the field being edited afterwards ("" none)
    const char* focused;     // the focused control afterwards
  };
  const Case cases[] = {
      {"Tab", Qt::Key_Tab, Qt::NoModifier, "one\ntwo", "", "Tick"},
      {"Shift-Tab", Qt::Key_Tab, Qt::ShiftModifier, "one\ntwo", "Amount", "Amount"},
      {"Backtab", Qt::Key_Backtab, Qt::NoModifier, "one\ntwo", "Amount", "Amount"},
      {"Escape", Qt::Key_Escape, Qt::NoModifier, "<nil>", "", "Note"},
      {"click", Qt::Key_unknown, Qt::NoModifier, "one\ntwo", "", "Note"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    PageView& v = view();
    ASSERT_TRUE(v.beginEditing("Note"));
    QPlainTextEdit* editor = v.multiLineEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(v.activeEditor(), editor);
    EXPECT_FALSE(editor->isHidden());
    QTest::keyClicks(editor, "one");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "two");
    EXPECT_EQ(v.editingField(), note()) << "Return does not end the edit";
    EXPECT_EQ(editor->toPlainText(), "one\ntwo");
    if (c.end == Qt::Key_unknown)
      v.clickAt(QPointF(600, 700));
    else
      QTest::keyClick(editor, c.end, c.mods);
    EXPECT_EQ(valueText(cell("Note")), c.stored);
    EXPECT_EQ(v.editingField() ? v.editingField()->spec().elementName : std::string(), c.nextEdited);
    ASSERT_NE(v.focusedControl(), nullptr);
    EXPECT_EQ(v.focusedControl()->spec().elementName, c.focused);
    // One editor at a time.
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(v.editor() && !v.editor()->isHidden(), std::string(c.nextEdited) == "Amount");
    TearDown();
  }
}

// The stored line break comes back into the editor and is drawn as two lines.
TEST_F(MultiLineFieldTest, StoredLinesShowOnThePageAndInTheEditor) {
  PageView& v = view();
  EXPECT_EQ(inkBands(), 0);
  ASSERT_TRUE(v.beginEditing("Note"));
  QTest::keyClicks(v.multiLineEditor(), "HHH");
  QTest::keyClick(v.multiLineEditor(), Qt::Key_Enter);
  QTest::keyClicks(v.multiLineEditor(), "HHH");
  ASSERT_TRUE(v.commitEditing());
  EXPECT_EQ(valueText(cell("Note")), "HHH\nHHH");
  EXPECT_EQ(note()->displayValue(), "HHH\nHHH");
  EXPECT_EQ(inkBands(), 2);
  ASSERT_TRUE(v.beginEditing("Note"));
  EXPECT_EQ(v.multiLineEditor()->toPlainText(), "HHH\nHHH");
  // Leaving without typing stores nothing.
  EXPECT_FALSE(v.commitEditing());
}

// The formatter's keystroke check judges every change, line breaks included: a field of
// at most five characters keeps what fits.
TEST_F(MultiLineFieldTest, KeystrokeCheckLimitsTheMultiLineText) {
  auto five = GenHelper::makeTextFormatter("Five", std::string("&&&&&"), 1);
  for (ViewSpec* s : pageDoc().pageView()->viewsOf("Note")) s->formatter = five.get();
  PageView& v = view();
  ASSERT_TRUE(v.beginEditing("Note"));
  QTest::keyClicks(v.multiLineEditor(), "ab");
  QTest::keyClick(v.multiLineEditor(), Qt::Key_Return);
  QTest::keyClicks(v.multiLineEditor(), "cdef");
  EXPECT_EQ(v.multiLineEditor()->toPlainText(), "ab\ncd");
  EXPECT_EQ(v.multiLineEditor()->textCursor().position(), 5);
  ASSERT_TRUE(v.commitEditing());
  EXPECT_EQ(valueText(cell("Note")), "ab\ncd");
}

// Typing on the focused multi-line field opens its editor with the typed text.
TEST_F(MultiLineFieldTest, TypingOnFocusedFieldStartsEdit) {
  PageView& v = view();
  v.setFocusedControl(note());
  QTest::keyClicks(&v, "Hi");
  ASSERT_EQ(v.editingField(), note());
  EXPECT_EQ(v.multiLineEditor()->toPlainText(), "Hi");
  EXPECT_TRUE(v.findChildren<QLineEdit*>().empty()) << "no one-line editor was needed";
}

}  // namespace
}  // namespace ld::test
