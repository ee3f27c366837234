#pragma once
// Replacing a file safely: the bytes go to a temporary file in the same
// folder, are flushed to disk, and the temporary file is renamed over the
// target, so the target holds either its old or its new content.
#include <string>
#include <string_view>

namespace ld {

// The temporary file used while writing path (same folder, hidden name).
std::string temporaryPathFor(const std::string& path);

// Writes bytes to path. Answers false, with a reason in *error, when any step
// fails; the old file is then untouched and no temporary file is left.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace ld
