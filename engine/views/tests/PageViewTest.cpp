#include <cstdlib>

#include <QImage>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "ViewTestKit.h"
#include "engine/documents/MainUI.h"
#include "engine/elements/ComboDocElement.h"
#include "engine/elements/DateFormatters.h"
#include "engine/elements/GenHelper.h"
#include "engine/views/ControlViews.h"
#include "engine/views/DrawnElements.h"
#include "engine/views/ViewSupport.h"
#include "engine/views/PageView.h"
#include "engine/views/TaxPagePrintingProxy.h"
#include "options/OptionsMgr.h"

namespace ld::test {
namespace {

QPointF centreOf(ControlView* c) { return c->currentRect().center(); }

bool near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

std::string valueText(BaseDocElement* e) {
  TaxValuePtr v = e ? e->value() : nullptr;
  return v && !v->isNil() ? v->stringValue() : std::string("<nil>");
}

// Typing goes through the formatter's keystroke check and commits through the cell; the
// dependent cell then shows its new value.
TEST_F(ViewTest, TypedAmountStoredDependentRecalcs) {
  struct Case {
    const char* keys;
    Qt::Key end;
    const char* stored;  // Amount afterwards
    const char* total;   // Total's shown text afterwards
  };
  const Case cases[] = {
      {"12a5", Qt::Key_Tab, "125", "250"},    // the letter is refused as it is typed
      {"40", Qt::Key_Return, "40", "80"},
      {"7", Qt::Key_Escape, "<nil>", "0"},     // Escape drops the edit
      {"x", Qt::Key_Return, "<nil>", "0"},     // nothing typed gets through
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    PageView& v = view();
    QSignalSpy committed(&v, &PageView::elementCommitted);
    ASSERT_TRUE(v.beginEditing("Amount"));
    QLineEdit* editor = v.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isHidden());
    QTest::keyClicks(editor, c.keys);
    QTest::keyClick(editor, c.end);
    EXPECT_EQ(v.editingField() == nullptr, c.end != Qt::Key_Tab);
    EXPECT_EQ(valueText(cell("Amount")), c.stored);
    auto* total = dynamic_cast<UserEntryView*>(v.controlFor("Total"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->displayValue(), c.total);
    EXPECT_EQ(committed.count(), std::string(c.stored) == "<nil>" ? 0 : 1);
    TearDown();
  }
}

TEST_F(ViewTest, OneEditorTabFollowsCreationOrder) {
  PageView& v = view();
  std::vector<std::string> chain;
  for (ControlView* c : v.tabChain()) chain.push_back(c->spec().elementName);
  EXPECT_EQ(chain, (std::vector<std::string>{"Amount", "Note", "Tick", "Yes", "No", "Refund"}));

  // Tab from nowhere starts at the first view, and wraps at the end; the calculated Total,
  // not a tab stop, is passed over.
  const std::vector<std::string> forward = {"Amount", "Note", "Tick", "Yes", "No", "Refund", "Amount"};
  QLineEdit* first = nullptr;
  for (const std::string& name : forward) {
    ASSERT_TRUE(v.focusNextKeyView(true));
    ASSERT_NE(v.focusedControl(), nullptr);
    EXPECT_EQ(v.focusedControl()->spec().elementName, name);
    const bool field = dynamic_cast<UserEntryView*>(v.focusedControl()) != nullptr;
    EXPECT_EQ(v.editingField() != nullptr, field) << name;
    if (field) {
      if (!first) first = v.editor();
      EXPECT_EQ(v.editor(), first) << "one editor widget for every field";
    }
  }
  EXPECT_EQ(v.findChildren<QLineEdit*>().size(), 1);
  ASSERT_TRUE(v.focusNextKeyView(false));
  EXPECT_EQ(v.focusedControl()->spec().elementName, "Refund");
}

// Typing on the focused field opens the editor with the typed text; a click elsewhere on
// the page commits the edit.
TEST_F(ViewTest, TypingStartsEditThatAClickCommits) {
  PageView& v = view();
  v.setFocusedControl(v.controlFor("Note"));
  ASSERT_EQ(v.editingField(), nullptr);
  QTest::keyClicks(&v, "Hi");
  ASSERT_NE(v.editingField(), nullptr);
  QTest::keyClicks(v.editor(), " there");
  EXPECT_EQ(v.editor()->text(), "Hi there");
  v.clickAt(QPointF(600, 700));  // empty paper
  EXPECT_EQ(v.editingField(), nullptr);
  EXPECT_EQ(valueText(cell("Note")), "Hi there");
}

// A page view that goes with an edit under way (another copy shown, the window closed)
// stores what was typed; an untouched edit stores nothing.
TEST_F(ViewTest, ClosingThePageStoresTheEditUnderWay) {
  struct Case {
    const char* field;
    const char* keys;  // nullptr: nothing typed
    const char* stored;
  };
  const Case cases[] = {{"Amount", "40", "40"}, {"Note", "Hi", "Hi"}, {"Amount", nullptr, "<nil>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    SetUp();
    ASSERT_TRUE(view().beginEditing(c.field));
    if (c.keys) QTest::keyClicks(view().editor(), c.keys);
    pageView.reset();
    EXPECT_EQ(valueText(cell(c.field)), c.stored);
    TearDown();
  }
}

// An amount typed before a language switch is read in the language it was typed in: the
// switch during the edit neither changes nor clears it.
TEST_F(ViewTest, LanguageSwitchKeepsTypedAmount) {
  cell("Amount")->setValue(TaxValue::initDouble(Decimal(40)));
  PageView& v = view();
  ASSERT_TRUE(v.beginEditing("Amount"));
  v.editor()->clear();
  QTest::keyClicks(v.editor(), "12.");
  setLanguage("French");
  EXPECT_TRUE(v.commitEditing());
  EXPECT_EQ(valueText(cell("Amount")), "12");
  // An edit begun in French reads its comma after the switch back.
  ASSERT_TRUE(v.beginEditing("Amount"));
  v.editor()->clear();
  QTest::keyClicks(v.editor(), "7,");
  setLanguage("English");
  EXPECT_TRUE(v.commitEditing());
  EXPECT_EQ(valueText(cell("Amount")), "7");
}

// A date outside the field's limits is refused with the "DateRefused" message; the cell keeps its date.
TEST_F(ViewTest, DateOutsideTheLimitsShowsTheMessage) {
  struct Messages : MainUI {
    void showTaxMessageDialog(const std::string& key, const std::vector<std::string>&) override {
      shown.push_back(key);
    }
    std::vector<std::string> shown;
  };
  auto ui = std::make_shared<Messages>();
  ServiceContainer::container().addService("MainUI", ui);
  static DateFormatter date;  // outlives the page, which may still read it as it goes
  cell("Note")->setFormatter(&date);
  PageView& v = view();
  v.controlFor("Note")->specPtr()->formatter = &date;
  ASSERT_TRUE(v.beginEditing("Note"));
  QTest::keyClicks(v.editor(), "20130401");
  EXPECT_TRUE(v.commitEditing());
  QCoreApplication::processEvents();
  EXPECT_TRUE(ui->shown.empty());
  EXPECT_EQ(valueText(cell("Note")), "2013.091");
  ASSERT_TRUE(v.beginEditing("Note"));
  v.editor()->clear();
  QTest::keyClicks(v.editor(), "20990101");  // past the year of return and its extension
  v.commitEditing();
  QCoreApplication::processEvents();  // the message waits for the end of the edit's event
  EXPECT_EQ(ui->shown, std::vector<std::string>{"DateRefused"});
  EXPECT_EQ(valueText(cell("Note")), "2013.091");  // refused: the cell keeps its date
  ServiceContainer::container().addService("MainUI", nullptr);
  v.controlFor("Note")->specPtr()->formatter = text.get();
  cell("Note")->setFormatter(text.get());
}

// Mouse clicks land on the control under them at any zoom; the editor covers the field at
// that zoom.
TEST_F(ViewTest, ClicksFindTheirControlAtTheZoom) {
  PageView& v = view();
  v.setZoomFactor(2.0);
  v.show();
  const QRectF note = v.controlFor("Note")->currentRect();
  QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, (note.center() * 2).toPoint());
  ASSERT_NE(v.editingField(), nullptr);
  EXPECT_EQ(v.editingField()->spec().elementName, "Note");
  EXPECT_EQ(v.editor()->geometry(), QRectF(note.x() * 2, note.y() * 2, note.width() * 2, note.height() * 2).toAlignedRect());
  const QRectF tick = v.controlFor("Tick")->currentRect();
  QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, (tick.center() * 2).toPoint());
  EXPECT_EQ(v.editingField(), nullptr);
  EXPECT_TRUE(cell("Tick")->value()->boolValue());
  v.hide();
}

// An edit in one view of a page repaints every other view of the same return: a second,
// view-only build of the page sees the dependent's new value.
TEST_F(ViewTest, OtherViewsRefreshAfterAnEdit) {
  PageView& first = view();
  auto spec = GenHelper::shared().buildPageView(*doc, "V1", 0, doc->forms.at("V1").get());
  ASSERT_TRUE(spec);
  PageView second(&pageDoc(), spec);
  ASSERT_NE(second.controlFor("Amount"), nullptr);
  EXPECT_EQ(second.controlFor("Amount")->elementDoc(), cell("Amount"));
  QSignalSpy refreshed(&first, &PageView::viewUpdated);
  ASSERT_TRUE(second.beginEditing("Amount"));
  QTest::keyClicks(second.editor(), "21");
  ASSERT_TRUE(second.commitEditing());
  EXPECT_GE(refreshed.count(), 1);
  EXPECT_EQ(dynamic_cast<UserEntryView*>(first.controlFor("Total"))->displayValue(), "42");
}

// A pick list pops up its entries; choosing one stores the entry's value column and shows
// its display column.
TEST_F(ViewTest, ChoosingAPickListEntryStoresItsValue) {
  auto* combo = cell<ComboDocElement>("Refund");
  ASSERT_NE(combo, nullptr);
  ComboItems items;
  for (auto [code, text] : {std::pair{"1", "Refund"}, std::pair{"2", "Transfer"}})
    items.push_back(ComboItem::makeComboItem(
        code, text, std::nullopt, std::string("\"") + code + "\", \"" + text + "\"", nullptr));
  combo->setDataSource(items);
  PageView& v = view();
  auto* control = dynamic_cast<ComboView*>(v.controlFor("Refund"));
  ASSERT_NE(control, nullptr);
  QMenu* menu = v.showComboMenu(control);
  ASSERT_NE(menu, nullptr);
  QStringList titles;
  for (QAction* a : menu->actions()) titles << a->text();
  EXPECT_EQ(titles, QStringList({"Refund", "Transfer"}));
  menu->actions()[1]->trigger();
  EXPECT_EQ(valueText(combo), "2");
  EXPECT_EQ(control->text(), "Transfer");
  menu->close();
}

TEST_F(ViewTest, BooleansStoredRadioGroupExcludes) {
  PageView& v = view();
  v.setFocusedControl(v.controlFor("Tick"));
  QTest::keyClick(&v, Qt::Key_Space);
  EXPECT_TRUE(cell("Tick")->value()->boolValue());
  v.clickAt(centreOf(v.controlFor("Tick")));
  EXPECT_FALSE(cell("Tick")->value()->boolValue());

  v.clickAt(centreOf(v.controlFor("Yes")));
  EXPECT_TRUE(cell("Yes")->value()->boolValue());
  v.clickAt(centreOf(v.controlFor("No")));
  EXPECT_TRUE(cell("No")->value()->boolValue());
  EXPECT_FALSE(cell("Yes")->value()->boolValue());
}

TEST_F(ViewTest, RenderedPageMatchesTheGeometryAtTheZoom) {
  PageView& v = view();
  OptionsMgr::setCalculatedCellBackColor(Color::calibratedRGB(0, 1, 0));
  struct Case {
    double zoom;
    QSize size;
  };
  // 816 x 1056 form units are 612 x 792 points.
  for (const Case& c : {Case{1.0, {612, 792}}, Case{1.5, {918, 1188}}, Case{0.5, {306, 396}}}) {
    SCOPED_TRACE(c.zoom);
    v.setZoomFactor(c.zoom);
    EXPECT_EQ(v.size(), c.size);
    QImage image = v.renderToImage(c.zoom);
    EXPECT_EQ(image.size(), c.size);
    // The calculated field fills its box (375, 105, 90 x 15 points) with the calculated colour.
    const QRectF box = v.controlFor("Total")->currentRect();
    EXPECT_EQ(box, QRectF(375, 105, 90, 15));
    const QPoint inside((box.x() + 3) * c.zoom, (box.y() + 3) * c.zoom);
    const QPoint outside((box.x() - 3) * c.zoom, (box.y() + 3) * c.zoom);
    EXPECT_TRUE(near(image.pixelColor(inside), QColor(0, 255, 0)));
    EXPECT_FALSE(near(image.pixelColor(outside), QColor(0, 255, 0)));
    EXPECT_EQ(v.grab().size(), c.size);  // the widget paints the same page
  }
}

TEST_F(ViewTest, FieldColoursFollowTheCellState) {
  PageView& v = view();
  const CellColors colors = cellColors();
  auto* total = dynamic_cast<UserEntryView*>(v.controlFor("Total"));
  auto* amount = dynamic_cast<UserEntryView*>(v.controlFor("Amount"));
  ASSERT_TRUE(total && amount);
  EXPECT_EQ(amount->backFillColor(), colors.dataEntry);
  EXPECT_EQ(total->backFillColor(), colors.calculated);
  // Overriding a calculated cell that is not a legitimate override.
  OptionsMgr::setAllowOverriding(true);
  ASSERT_TRUE(v.beginEditing(total));
  QTest::keyClicks(v.editor(), "99");
  EXPECT_TRUE(v.commitEditing());
  EXPECT_TRUE(cell("Total")->overRidden());
  EXPECT_EQ(total->backFillColor(), colors.illegitimateOverride);
  // With overriding switched off the calculated cell takes no edit, and says why and how.
  OptionsMgr::setAllowOverriding(false);
  EXPECT_FALSE(total->isEditable());
  QSignalSpy status(&v, &PageView::statusMessage);
  EXPECT_FALSE(v.beginEditing(total));
  ASSERT_EQ(status.count(), 1);
  const QString why = status[0][0].toString();
  EXPECT_TRUE(why.contains("is calculated") && why.contains("Allow overriding")) << why.toStdString();
  EXPECT_TRUE(amount->isEditable());
  EXPECT_TRUE(v.refusalText(amount).isEmpty());
}

// Whatever colours the preferences give the cell states, a cell's text reads at 4.5:1 or
// better; a text colour that already reads is kept, one that does not keeps its hue if it can.
TEST(CellText, ReadsOnEveryFill) {
  struct Case { QColor text, fill; bool kept; };
  const Case cases[] = {
      {Qt::black, QColor(255, 255, 255), true},
      {Qt::red, QColor(255, 0, 0), false},        // a negative amount on a bright red override
      {QColor(139, 0, 0), QColor(255, 0, 0), false},  // dark red on bright red
      {Qt::black, QColor(0, 0, 128), false},      // black on navy
      {Qt::red, QColor(255, 255, 255), false},    // pure red on white reads at 4.0:1 only
      {QColor(176, 0, 32), QColor(255, 255, 255), true},
  };
  for (const Case& c : cases) {
    const QColor shown = readableTextColor(c.text, c.fill);
    EXPECT_GE(contrastRatio(shown, c.fill), 4.5) << c.fill.name().toStdString();
    EXPECT_EQ(shown == c.text, c.kept) << c.text.name().toStdString() << " on " << c.fill.name().toStdString();
  }
  EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  const QColor negative = readableTextColor(Qt::red, Qt::white);  // still a red
  EXPECT_GT(negative.red(), 150);
  EXPECT_EQ(negative.green(), 0);
}

TEST_F(ViewTest, LanguageSwitchMovesControlsAndTexts) {
  PageView& v = view();
  ASSERT_TRUE(v.beginEditing("Amount"));
  setLanguage("French");
  EXPECT_EQ(v.controlFor("Amount")->currentRect(), QRectF(390, 82.5, 75, 15));
  EXPECT_EQ(v.editor()->geometry(), QRectF(390, 82.5, 75, 15).toAlignedRect());
  auto* label = dynamic_cast<LabelView*>(v.labels().front().get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textToDraw(), std::optional<std::string>("Montant du"));
  setLanguage("English");
  EXPECT_EQ(v.controlFor("Amount")->currentRect(), QRectF(375, 75, 90, 15));
  EXPECT_EQ(label->textToDraw(), std::optional<std::string>("Amount owing"));
}

TEST_F(ViewTest, JumpButtonAsksForItsTargetCell) {
  PageView& v = view();
  QSignalSpy jumps(&v, &PageView::jumpRequested);
  auto* amount = dynamic_cast<UserEntryView*>(v.controlFor("Amount"));
  ASSERT_TRUE(amount && amount->hasJumpButton());
  v.clickAt(amount->jumpButtonRect().center());
  ASSERT_EQ(jumps.count(), 1);
  EXPECT_EQ(jumps[0][0].toString(), "V1");
  EXPECT_EQ(jumps[0][1].toString(), "Total");
  EXPECT_EQ(jumps[0][2].toInt(), 0);
  EXPECT_EQ(v.editingField(), nullptr);  // the jump does not start an edit

  // Several targets pop up a menu of their descriptions (the cell name without one).
  PageView::setDescriptionSource([](const std::string& page, const std::string& element) {
    return element == "Total" ? page + " total" : std::string();
  });
  auto* note = dynamic_cast<UserEntryView*>(v.controlFor("Note"));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->jumpTargets(), (std::vector<std::string>{"V1.Amount", "V1.Total"}));
  QMenu* menu = v.jumpButtonClicked(note);
  PageView::setDescriptionSource(nullptr);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), "Amount");
  EXPECT_EQ(menu->actions()[1]->text(), "V1 total");
  menu->actions()[1]->trigger();
  ASSERT_EQ(jumps.count(), 2);
  EXPECT_EQ(jumps[1][1].toString(), "Total");
  menu->close();
}

