/*
 * Keeps the print formats, each a named list of forms with a print choice and a number of copies,
 * and reads and writes them as tab-separated text. Loading takes the user's file if there is one,
 * else the shipped one, fits each format to the catalogue's list of forms and splits the formats
 * into user-defined and predefined. Changes then apply to shared PrintFormat objects in memory
 * until saveFormatCollection writes both groups back. Lookups go by name, so adding, copying and
 * renaming refuse a name already present in either group.
 */
#include "app/printing/PrintFormats.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>

#include "engine/documents/FormCatalogue.h"
#include "engine/runtime/ServiceContainer.h"
#include "foundation/AtomicFile.h"
#include "foundation/Paths.h"
#include "foundation/Log.h"

namespace fs = std::filesystem;

namespace ld {

// Reads a number from the start of the text and ignores what follows: " 12 sets" gives 12, "-3"
// gives -3, and "abc" or no text gives 0.
int leadingInteger(const std::optional<std::string>& text) {
  if (!text) return 0;
  const std::string& s = *text;
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    // Clamping at every digit also keeps v * 10 far from overflow, however long the digit string
    // is.
    if (v > 1000000) v = 1000000;  // far beyond any number of copies
  }
  return static_cast<int>(negative ? -v : v);
}

// Replaces a missing, non-numeric, zero or negative count by "1". Other text is kept as written,
// so "3 sets" stays "3 sets" and is turned into 3 only by printableFormsWithPrintOption. The item
// constructor applies this, so parsed and copied items pass through it.
std::optional<std::string> PrintFormatItem::normalCopies(const std::optional<std::string>& copies) {
  if (!copies || leadingInteger(copies) <= 0) return std::string("1");
  return copies;
}

PrintFormatItem::PrintFormatItem(std::string form, std::optional<std::string> prov, std::string choice,
                                 std::optional<std::string> n)
    : formName(std::move(form)), province(std::move(prov)), printChoice(std::move(choice)),
      copies(normalCopies(n)) {}

// ---- PrintFormat -----------------------------------------------------------------------------

PrintFormatPtr PrintFormat::copyFormat(const std::string& newName) const {
  // A copy is user-defined whatever its source was, which makes a copied predefined format
  // editable.
  auto copy = std::make_shared<PrintFormat>(newName, true);
  for (const auto& it : formatItems)
    copy->formatItems.emplace_back(it.formName, it.province, it.printChoice, it.copies);
  return copy;
}

// Leaves exactly one item per known form. Items with an empty or unknown form name are dropped, a
// repeated form overwrites the earlier item in its place, and missing forms are appended as
// kIfSelected. With known forms A, B, C and items B1, X, B2, the result is B2, A, C, so callers
// sort again afterwards.
bool PrintFormat::verifyItems(const std::vector<std::string>& formNames) {
  const std::set<std::string> known(formNames.begin(), formNames.end());
  std::vector<PrintFormatItem> kept;
  std::map<std::string, size_t> at;
  for (auto& it : formatItems) {
    if (it.formName.empty() || !known.count(it.formName)) continue;
    if (auto f = at.find(it.formName); f != at.end()) {
      kept[f->second] = std::move(it);
      continue;
    }
    // Records the index before the push, when size() is still the position the item will take.
    at[it.formName] = kept.size();
    kept.push_back(std::move(it));
  }
  for (const auto& name : formNames)
    if (!at.count(name)) {
      PrintFormatItem added;
      added.formName = name;
      added.printChoice = kIfSelected;
      at[name] = kept.size();
      kept.push_back(std::move(added));
    }
  formatItems = std::move(kept);
  return true;
}

// The stable sort keeps repeated forms in file order, so that verifyItems lets the last one win.
void PrintFormat::sortItems() {
  std::stable_sort(formatItems.begin(), formatItems.end(),
                   [](const PrintFormatItem& a, const PrintFormatItem& b) { return a.formName < b.formName; });
}

