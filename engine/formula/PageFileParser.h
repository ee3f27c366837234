#pragma once
// Page files, the `use` files they read and diagnostics files: one line per element,
// diagnostic or setting, after template expansion.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/formula/SourceText.h"

namespace ld::formula {

// Answers the text of a `use` file by its name, or nullopt when there is none.
using UseResolver = std::function<std::optional<std::string>(const std::string& name)>;

// Parses one page file. Throws FormError.
PageDefPtr parsePage(const std::string& path, std::string_view text, const UseResolver& resolveUse);

// Parses a diagnostics file of the page `page`: `diags`, `diag` and `target` lines only.
// The result holds a `diags` element per list and the records; form=, page= and reads
// without a page name default to `page`. Throws FormError.
PageDefPtr parseDiagnosticsFile(const std::string& path, std::string_view text, const std::string& page);

}  // namespace ld::formula