// A label taller than 1.7 lines lays its text out in lines one font size apart: at the bottom
// of its box, centred in it (vertical alignment 2) or from its top when it overflows.
TEST_F(ViewTest, MultiLineLabelsFollowVerticalAlign) {
  QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  struct Case {
    const char* text;
    int vAlign;
    QRectF box;
  };
  // Box (10, 10, 300 x 40), font 9: two lines take 18 points, five take 45.
  const Case cases[] = {
      {"one\ntwo", 1, {10, 32, 300, 18}},
      {"one\ntwo", 2, {10, 21, 300, 29}},
      {"one\ntwo", 3, {10, 32, 300, 18}},
      {"1\n2\n3\n4\n5", 2, {10, 10, 300, 45}},
      {"1\n2\n3\n4\n5", 1, {10, 10, 300, 45}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " v" + std::to_string(c.vAlign));
    auto spec = std::make_shared<ViewSpec>();
    spec->english = spec->french = ViewRect{10, 10, 300, 40};
    spec->font = defaultTaxFont(9);
    spec->vAlign = c.vAlign;
    LabelView label(spec, nullptr);
    EXPECT_EQ(label.textBoxFor(painter, c.text, QRectF(10, 10, 300, 40)), c.box);
  }
}

// On a page with a page background only labels marked as background text draw; lines and
// boxes always draw.
TEST_F(ViewTest, BackgroundPagesDrawOnlyBackgroundTexts) {
  struct Case {
    ViewKind kind;
    bool hasPdf, pdfText, drawn;
  };
  const Case cases[] = {
      {ViewKind::Label, false, false, true}, {ViewKind::Label, true, false, false},
      {ViewKind::Label, true, true, true},   {ViewKind::Line, true, false, true},
      {ViewKind::Rectangle, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(viewKindName(c.kind)) + (c.hasPdf ? " on a background" : "") +
                 (c.pdfText ? " (background text)" : ""));
    auto spec = std::make_shared<ViewSpec>();
    spec->kind = c.kind;
    spec->english = spec->french = c.kind == ViewKind::Line ? ViewRect{10, 20, 90, 20} : ViewRect{10, 10, 80, 20};
    spec->font = defaultTaxFont(12);
    spec->text = spec->frText = "MMMM";
    spec->pdfText = c.pdfText;
    std::unique_ptr<ViewElement> e;
    if (c.kind == ViewKind::Label) e = std::make_unique<LabelView>(spec, nullptr);
    if (c.kind == ViewKind::Line) e = std::make_unique<LineView>(spec, nullptr);
    if (c.kind == ViewKind::Rectangle) e = std::make_unique<RectView>(spec, nullptr);
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    e->drawCellRect(painter, QRectF(0, 0, 100, 40), c.hasPdf, false);
    painter.end();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) dark += image.pixelColor(x, y).lightness() < 128;
    EXPECT_EQ(dark > 0, c.drawn);
  }
}

