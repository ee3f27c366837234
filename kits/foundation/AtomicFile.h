// Whole-file replacement that never leaves a half-written file behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace ld {

// Writes `data` to a temporary file beside `target` (created with `mode`), flushes it to disk
// and renames it over `target`. Creates the parent folder (mode 0700) when missing.
// Answers false and a reason in *error on failure; `target` is then unchanged.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view data, mode_t mode,
                         std::string* error = nullptr);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace ld