std::map<std::string, PrintChoiceInf> PrintFormat::printableFormsWithPrintOption() const {
  std::map<std::string, PrintChoiceInf> out;
  // Copies leave here as a number; an item without a count gives 0, and a repeated form keeps its
  // last entry.
  for (const auto& it : formatItems) out[it.formName] = PrintChoiceInf(it.printChoice, leadingInteger(it.copies));
  return out;
}

// Selecting sets kIfSelected, not kAlways. The previous choices are overwritten, so unselecting
// and selecting again doesn't bring them back.
void PrintFormat::selectUnSelectAll(bool select) {
  for (auto& it : formatItems) it.printChoice = select ? kIfSelected : kNever;
}

// Orders formats as an outline would list them: the predefined heading, predefined formats, the
// user-defined heading, user-defined formats. Names decide only within the same rank. Callers
// should test the sign, as string compare may return values other than -1 and 1.
int PrintFormat::compare(const PrintFormat& other) const {
  auto rank = [](const PrintFormat& f) {
    if (f.formatName == FormatterCollection::kPreDefined) return 0;
    if (!f.isUserDefined) return 1;
    if (f.formatName == FormatterCollection::kUserDefined) return 2;
    return 3;
  };
  const int a = rank(*this), b = rank(other);
  if (a != b) return a < b ? -1 : 1;
  return formatName.compare(other.formatName);
}

// ---- the file ----------------------------------------------------------------------------------

namespace {

// Keeps tabs and line breaks in names from being taken for field or line ends. The backslash is
// escaped too, so that a name holding a literal backslash and "t" doesn't come back as a tab.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A lone backslash at the end of the text has nothing to escape and is kept as it is.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char n = s[++i];
    // Any other escaped character stands for itself, which is also how a doubled backslash becomes
    // a single one.
    out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
  }
  return out;
}

// Splits at real tabs first and unescapes each piece afterwards, so an escaped tab stays inside
// its field. The result has at least one element, even for an empty line, which lets parse read
// f[0] without a check; a trailing tab adds an empty last field.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    out.push_back(unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

std::optional<std::string> optionalField(const std::string& s) {
  if (s.empty()) return std::nullopt;
  return s;
}

}  // namespace

// Gives nullopt when the first line that is neither blank nor a comment isn't the header, or when
// there is no such line. A file with only the header is valid and gives an empty list.
std::optional<std::vector<PrintFormatPtr>> PrintFormatsFile::parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  bool header = false;
  std::vector<PrintFormatPtr> out;
  PrintFormatPtr current;
  bool skipping = false;  // items of a format named like a group
  while (std::getline(in, line)) {
    // Accepts files with Windows line ends. A carriage return belonging to a name is written
    // escaped, so this can't cut one off.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (!header) {
      if (line != kHeader) return std::nullopt;
      header = true;
      continue;
    }
    const auto f = fields(line);
    if (f[0] == "format" && f.size() >= 2) {
      // A format named like one of the two groups is dropped with its items: current stays null
      // until the next format line, and item lines without a current format are passed over.
      skipping = f[1] == FormatterCollection::kUserDefined || f[1] == FormatterCollection::kPreDefined;
      current = nullptr;
      if (skipping) continue;
      current = std::make_shared<PrintFormat>(f[1], f.size() >= 3 && f[2] == "user");
      out.push_back(current);
    } else if (f[0] == "item" && f.size() >= 3) {
      if (!current) continue;
      // The file stores form, choice, province, copies, while the constructor takes the province
      // before the choice. Province and copies may be absent or empty; both read as no value, and
      // the constructor then turns missing copies into "1".
      PrintFormatItem item(f[1], f.size() >= 4 ? optionalField(f[3]) : std::nullopt, f[2],
                           f.size() >= 5 ? optionalField(f[4]) : std::nullopt);
      current->formatItems.push_back(std::move(item));
    }
    // Other lines are left for later versions of the file.
  }
  if (!header) return std::nullopt;
  return out;
}

