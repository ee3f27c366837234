#include "engine/views/ViewSupport.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>

#include <QPaintDevice>

#include "engine/elements/StyleTypes.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ServiceContainer.h"
#include "helperkit/Helperkit.h"
#include "options/OptionsMgr.h"

namespace ld {

namespace {

template <class T>
std::optional<QColor> colorFromAny(const std::any& a) {
  if (auto p = std::any_cast<std::shared_ptr<const T>>(&a); p && *p)
    return QColor::fromRgbF(float((*p)->red), float((*p)->green), float((*p)->blue), float((*p)->alpha));
  if (auto p = std::any_cast<std::shared_ptr<T>>(&a); p && *p)
    return QColor::fromRgbF(float((*p)->red), float((*p)->green), float((*p)->blue), float((*p)->alpha));
  if (auto p = std::any_cast<T>(&a))
    return QColor::fromRgbF(float(p->red), float(p->green), float(p->blue), float(p->alpha));
  return std::nullopt;
}

}  // namespace

bool viewIsEnglish() { return RuntimeOptions::isEnglish(); }

QString drawnFamily(const TaxFont& font) {
  if (!font.runtimeFamily.empty()) return qs(font.runtimeFamily);
  if (font.family.empty() || font.family == "Arial" || font.family == "Microsoft Sans Serif" ||
      font.family == "Helvetica" || font.family == "Lucida Grande")
    return QStringLiteral("Liberation Sans");
  return qs(font.family);
}

TaxFont defaultTaxFont(float size) {
  TaxFont f;
  f.family = "Arial";
  f.runtimeFamily = "Liberation Sans";
  f.size = size;
  return f;
}

QFont qFontFor(const TaxFont& font, const QPaintDevice* device, double sizeFactor) {
  QFont f(drawnFamily(font));
  const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72.0;
  const double size = (font.size > 0 ? font.size : 9.0) * sizeFactor;
  f.setPointSizeF(std::max(0.1, size * 72.0 / dpi));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(false);
  f.setKerning(true);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

Qt::Alignment horizontalAlignment(int code) {
  switch (Helperkit::alignment(code)) {
    case TextAlignment::Center: return Qt::AlignHCenter;
    case TextAlignment::Right: return Qt::AlignRight;
    case TextAlignment::Left: break;
  }
  return Qt::AlignLeft;
}

QColor toQColor(const Color& c) {
  return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

std::optional<QColor> styleColorNamed(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name[0] == '#') {
    QColor c(qs(name));
    if (c.isValid()) return c;
    return std::nullopt;
  }
  auto cls = ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear("TaxColors"));
  if (cls && cls->respondsTo(name)) {
    std::any a = cls->perform(name, {});
    if (auto c = colorFromAny<TaxColor>(a)) return c;
  }
  return std::nullopt;
}

CellColors cellColors() {
  CellColors c;
  c.dataEntry = toQColor(OptionsMgr::dataEntryCellBackColor());
  c.calculated = toQColor(OptionsMgr::calculatedCellBackColor());
  c.legitimateOverride = toQColor(OptionsMgr::legitimateOverriddenBackColor());
  c.illegitimateOverride = toQColor(OptionsMgr::illegitimateOverriddenBackColor());
  return c;
}

namespace {
double luminance(const QColor& c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTextColor(const QColor& preferred, const QColor& fill) {
  if (fill.alpha() == 0 || contrastRatio(preferred, fill) >= 4.5) return preferred;
  // Darker (on a light fill) or lighter (on a dark one) in the same hue, else black or white.
  const QColor black(Qt::black), white(Qt::white);
  const bool darkText = contrastRatio(black, fill) >= contrastRatio(white, fill);
  QColor c = preferred;
  for (int step = 0; step < 12; ++step) {
    c = darkText ? c.darker(115) : c.lighter(115);
    if (contrastRatio(c, fill) >= 4.5) return c;
  }
  return darkText ? black : white;
}

bool optionAllowOverriding() { return OptionsMgr::allowOverriding(); }
bool optionZeroSuppress() { return OptionsMgr::zeroSuppress(); }
bool optionStepsMode() { return OptionsMgr::isStepsMode(); }

bool pageHasDecimalPoints(const std::string& pageName) {
  const auto& pages = OptionsMgr::pagesWithDecimal();
  return std::find(pages.begin(), pages.end(), pageName) != pages.end();
}

}  // namespace ld
