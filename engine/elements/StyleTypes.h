#pragma once
// The shared style objects the views draw with: the year's style classes answer them by name
// ("Font1", "Color1"); their values come from the year's style files.
#include <memory>

#include "engine/elements/ViewSpec.h"

namespace ld {

// A font of the pages: `family` is the name the forms use ("Arial"), `runtimeFamily` the
// family drawn in its place ("Liberation Sans").
using TaxFontPtr = std::shared_ptr<const TaxFont>;

// A device colour; components are fractions from 0 to 1.
struct TaxColor {
  double red = 0, green = 0, blue = 0, alpha = 1;
  bool grey = false;  // made as a grey level (red = green = blue)
  bool operator==(const TaxColor&) const = default;
};
using TaxColorPtr = std::shared_ptr<const TaxColor>;

}  // namespace ld
