#pragma once
// Lays a page view out as it draws, with the fonts it draws in, and reports the texts that do
// not fit: a label's text over another label's text, over a cell (whose fill cuts it) or past
// the page's edge. A text wider than its box with nothing in its way reads whole and passes. Coordinates are page points in the page view's current language.
#include <string>
#include <vector>

#include <QRectF>

namespace ld {

class PageView;

struct LayoutProblem {
  std::string element;  // "label \"Text\"" or the cell's name
  std::string problem;  // what is wrong, in one line
};

struct LayoutCheckOptions {
  double tolerance = 2.0;  // overlaps up to this many points pass
};

std::vector<LayoutProblem> checkPageLayout(PageView& page, const LayoutCheckOptions& options = {});

}  // namespace ld
