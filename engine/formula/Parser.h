#pragma once
// Reading form-definition files: template expansion, then one pass over the expanded text.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formula/Ast.h"

namespace ld::formula {

// A file that does not parse. what() reads "file:line:column: message".
class FormError : public std::runtime_error {
public:
  FormError(std::string file, int line, int col, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  int column() const { return col_; }
  const std::string& message() const { return message_; }

private:
  std::string file_;
  int line_, col_;
  std::string message_;
};

// The expanded text of a file and, for each of its lines, the line of the file it came from.
struct ExpandedText {
  std::string text;
  std::vector<int> origin;  // origin[i] = 1-based source line of expanded line i
};

// Expands every `repeat v=a..b` ... `end` block; ${expr} in the body is replaced by the value
// of an integer expression over the loop variables. Nested blocks are allowed.
ExpandedText expandTemplates(const std::string& path, std::string_view text);

// Answers the text of a `use` file by its name, or nullopt when there is none.
using UseResolver = std::function<std::optional<std::string>(const std::string& name)>;

// Parses one page file. Throws FormError.
PageDefPtr parsePage(const std::string& path, std::string_view text, const UseResolver& resolveUse);

// Parses a diagnostics file of the page `page`: `diags`, `diag` and `target` lines only.
// The result holds a `diags` element per list and the records; form=, page= and reads
// without a page name default to `page`. Throws FormError.
PageDefPtr parseDiagnosticsFile(const std::string& path, std::string_view text, const std::string& page);

// Parses one script written on its own (map, constant or diagnostic files in the same
// language): the text starts with `= expr`, `=:k expr` or a `{ block }`. Reads without a
// page name read `page`; the script is performed as `selector`. Throws FormError.
ScriptPtr parseScriptText(const std::string& path, std::string_view text, const std::string& page,
                          const std::string& cell, const std::string& selector);

}  // namespace ld::formula
