/*
 * Paints a glossy vertical gradient derived from a single colour. The drawing routine first turns
 * the colour into a parameter set, holding the base colour, a shifted caustic colour, the
 * whitening amounts and the constants of an exponential curve. It then samples the interpolation
 * at even steps and lets Qt blend between the samples. The functions share no state: whatever the
 * interpolation needs travels in the parameters, whose decay values must belong together.
 */
#include "app/steps/GlossGradient.h"

#include <cmath>

#include <QLinearGradient>
#include <QPainter>

namespace ld {

namespace {

constexpr float kDecayRate = 1.2f;

void hsbOf(const float rgb[3], double& h, double& s, double& v) {
  const QColor c = QColor::fromRgbF(rgb[0], rgb[1], rgb[2]);
  float hf, sf, vf;
  c.getHsvF(&hf, &sf, &vf);
  h = hf < 0 ? 0 : hf;  // an achromatic colour answers -1
  s = sf;
  v = vf;
}

}  // namespace

QColor CGColorCreateFromNSColor(QColor::Spec space, const QColor& color) {
  const QColor rgb = color.toRgb();
  QColor out = QColor::fromRgbF(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
  return space == QColor::Rgb ? out : out.convertTo(space);
}

// The weights sum to 1, so white gives 1 and black 0. The fifth root lifts dark colours strongly:
// a mid grey of 0.5 gives about 0.87.
float perceptualGlossFractionForColor(float red, float green, float blue) {
  return std::pow(0.299f * red + 0.587f * green + 0.114f * blue, 0.2f);
}

// Pulls hue and brightness towards a bright yellow or magenta, more strongly the nearer the hue
// already is; alpha is copied unchanged.
void perceptualCausticColorForColor(const float base[4], float caustic[4]) {
  double hue, saturation, brightness;
  hsbOf(base, hue, saturation, brightness);
  double targetHue = 1.0 / 6.0, targetBrightness = 1.0;  // yellow
  // A grey has no usable hue, so it takes the target's own and a slight saturation; otherwise its
  // caustic colour would stay grey.
  if (saturation < 1e-3) {
    hue = targetHue;
    saturation = 0.2;
  }
  // Hue is a circle, so reds just below 1 move below 0 to lie close to yellow: 0.98 becomes -0.02.
  // Hues above 0.7 and up to 0.95 aim for magenta instead.
  if (hue > 0.95)
    hue -= 1.0;
  else if (hue > 0.7)
    targetHue = 5.0 / 6.0, targetBrightness = 1.0;  // magenta
  // The weight is 0.6 when the hue equals the target and falls with distance. For a blue of hue
  // 0.6 it is about 0.20, which moves the hue to about 0.51.
  const double scale = (std::cos((hue - targetHue) * 4.398229640124304) + 1.0) * 0.3;
  double h = targetHue * scale + hue * (1.0 - scale);
  const double v = targetBrightness * scale + brightness * (1.0 - scale);
  if (h < 0) h += 1.0;
  const QColor c = QColor::fromHsvF(static_cast<float>(h), static_cast<float>(saturation), static_cast<float>(v),
                                    base[3]);
  caustic[0] = c.redF();
  caustic[1] = c.greenF();
  caustic[2] = c.blueF();
  caustic[3] = base[3];
}

// Each half rescales its exponential to run from 0 to 1. The upper half goes from topWhitening at
// t = 0 towards middleWhitening; the lower starts at the plain base colour at t = 0.5 and reaches
// the caustic colour at t = 1. Alpha is blended like the other components, so the highlight is
// also more opaque.
void glossInterpolation(const GlossParameters& p, float t, float out[4]) {
  if (t < 0.5f) {
    const float c = std::exp(-2.0f * t * p.decayRate);
    const double progress = 1.0 - (static_cast<double>(c) - p.decayFloor) * p.decayNormalizer;
    const double white = p.topWhitening + (static_cast<double>(p.middleWhitening) - p.topWhitening) * progress;
    for (int i = 0; i < 4; ++i) out[i] = static_cast<float>(p.baseColor[i] * (1.0 - white) + white);
  } else {
    const float c = std::exp(-p.decayRate * (1.0f - 2.0f * (t - 0.5f)));
    const double mix = (static_cast<double>(c) - p.decayFloor) * p.decayNormalizer;
    for (int i = 0; i < 4; ++i)
      out[i] = static_cast<float>(p.baseColor[i] * (1.0 - mix) + p.causticColor[i] * mix);
  }
}

GlossParameters glossParametersForColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  GlossParameters p{};
  p.baseColor[0] = rgb.redF();
  p.baseColor[1] = rgb.greenF();
  p.baseColor[2] = rgb.blueF();
  p.baseColor[3] = rgb.alphaF();
  perceptualCausticColorForColor(p.baseColor, p.causticColor);
  p.decayRate = kDecayRate;
  // The lowest value the exponential reaches, about 0.301 for a rate of 1.2. Subtracting it and
  // multiplying by the normalizer, about 1.43, maps the curve onto 0 to 1.
  p.decayFloor = std::exp(-kDecayRate);
  p.decayNormalizer = 1.0f / (1.0f - p.decayFloor);
  const float f = perceptualGlossFractionForColor(p.baseColor[0], p.baseColor[1], p.baseColor[2]);
  p.topWhitening = 0.6f * f;
  p.middleWhitening = 0.2f * f;
  return p;
}

void DrawGlossGradient(QPainter& painter, const QColor& color, const QRectF& rect) {
  const GlossParameters p = glossParametersForColor(color);
  // Qt's y grows downwards: t = 0 at the rectangle's top edge.
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  // The shading sampled at even steps; the painting stays inside the rectangle.
  constexpr int kStops = 64;
  // Inclusive, giving 65 stops so that t = 1 has its own. The step in colour at t = 0.5 falls
  // between stops 31 and 32 and is blended over 1/64 of the height.
  for (int i = 0; i <= kStops; ++i) {
    const float t = static_cast<float>(i) / kStops;
    float c[4];
    glossInterpolation(p, t, c);
    gradient.setColorAt(t, QColor::fromRgbF(c[0], c[1], c[2], c[3]));
  }
  painter.save();
  painter.setClipRect(rect);
  painter.fillRect(rect, gradient);
  painter.restore();
}

}  // namespace ld