// A barcode shows the return's image for its index (8 further per page copy), scaled
// without interpolation on screen and on paper.
TEST_F(ViewTest, BarcodeImagesScaleWithoutInterpolation) {
  std::vector<std::pair<int, bool>> asked;
  PageView::setBarcodeSource([&asked](Document*, int index, bool printing) {
    asked.emplace_back(index, printing);
    QImage bars(2, 1, QImage::Format_RGB32);
    bars.setPixelColor(0, 0, Qt::black);
    bars.setPixelColor(1, 0, Qt::white);
    return bars;
  });
  auto spec = std::make_shared<ViewSpec>();
  spec->kind = ViewKind::Pdf417;
  spec->english = spec->french = ViewRect{0, 0, 100, 50};
  spec->pdf417Index = 2;
  spec->instBasedIndex = 1;
  Pdf417View barcode(spec, nullptr);
  EXPECT_EQ(barcode.index(), 10);
  barcode.updateView();
  QImage screen(100, 50, QImage::Format_ARGB32_Premultiplied);
  screen.fill(Qt::red);
  {
    QPainter painter(&screen);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    barcode.drawCellRect(painter, QRectF(0, 0, 100, 50), false, false);
  }
  QImage paper(100, 50, QImage::Format_ARGB32_Premultiplied);
  paper.fill(Qt::red);
  {
    QPainter painter(&paper);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    TaxPagePrintingProxy proxy(nullptr, 0, 792, 0);
    proxy.setPainter(&painter);
    barcode.printTo(proxy, false);
  }
  PageView::setBarcodeSource(nullptr);
  EXPECT_EQ(asked, (std::vector<std::pair<int, bool>>{{10, false}, {10, true}}));
  for (const QImage* image : {&screen, &paper}) {
    EXPECT_EQ(image->pixelColor(48, 25), QColor(Qt::black));
    EXPECT_EQ(image->pixelColor(51, 25), QColor(Qt::white));
  }
}

