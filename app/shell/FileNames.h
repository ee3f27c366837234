#pragma once
// File names the shell proposes or accepts.
#include <optional>
#include <string>

namespace ld {

// A proposed file name reduced to one plain name inside its folder: separators, control
// characters and leading dots are replaced by "_"; empty gives "Untitled".
std::string safeFileName(const std::string& proposed);
// folder/name when name stays inside folder; nullopt for a name with separators or "..".
std::optional<std::string> pathInFolder(const std::string& folder, const std::string& name);

}  // namespace ld
