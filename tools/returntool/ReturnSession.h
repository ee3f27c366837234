#pragma once
// The engine as returntool drives it: one return in the set of open returns, made new or
// read from a file, with its cells addressed as PAGE.CELL[#COPY] and set the way a user's
// typing sets them. Every failure is a ToolError carrying one line for the user.
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/documents/DocumentImpl.h"
#include "engine/documents/Documents.h"
#include "savefile/FileGuard.h"
#include "savefile/FileStructure.h"

namespace ld::returntool {

class ToolError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// PAGE.CELL[#COPY]; copy counts from 1.
struct CellAddress {
  std::string page;
  std::string cell;
  int copy = 1;
  std::string text() const;
};
CellAddress parseCellAddress(const std::string& text);

// PAGE.CELL[#COPY]=VALUE (the value is everything after the first "=").
struct CellAssignment {
  CellAddress address;
  std::string value;
};
CellAssignment parseAssignment(const std::string& text);

// FORM[#COPIES]: a form of the catalogue and the number of copies the return should have
// at least (default 1).
struct FormRequest {
  std::string form;
  int copies = 1;
};
FormRequest parseFormRequest(const std::string& text);

// YYYY-MM-DD as the engine's year + day/1000 number (2013-01-01 -> 2013.001); nothing for a
// text of another form or a day that does not exist.
std::optional<double> parseIsoDate(const std::string& text);

// Identification values of a new return, as the identification tab sets them.
struct Identification {
  int province = 5;                   // the options library's province code
  std::optional<int> companyType;     // 1..6
  std::optional<std::string> fyStart, fyEnd;  // YYYY-MM-DD
  std::optional<std::string> businessNumber;  // nine digits
  std::optional<std::string> albertaAccount;  // Alberta corporate account number (digits)
};

// The engine's log lines stay off unless CORVANE_RETURNTOOL_LOG=1 (or the former
// LEDGERDESK_RETURNTOOL_LOG=1), so that a tool's error is one line.
void quietEngineLog();

// Points the preferences at a temporary folder (unless CORVANE_RETURNTOOL_USE_PREFS=1),
// switches "AllowOverriding" on and registers the tax year. The folder goes once the
// preferences are read, and again with the object should anything have made it anew.
class ToolEnvironment {
public:
  ToolEnvironment();
  ~ToolEnvironment();
  ToolEnvironment(const ToolEnvironment&) = delete;
  ToolEnvironment& operator=(const ToolEnvironment&) = delete;

private:
  void removeTempFolder();
  std::string tempFolder_;
};

class ReturnSession {
public:
  ReturnSession();
  ~ReturnSession();
  ReturnSession(const ReturnSession&) = delete;
  ReturnSession& operator=(const ReturnSession&) = delete;

  // A new return with its identification values and the forms its province requires.
  void createNew(const Identification& id);
  // The first return of a saved file.
  void open(const std::string& path);
  // A new return rolled forward from the first return of last year's saved file.
  void rollForward(const std::string& path);
  // Recalculates (unless nothing changed since the last full recalculation) and writes the
  // return to path.
  void save(const std::string& path);

  // Adds the form, and copies up to the number asked, as the Add Form and Add Copy
  // commands do.
  void addForm(const FormRequest& r);
  // Sets one cell as a user typing or clicking would; the form is added when missing.
  void set(const CellAssignment& a);
  // set() in two steps: the cell and its field, checked (the form and copy are added when
  // missing), then the typing itself.
  struct TypingTarget {
    BaseDocElement* cell = nullptr;
    ViewSpecPtr view;
  };
  TypingTarget typingTarget(const CellAssignment& a);
  void type(const CellAssignment& a, const TypingTarget& target);
  // The text that typed into the cell gives it back its value: its field's editing text.
  std::string typedText(const CellAssignment& a, const TypingTarget& target);
  // The plain text of a cell's value.
  std::string get(const CellAddress& a);
  // A full recalculation of every loaded form, forced.
  void recalculate();
  // Reads every cell of every loaded form, as views showing all pages would: only the cells
  // that are stale are computed.
  void computeStaleCells();

  // Form name -> copy count.
  std::map<std::string, int> forms() const;
  // One line per failing diagnostic: SEVERITY, NAME, PAGE.ELEMENT, English title, tab-separated.
  std::vector<std::string> failingDiagnostics();

  DocumentImpl& document() { return *doc_; }
  // Forms of the opened file whose values could not be read.
  const std::vector<std::string>& readFailures() const { return failures_; }
  // Last year's values the rolled-forward return's cells cannot hold (not stored), a line each.
  const std::vector<std::string>& notRolled() const { return notRolled_; }
  // Values typed that are far beyond any return's amounts, one line a cell.
  const std::vector<std::string>& notices() const { return notices_; }

  // Files whose checksum says they were changed outside the program open too.
  void setAcceptChanged(bool accept) { acceptChanged_ = accept; }

private:
  // Adds the form when the return does not hold it, as the Add Form command does; false when
  // it is not offered.
  bool includeForm(const std::string& formName);
  // The saved file at path, checked: what the path names, its lock, its content's checksum.
  std::shared_ptr<FileStructure> readFile(const std::string& path, const std::string& what, bool checkVersion);
  // Holds the lock of a file the session reads or writes, until the session ends.
  std::shared_ptr<ReturnFileLock> lockFile(const std::string& path);
  void applyIdentification(const Identification& id);
  void publishIdentificationCheck();
  // The form of a page that has a page definition; ToolError otherwise.
  std::string formOfPage(const std::string& page);
  FormDocElement* loadedForm(const std::string& formName) const;

  std::shared_ptr<Documents> documents_;
  DocumentImplPtr doc_;
  // The return's forms in its order, as its table held them when the cell layout was last
  // at this generation (forms come and go only with the layout): computing the stale cells
  // walks them without walking the table. Not holding the forms, it lets them go as before.
  struct HeldForms {
    const DocumentImpl* doc = nullptr;
    unsigned long long layout = 0;
    std::vector<std::weak_ptr<FormDocElement>> forms;
  };
  HeldForms heldForms_;
  std::vector<std::string> failures_;
  std::vector<std::string> notices_;
  std::vector<std::string> notRolled_;
  std::vector<std::shared_ptr<ReturnFileLock>> locks_;
  bool acceptChanged_ = false;
};

}  // namespace ld::returntool
