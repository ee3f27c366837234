// Jurisdiction codes, abbreviations and names (English, French), the province of a Canadian
// postal code, and the province lists of choice boxes. Comparisons are exact and
// case-sensitive; unknown texts give 0, "" or the text itself, never an error.
//
// Codes: 1 NL, 2 NS, 3 NB, 4 PE, 5 ON, 6 MB, 7 SK, 8 AB, 9 BC, 10 YT, 11 NT, 12 MJ, 13 QC,
// 15 NR, 19 NU, 99 FE, 101..159 the states of the United States, 0 none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ld {

class ProvinceCodeMapping {
 public:
  // English name, abbreviation or accepted French form; for a state its name or abbreviation.
  static int getOurProvCodeFromProvName(std::string_view text);
  static std::string getShortProvNameFromOurCode(int code);
  // Current language; "" for unknown codes (and for states in French).
  static std::string getFullProvNameFromOurCode(int code);
  static std::string getProvinceCode(std::string_view text);      // abbreviation or ""
  static std::string getProvinceFullName(std::string_view text);  // full name or ""
  // The English (neutral) name of a name in either language or an abbreviation; other texts unchanged.
  static std::string getNeutralProvinceName(std::string_view text);
  static std::string getEngProvNameFromFrProvName(std::string_view text);
  static std::string getFrProvNameFromEngProvName(std::string_view text);
  // Index of the jurisdiction image (0..14); 14 for unknown texts.
  static int getImageIndexFromProvince(std::string_view text);
  // Abbreviation of the province of a Canadian postal code; "" when unknown.
  static std::string postalProvince(std::string_view postalCode);
  // The fourteen jurisdiction names used to order pick lists (English in both languages).
  static const std::vector<std::string>& provinceList();
};

class Province {
 public:
  // Lists in the current language (new lists on every call).
  static std::vector<std::string> provinces();
  static std::vector<std::string> territoires();
  static std::vector<std::string> provincesAndTerritories();
  static std::vector<std::string> provincesTerritoriesAndNonResident();
  static std::vector<std::string> provincesAndTerritoriesExceptQuebec();
  // "quebec", "qc" or "québec" after lower-casing.
  static bool isQuebec(std::string_view text);
  static std::string defaultProvince() { return "Ontario"; }
};

}  // namespace ld
