#pragma once
// What the page builder's data-entry views (user-entry fields, wrapped step elements) take
// alike from their arguments.
#include "engine/elements/GenHelper.h"

namespace ld {

// A rectangle of form units in points.
inline ViewRect pointRect(int x, int y, int w, int h) {
  return ViewRect{toPoints(x), toPoints(y), toPoints(w), toPoints(h)};
}

template <class Args>
void setEntryViewFields(ViewSpec& v, const Args& a) {
  v.elementName = a.Name;
  v.english = pointRect(a.X, a.Y, a.Width, a.Height);
  v.french = pointRect(a.frX, a.frY, a.FrWidth, a.FrHeight);
  v.formatterName = a.TaxFormat;
  v.legitimate = a.Legitimate;
  v.immutable = a.IMMUTABLE;
  v.zSuppress = a.ZSuppress;
  v.language = a.Language;
  v.kerning = a.Kerning;
  v.hasScript = a.HasScript;
  v.isCalculated = a.IsCalculated;
  v.extendedDays = a.ExtendedDays;
  v.minDate = a.MinDate;
  v.maxDate = a.MaxDate;
  v.hAlign = a.HAlign;
  v.vAlign = a.VAlign;
  v.multiLine = a.MultiLine;
}

}  // namespace ld