// Comb fields put one character in each box: from the right unless left aligned, at most as
// many characters as boxes; an amount with decimals splits at its decimal mark.
TEST_F(ViewTest, CombFieldsPlaceOneCharacterPerBox) {
  struct Case {
    const char* text;
    int hAlign;
    bool extraSpace;
    bool english;
    std::vector<std::pair<char, double>> glyphs;  // character, left edge
  };
  // A frame 90 wide at x 10: 9 boxes of 10; with extra space, a gap of 10 and a decimal
  // area of 20 leave 6 boxes of 10 for the whole part (10 to 70); the decimals follow the gap
  // at 81, 10 apart.
  const Case cases[] = {
      {"12345", 3, false, true, {{'1', 50}, {'2', 60}, {'3', 70}, {'4', 80}, {'5', 90}}},
      {"12345", 1, false, true, {{'1', 10}, {'2', 20}, {'3', 30}, {'4', 40}, {'5', 50}}},
      {"1234567890", 3, false, true,
       {{'1', 10}, {'2', 20}, {'3', 30}, {'4', 40}, {'5', 50}, {'6', 60}, {'7', 70}, {'8', 80}, {'9', 90}}},
      {"1234.56", 3, true, true, {{'1', 30}, {'2', 40}, {'3', 50}, {'4', 60}, {'5', 81}, {'6', 91}}},
      {"1234,56", 3, true, false, {{'1', 30}, {'2', 40}, {'3', 50}, {'4', 60}, {'5', 81}, {'6', 91}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto spec = std::make_shared<ViewSpec>();
    spec->kind = ViewKind::UserEntry;
    spec->english = spec->french = ViewRect{10, 0, 90, 15};
    spec->kerning = c.extraSpace ? 8 : 9;
    spec->hAlign = c.hAlign;
    spec->useExtraSpace = c.extraSpace;
    spec->extraSpaceWidth = 10;
    spec->decimalSpaceWidth = 20;
    UserEntryView field(spec, nullptr);
    const auto glyphs = field.combLayout(QString::fromLatin1(c.text), QRectF(10, 0, 90, 15), spec->kerning, c.english);
    std::vector<std::pair<char, double>> got;
    for (const auto& g : glyphs) got.emplace_back(g.c.toLatin1(), g.left);
    EXPECT_EQ(got, c.glyphs);
  }
  // A right-aligned plain field: a bracketed amount gets one point more, any other two less.
  auto spec = std::make_shared<ViewSpec>();
  spec->english = spec->french = ViewRect{0, 0, 90, 15};
  spec->hAlign = 3;
  UserEntryView plain(spec, nullptr);
  EXPECT_EQ(plain.plainTextBox("(125)", QRectF(0, 0, 90, 15), 20, 10), QRectF(0, 5, 91, 10));
  EXPECT_EQ(plain.plainTextBox("125", QRectF(0, 0, 90, 15), 20, 10), QRectF(0, 5, 88, 10));
}

// A captioned box leaves a gap of the caption's width plus 4 in its top edge, starting 2
// points right of the corner, and the edge runs through the middle of the caption.
TEST_F(ViewTest, CaptionedBoxLeavesTheCaptionGap) {
  auto spec = std::make_shared<ViewSpec>();
  spec->kind = ViewKind::CaptionedRectangle;
  spec->english = spec->french = ViewRect{10, 20, 200, 100};
  spec->rectType = 2;
  spec->lineWidth = 1;
  RectViewEx box(spec, nullptr);
  for (double capWidth : {0.0, 50.0}) {
    SCOPED_TRACE(capWidth);
    const QPainterPath path = box.outline(QRectF(10, 20, 200, 100), QSizeF(capWidth, 12));
    // Elements: move, line up, curve (3), line to the gap, move past the gap, ...
    std::vector<QPointF> moves;
    for (int i = 0; i < path.elementCount(); ++i)
      if (path.elementAt(i).isMoveTo()) moves.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1], QPointF(10 + 2 + capWidth + 4, 26));
    EXPECT_EQ(box.captionRect(QRectF(10, 20, 200, 100), QSizeF(capWidth, 12)), QRectF(12, 20, capWidth + 4, 12));
  }
}

