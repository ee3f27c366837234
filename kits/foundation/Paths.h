// Where the user's files and the program's resources are.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace ld {

// $HOME, or the password database's home folder; empty when neither is known.
std::filesystem::path homeFolder();
// $XDG_CONFIG_HOME/corvane (when absolute), else $HOME/.config/corvane; empty when
// no home folder is known. A folder left under the former name "ledgerdesk" is moved here first.
std::filesystem::path configFolder();
// $XDG_DATA_HOME/corvane (when absolute), else $HOME/.local/share/corvane, with the same move.
std::filesystem::path dataFolder();
// The user's documents folder: $XDG_DOCUMENTS_DIR, else XDG_DOCUMENTS_DIR of
// <config home>/user-dirs.dirs, else $HOME/Documents; empty when no home is known.
std::filesystem::path documentsFolder();
// The folder of the running program (from /proc/self/exe); empty when unknown.
std::filesystem::path executableFolder();
// $CORVANE_RESOURCES (or the former $LEDGERDESK_RESOURCES) when set; else the first existing
// of <exe>/resources, <exe>/../share/corvane and <exe>/../resources; else <exe>/resources.
std::filesystem::path resourceFolder();
// A resource file by name and extension (optionally in a subfolder of the resource folder).
// Names that would leave the resource folder (absolute, "..") give nullopt, as do missing files.
std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view extension,
                                                     std::string_view subfolder = {});

}  // namespace ld
