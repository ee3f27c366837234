#pragma once
// The glossy gradient of the steps header: a whitened highlight in the upper half fading
// towards the middle, and a shift towards a caustic colour in the lower half.
#include <QColor>
#include <QRectF>

class QPainter;

namespace ld {

struct GlossParameters {
  float baseColor[4];
  float causticColor[4];
  float decayRate;
  float decayNormalizer;
  float decayFloor;
  float topWhitening;
  float middleWhitening;
};

// The colour converted to RGB; its components make a colour in the given colour model.
QColor CGColorCreateFromNSColor(QColor::Spec space, const QColor& color);
float perceptualGlossFractionForColor(float red, float green, float blue);
void perceptualCausticColorForColor(const float base[4], float caustic[4]);
// The colour at t in [0, 1]: t = 0 the top edge, t = 1 the bottom.
void glossInterpolation(const GlossParameters& params, float t, float out[4]);
// The parameters DrawGlossGradient uses for a colour.
GlossParameters glossParametersForColor(const QColor& color);
void DrawGlossGradient(QPainter& painter, const QColor& color, const QRectF& rect);

}  // namespace ld
