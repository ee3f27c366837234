#pragma once
// Template expansion, the first pass over every form-definition file.
#include <string>
#include <string_view>

#include "engine/formula/SourceText.h"

namespace ld::formula {

// Expands every `repeat v=a..b` ... `end` block; ${expr} in the body is replaced by the value
// of an integer expression over the loop variables. Nested blocks are allowed. Throws FormError.
ExpandedText expandTemplates(const std::string& path, std::string_view text);

}  // namespace ld::formula
