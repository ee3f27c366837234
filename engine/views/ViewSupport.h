#pragma once
// Small helpers shared by the page views: language, geometry, fonts, alignment, style
// colours and the colours of the user's options.
#include <optional>
#include <string>

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <Qt>

#include "engine/elements/ViewSpec.h"
#include "foundation/Color.h"

class QPaintDevice;
class QPainter;

namespace ld {

// The interface language, asked afresh at every draw.
bool viewIsEnglish();

inline QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string ss(const QString& s) { return s.toUtf8().toStdString(); }
inline QRectF toQRect(const ViewRect& r) { return QRectF(r.x, r.y, r.w, r.h); }
inline const ViewRect& currentRectOf(const ViewSpec& v) { return viewIsEnglish() ? v.english : v.french; }

// The family drawn for a font: its run-time family, else a metric twin of the forms' families.
QString drawnFamily(const TaxFont& font);
// A font whose size, drawn on `device` without a transform, is `font.size` device units;
// page drawing then scales the painter to the zoom (screen) or to points (paper).
QFont qFontFor(const TaxFont& font, const QPaintDevice* device, double sizeFactor = 1.0);
// The default font of a view without one: Liberation Sans 9.
TaxFont defaultTaxFont(float size = 9.0f);

// Form alignment code to a horizontal Qt alignment (2 centred, 3 right, else left).
Qt::Alignment horizontalAlignment(int code);

QColor toQColor(const Color& c);

// A colour of the year's style table by name ("Color1"), through the class registry; a
// "#RRGGBB" text is read as it stands. None for an empty or unknown name.
std::optional<QColor> styleColorNamed(const std::string& name);

// The colours of cells, from the user's options.
struct CellColors {
  QColor dataEntry, calculated, legitimateOverride, illegitimateOverride;
};
CellColors cellColors();

// The contrast ratio of two colours (1 to 21), from their relative luminance.
double contrastRatio(const QColor& a, const QColor& b);
// The preferred text colour when it reads on the fill at 4.5:1 or better, else black or white,
// whichever reads better.
QColor readableTextColor(const QColor& preferred, const QColor& fill);

// The options a view reads at each use.
bool optionAllowOverriding();
bool optionZeroSuppress();
bool optionStepsMode();
bool pageHasDecimalPoints(const std::string& pageName);

}  // namespace ld
