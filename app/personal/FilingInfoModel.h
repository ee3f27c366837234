#pragma once
// What the personal-return filing information dialogs show: their texts (Quebec variants
// for a Revenu Quebec return), the values they are given, the filing page they lead to and
// how the visible boxes pack. Toolkit-free; NetFileInfoCtrl and EfileInfoCtrl are the dialogs.
#include <string>
#include <vector>

namespace ld {

enum class FilingInfoKind { NetFile, Efile };

struct FilingInfoValues {
  std::string sin, yob, mob, dob, fileLocation;
  bool isLinked = false;
  bool isMRQ = false;
};

class FilingInfoModel {
public:
  explicit FilingInfoModel(FilingInfoKind kind) : kind_(kind) {}

  FilingInfoKind kind() const { return kind_; }
  // Stores the values; the EFILE dialog pads a month or day of one character with a "0".
  void setValues(const std::string& sin, const std::string& yob, const std::string& mob, const std::string& dob,
                 const std::string& fileLocation, bool isLinked, bool isMrq);
  const FilingInfoValues& values() const { return values_; }

  // A text property ("readyToFileTxt", ...) in the current language; "" for one the dialog
  // does not have.
  std::string text(const std::string& property) const;
  // The properties a language change announces, in table order.
  std::vector<std::string> languageKeys() const;

  static std::string padZeros(const std::string& s);

  // The filing page of the EFILE dialog for the current language.
  std::string filingPageUrl() const;
  static std::string filingPageUrl(bool isMRQ, bool english);
  // Hosts of the filing pages (settings; scheme and host, no trailing "/").
  static void setFilingHosts(const std::string& craHost, const std::string& mrqHost);

private:
  FilingInfoKind kind_;
  FilingInfoValues values_;
};

// Packing of the NET FILE dialog's boxes when its layout loads (coordinates grow upward).
struct FilingInfoFrame {
  double y = 0, height = 0;
};
struct FilingInfoPacking {
  FilingInfoFrame window, stack;
};
// Heights of the boxes in order with their hidden marks; the stack and window frames before.
FilingInfoPacking packFilingInfo(const std::vector<std::pair<double, bool>>& boxes, FilingInfoFrame stack,
                                 FilingInfoFrame window);

}  // namespace ld