// Writes the layout that parse reads, with all fields of an item present even when empty, so that
// copies stays in fifth place when there is no province.
std::string PrintFormatsFile::write(const std::vector<PrintFormatPtr>& formats) {
  std::ostringstream out;
  out << kHeader << "\n";
  for (const auto& f : formats) {
    out << "format\t" << escape(f->formatName) << "\t" << (f->isUserDefined ? "user" : "predefined") << "\n";
    for (const auto& it : f->formatItems)
      out << "item\t" << escape(it.formName) << "\t" << escape(it.printChoice) << "\t"
          << escape(it.province.value_or("")) << "\t" << escape(it.copies.value_or("")) << "\n";
  }
  return out.str();
}

// An unreadable file and one with the wrong header both come back as nullopt, so the caller can
// fall back in either case.
std::optional<std::vector<PrintFormatPtr>> PrintFormatsFile::read(const fs::path& path) {
  auto text = readWholeFile(path);
  if (!text) return std::nullopt;
  return parse(*text);
}

// ---- the collection ------------------------------------------------------------------------

FormatterCollection::Locations FormatterCollection::defaultLocations() {
  Locations where;
  // Without a data folder userFile stays empty; loading then uses the shipped file, and saving
  // fails.
  if (fs::path data = dataFolder(); !data.empty()) where.userFile = data / kFileName;
  if (auto r = pathForResource("PrintFormatsT2", "fmt")) where.resourceFile = *r;
  return where;
}

// Takes the form names from the registered catalogue service, or from a fresh catalogue when none
// is registered.
std::vector<std::string> FormatterCollection::printSequence() {
  if (auto c = ServiceContainer::container().service<SuiteCatalogue>("FormsManager"))
    return c->printableFormsInformation();
  return SuiteCatalogue().printableFormsInformation();
}

FormatterCollection::FormatterCollection() : FormatterCollection(defaultLocations(), printSequence()) {}

FormatterCollection::FormatterCollection(Locations where, std::vector<std::string> formNames)
    : where_(std::move(where)), formNames_(std::move(formNames)) {
  loadFormatCollection();
}

// An existing user file serves for both reading and writing. Until there is one, reading goes to
// the shipped file and writing still to the user's path, so the first save creates the user's copy
// and the shipped file isn't written.
fs::path FormatterCollection::formatFilePath(bool forReading) const {
  std::error_code ec;
  if (!where_.userFile.empty() && fs::exists(where_.userFile, ec)) return where_.userFile;
  return forReading ? where_.resourceFile : where_.userFile;
}

namespace {

std::optional<std::vector<PrintFormatPtr>> readFormats(const FormatterCollection& c) {
  const fs::path path = c.formatFilePath(true);
  if (path.empty()) return std::nullopt;
  auto formats = PrintFormatsFile::read(path);
  if (!formats && path != c.locations().resourceFile && !c.locations().resourceFile.empty()) {
    // An unreadable user copy would leave no format at all: the shipped ones stand in.
    logger("printing").warn("Couldn't read the print formats of {}; using the shipped copy", path);
    formats = PrintFormatsFile::read(c.locations().resourceFile);
  }
  if (!formats) logger("printing").warn("Couldn't read any print format file");
  return formats;
}

}  // namespace

// Replaces both groups and thus drops unsaved changes; earlier PrintFormatPtr values no longer
// belong to the collection. Returns false when no file could be read, which leaves the groups
// empty and no current format.
bool FormatterCollection::loadFormatCollection() {
  userDefined_.clear();
  preDefined_.clear();
  defaultFormat_.reset();
  auto formats = readFormats(*this);
  if (formats)
    for (auto& f : *formats) {
      f->sortItems();
      f->verifyItems(formNames_);
      // Sorted again because verifyItems appends missing forms at the end.
      f->sortItems();
      (f->isUserDefined ? userDefined_ : preDefined_).push_back(f);
      if (f->formatName == kDefaultName) defaultFormat_ = f;
    }
  resetCurrentFormat();
  return formats.has_value();
}

