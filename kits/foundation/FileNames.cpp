/*
 * Rewrites text into a single path component, and joins a name to a folder only if it is one.
 */
#include "foundation/FileNames.h"

#include <filesystem>

namespace ld {

std::string safeFileName(const std::string& proposed, char slash) {
  // The replacement must not itself bring in a separator, a dot or a control character. The cast
  // keeps bytes from 0x80 up from counting as negative.
  if (slash == '/' || slash == '\\' || slash == '.' || static_cast<unsigned char>(slash) < 0x20) slash = '_';
  std::string out;
  for (unsigned char c : proposed) {
    if (c == '/') out += slash;
    else if (c == '\\' || c < 0x20 || c == 0x7f || c == ':') out += '_';
    else out += static_cast<char>(c);
  }
  size_t dots = 0;
  while (dots < out.size() && out[dots] == '.') ++dots;
  // Only the leading dots change: "..a.txt" becomes "__a.txt".
  for (size_t i = 0; i < dots; ++i) out[i] = '_';
  if (out.empty()) out = "Untitled";
  return out;
}

std::optional<std::string> pathInFolder(const std::string& folder, const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return std::nullopt;
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace ld
