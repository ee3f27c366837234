#pragma once
// File names made from what a return holds (a company name, a business number): one plain
// name inside its folder.
#include <optional>
#include <string>

namespace ld {

// A proposed file name reduced to one plain name inside its folder: "/" becomes `slash`;
// "\", ":", control characters and leading dots become "_"; empty gives "Untitled".
std::string safeFileName(const std::string& proposed, char slash = '_');
// folder/name when name stays inside folder; nullopt for a name with separators or "..".
std::optional<std::string> pathInFolder(const std::string& folder, const std::string& name);

}  // namespace ld