// Picks the first predefined format, else the first user-defined one, else none.
void FormatterCollection::resetCurrentFormat() {
  currentFormat_.reset();
  if (!preDefined_.empty()) currentFormat_ = preDefined_.front();
  else if (!userDefined_.empty()) currentFormat_ = userDefined_.front();
}

bool FormatterCollection::saveFormatCollection() {
  const fs::path path = formatFilePath(false);
  std::string error = "no user folder";
  if (!path.empty()) {
    // The predefined formats are written as well: once the user's file exists it is read instead
    // of the shipped one, so leaving them out would lose them at the next load.
    std::vector<PrintFormatPtr> all(userDefined_);
    all.insert(all.end(), preDefined_.begin(), preDefined_.end());
    if (writeFileAtomically(path, PrintFormatsFile::write(all), 0644, &error)) return true;
  }
  logger("printing").warn("Couldn't save format File ({})", error);
  return false;
}

// Reads the file afresh, so it gives the stored formats and not the changes held in memory. Items
// are sorted but not matched against the form names.
std::vector<PrintFormatPtr> FormatterCollection::formatCollection() const {
  auto formats = readFormats(*this);
  if (!formats) return {};
  for (auto& f : *formats) f->sortItems();
  return *formats;
}

// Compares names exactly, case included, and searches the user-defined group first. The result is
// the shared object itself, so changes made through it show up in the collection.
PrintFormatPtr FormatterCollection::isAlreadPresent(const std::string& name) const {
  for (const auto* g : {&userDefined_, &preDefined_})
    for (const auto& f : *g)
      if (f->formatName == name) return f;
  return nullptr;
}

bool FormatterCollection::addNewFormat(const std::string& name, bool userDefined) {
  if (isAlreadPresent(name)) return false;
  auto def = defaultFormat();
  if (!def) return false;
  auto copy = def->copyFormat(name);
  // copyFormat marks its result as user-defined, so the flag is set again to agree with the group
  // the format goes into.
  copy->isUserDefined = userDefined;
  (userDefined ? userDefined_ : preDefined_).push_back(copy);
  return true;
}

// An unknown source falls back to the default format, yet the new name still comes from the name
// asked for. A second copy of "X" is refused while "Copy of X" exists; copying that one gives
// "Copy of Copy of X".
bool FormatterCollection::copyFormat(const std::string& sourceName) {
  PrintFormatPtr source = isAlreadPresent(sourceName);
  if (!source) source = defaultFormat();
  const std::string name = "Copy of " + sourceName;
  if (!source || isAlreadPresent(name)) return false;
  auto copy = source->copyFormat(name);
  userDefined_.push_back(copy);
  return true;
}

bool FormatterCollection::renameFormat(const std::string& oldName, const std::string& newName) {
  // This also refuses renaming a format to its own name, since that name is present.
  if (isAlreadPresent(newName)) return false;
  auto f = isAlreadPresent(oldName);
  if (!f || !f->isUserDefined) return false;
  f->formatName = newName;
  return true;
}

bool FormatterCollection::deleteFormat(const std::string& name) {
  auto f = isAlreadPresent(name);
  if (!f || !f->isUserDefined) return false;
  userDefined_.erase(std::find(userDefined_.begin(), userDefined_.end(), f));
  // The current format may be the one just removed, so it is chosen anew.
  resetCurrentFormat();
  return true;
}

void FormatterCollection::selectUnselectAll(const std::string& name, bool select) {
  if (auto f = isAlreadPresent(name)) f->selectUnSelectAll(select);
}

// A missing province, or one not in the set, gets the "Federal" key, so the result is one of the
// listed names.
std::string FormatterCollection::imageKeyForProvince(const std::optional<std::string>& province) {
  static const std::set<std::string> withImage = {
      "Federal", "Alberta", "Saskatchewan", "British Columbia", "Manitoba", "New Brunswick", "Non Resident",
      "Nova Scotia", "Nunavut", "Ontario", "Prince Edward Island", "Quebec", "Newfoundland and Labrador"};
  if (province && withImage.count(*province)) return *province;
  return "Federal";
}

}  // namespace ld