// A single-line label too narrow for its text grows to the text's width and moves left by
// the overflow (right aligned) or half of it (centred).
TEST_F(ViewTest, NarrowSingleLineLabelGrowsByItsAlignment) {
  QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  const QFont font = qFontFor(defaultTaxFont(9), &image);
  const double tw = QFontMetricsF(font, &image).horizontalAdvance("A rather long caption");
  ASSERT_GT(tw, 20);
  struct Case {
    int hAlign;
    double x;
  };
  for (const Case& c : {Case{1, 100}, Case{2, 100 - (tw - 20) / 2}, Case{3, 100 - (tw - 20)}}) {
    SCOPED_TRACE(c.hAlign);
    auto spec = std::make_shared<ViewSpec>();
    spec->english = spec->french = ViewRect{100, 10, 20, 12};
    spec->font = defaultTaxFont(9);
    spec->hAlign = c.hAlign;
    LabelView label(spec, nullptr);
    const QRectF box = label.textBoxFor(painter, "A rather long caption", QRectF(100, 10, 20, 12));
    EXPECT_NEAR(box.x(), c.x, 0.01);
    EXPECT_NEAR(box.width(), tw, 0.01);
    EXPECT_NEAR(box.bottom(), 22, 0.01);  // the text sits on the bottom of its box
  }
}

}  // namespace
}  // namespace ld::test
