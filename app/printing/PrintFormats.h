#pragma once
// Print formats: for each form of the tax year, whether it prints ("Always", "Never",
// "IfSelected") and in how many copies. Predefined formats ship in the resource copy of
// "PrintFormatsT2.fmt"; user-defined ones are saved to the user's copy (see README.md).
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ld {

class FormatterCollection;

struct PrintChoiceInf {
  PrintChoiceInf() = default;
  PrintChoiceInf(std::string choice, int copies) : printChoice(std::move(choice)), noOfCopies(copies) {}
  std::string printChoice;
  int noOfCopies = 0;
};

// The integer value of a text: optional sign and leading digits; 0 when there are none.
int leadingInteger(const std::optional<std::string>& text);

struct PrintFormatItem {
  PrintFormatItem() = default;
  // Copies that are missing or not above 0 become "1".
  PrintFormatItem(std::string formName, std::optional<std::string> province, std::string printChoice,
                  std::optional<std::string> copies);
  static std::optional<std::string> normalCopies(const std::optional<std::string>& copies);

  std::string formName;
  std::optional<std::string> province;
  std::string printChoice;
  std::optional<std::string> copies;
};

class PrintFormat {
public:
  static constexpr const char* kAlways = "Always";
  static constexpr const char* kNever = "Never";
  static constexpr const char* kIfSelected = "IfSelected";

  PrintFormat() = default;
  PrintFormat(std::string name, bool userDefined, std::vector<PrintFormatItem> items = {})
      : formatName(std::move(name)), isUserDefined(userDefined), formatItems(std::move(items)) {}

  // A user-defined copy under a new name.
  std::shared_ptr<PrintFormat> copyFormat(const std::string& newName) const;
  // Drops items of unknown or empty forms and duplicates (the later wins) and adds an
  // "IfSelected" item for every listed form without one.
  bool verifyItems(const std::vector<std::string>& formNames);
  void sortItems();
  std::map<std::string, PrintChoiceInf> printableFormsWithPrintOption() const;
  // Every item "IfSelected" (true) or "Never" (false).
  void selectUnSelectAll(bool select);
  // Negative, 0 or positive: the order of formats (predefined first, then by name).
  int compare(const PrintFormat& other) const;

  std::string formatName;
  bool isUserDefined = false;
  std::vector<PrintFormatItem> formatItems;
};
using PrintFormatPtr = std::shared_ptr<PrintFormat>;

// The formats file: reading and writing the text (README.md describes it).
class PrintFormatsFile {
public:
  static constexpr const char* kHeader = "ledgerdesk-print-formats 1";
  // The formats of a file's text, in file order; nullopt when the text is not a formats file.
  static std::optional<std::vector<PrintFormatPtr>> parse(const std::string& text);
  static std::string write(const std::vector<PrintFormatPtr>& formats);
  static std::optional<std::vector<PrintFormatPtr>> read(const std::filesystem::path& path);
};

class FormatterCollection {
public:
  static constexpr const char* kUserDefined = "UserDefined";
  static constexpr const char* kPreDefined = "PreDefined";
  static constexpr const char* kFileName = "PrintFormatsT2.fmt";
  static constexpr const char* kDefaultName = "CRA";

  struct Locations {
    std::filesystem::path userFile;      // the user's copy (written by saves)
    std::filesystem::path resourceFile;  // the read-only copy among the resources
  };
  // The user's application-data folder and the program's resources.
  static Locations defaultLocations();
  // The forms of the tax year's print sequence.
  static std::vector<std::string> printSequence();

  // Reads the formats at once.
  FormatterCollection();
  FormatterCollection(Locations where, std::vector<std::string> formNames);

  // The user's copy when it exists, else (for reading) the resource copy.
  std::filesystem::path formatFilePath(bool forReading) const;
  // Replaces both groups with the formats of the file; answers whether a file was read.
  bool loadFormatCollection();
  // Writes user-defined then predefined formats to the user's copy, replacing it in one
  // step; answers whether it was written (the collection stays as it is either way).
  bool saveFormatCollection();
  // Every stored format in file order, items sorted, not checked against the forms.
  std::vector<PrintFormatPtr> formatCollection() const;

  PrintFormatPtr isAlreadPresent(const std::string& name) const;
  bool addNewFormat(const std::string& name, bool userDefined);
  bool copyFormat(const std::string& sourceName);
  bool renameFormat(const std::string& oldName, const std::string& newName);
  bool deleteFormat(const std::string& name);
  void selectUnselectAll(const std::string& name, bool select);
  // The image key of a province: the province when it has an image, else "Federal".
  static std::string imageKeyForProvince(const std::optional<std::string>& province);

  const std::vector<PrintFormatPtr>& group(bool userDefined) const { return userDefined ? userDefined_ : preDefined_; }
  PrintFormatPtr defaultFormat() const { return defaultFormat_.lock(); }
  PrintFormatPtr currentFormat() const { return currentFormat_.lock(); }
  void setCurrentFormat(const PrintFormatPtr& f) { currentFormat_ = f; }
  const Locations& locations() const { return where_; }
  const std::vector<std::string>& formNames() const { return formNames_; }

private:
  void resetCurrentFormat();

  Locations where_;
  std::vector<std::string> formNames_;
  std::vector<PrintFormatPtr> userDefined_;
  std::vector<PrintFormatPtr> preDefined_;
  std::weak_ptr<PrintFormat> defaultFormat_;
  std::weak_ptr<PrintFormat> currentFormat_;
};

}  // namespace ld
