/*
 * Collects the text rectangles of the labels that have something to draw and compares them three
 * ways: with one another, with the sheet and with the cells' rectangles. The page is refreshed
 * first, so the texts are the current ones, and each finding names the text, what it meets and
 * where.
 */
#include "engine/views/LayoutCheck.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include <QImage>
#include <QPainter>

#include "engine/views/ControlViews.h"
#include "engine/views/DrawnElements.h"
#include "engine/views/PageView.h"
#include "engine/views/ViewSupport.h"

namespace ld {

namespace {

struct Ink {
  std::string what;
  std::vector<QRectF> boxes;  // one a line of text
};

std::string describe(const QRectF& r) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(1);
  s << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
  return s.str();
}

std::string shortened(const std::string& text) {
  std::string t = text;
  std::replace(t.begin(), t.end(), '\n', ' ');
  // A text of 61 characters comes out as its first 57 and three dots, 60 in all.
  return t.size() > 60 ? t.substr(0, 57) + "..." : t;
}

bool overlapBeyond(const QRectF& a, const QRectF& b, double tol) {
  const QRectF i = a.intersected(b);
  // Both sides must exceed the tolerance: at 2.0 an overlap 40 wide and 1.5 high passes.
  // Rectangles that do not meet give an empty intersection and pass too.
  return i.width() > tol && i.height() > tol;
}

// The boxes the label's text covers as the label draws it; adds the overflow past its own box.
Ink inkOf(const LabelView& label, const std::string& text, QPainter& painter) {
  return Ink{"label \"" + shortened(text) + "\"", label.inkBoxes(painter, text, label.currentRect())};
}

}  // namespace

std::vector<LayoutProblem> checkPageLayout(PageView& page, const LayoutCheckOptions& opt) {
  std::vector<LayoutProblem> problems;
  // Nothing reads this image; it only gives the painter a device on which fonts can be measured.
  QImage device(8, 8, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&device);
  page.updateView();

  std::vector<Ink> texts;
  for (const auto& element : page.labels()) {
    auto* label = dynamic_cast<LabelView*>(element.get());
    if (!label || (page.hasPdf() && !label->isPdfText())) continue;
    auto text = label->textToDraw();
    if (!text || text->find_first_not_of(" \t\n") == std::string::npos) continue;
    texts.push_back(inkOf(*label, *text, painter));
  }
  // Stops at the first two lines that meet, so a pair of labels gives at most one problem.
  auto firstOverlap = [&](const Ink& a, const Ink& b) -> std::optional<QRectF> {
    for (const QRectF& x : a.boxes)
      for (const QRectF& y : b.boxes)
        if (overlapBeyond(x, y, opt.tolerance)) return x.intersected(y);
    return std::nullopt;
  };
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j)
      if (auto at = firstOverlap(texts[i], texts[j]))
        problems.push_back({texts[i].what, "over " + texts[j].what + " at " + describe(*at)});
  const QRectF frame = page.frameSize();
  // The sheet is as deep as the frame or the print depth, whichever is more.
  const QRectF sheet(0, 0, frame.width(), std::max<double>(frame.height(), page.printingDepth()));
  for (const Ink& t : texts)
    for (const QRectF& b : t.boxes)
      if (!sheet.adjusted(-opt.tolerance, -opt.tolerance, opt.tolerance, opt.tolerance).contains(b)) {
        problems.push_back({t.what, "past the page's edge at " + describe(b)});
        // One line past the edge is enough to report the label; its other lines are not listed.
        break;
      }
  for (const Ink& t : texts)
    for (const auto& control : page.controls()) {
      const QRectF cell = control->currentRect();
      const auto hit = std::find_if(t.boxes.begin(), t.boxes.end(),
                                    [&](const QRectF& b) { return overlapBeyond(b, cell, opt.tolerance); });
      if (hit != t.boxes.end())
        problems.push_back({t.what, "over cell " + control->spec().elementName + " at " + describe(hit->intersected(cell))});
    }
  return problems;
}

}  // namespace ld
