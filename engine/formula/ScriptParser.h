#pragma once
// The formula language: scripts of page elements and diagnostics, and scripts written on
// their own in map, constant and diagnostic files.
#include <string>
#include <string_view>

#include "engine/formula/SourceText.h"

namespace ld::formula {

// Parses the script at the read position of `src` (`= expr`, `=:k expr` or a `{ block }`)
// and leaves the position at what follows it. Throws FormError.
ScriptPtr parseScriptAt(SourceText& src, const std::string& page, const std::string& cell,
                        const std::string& selector);

// Parses one script written on its own (map, constant or diagnostic files in the same
// language): the text starts with `= expr`, `=:k expr` or a `{ block }`. Reads without a
// page name read `page`; the script is performed as `selector`. Throws FormError.
ScriptPtr parseScriptText(const std::string& path, std::string_view text, const std::string& page,
                          const std::string& cell, const std::string& selector);

}  // namespace ld::formula
