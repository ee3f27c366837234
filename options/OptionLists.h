// Bilingual option lists: each entry has an English text, a French text and a neutral value
// (what is stored). Lists and texts follow the current language (OptionsMgr::isEnglish) at the
// moment of the call. All comparisons are exact; unknown texts give each list's fallback.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ld {

// Neutral value: the English text.
class UseAddressMapping {
 public:
  static std::vector<std::string> useAddressOptions();
  static std::string defaultValue();                                 // "Nothing" / "Aucun"
  static std::string useAddressNeutralValue(std::string_view text);  // "" for other texts
};

// Neutral value: the English text.
class MethodOfContactMapping {
 public:
  static std::vector<std::string> methOfContactOptions();
  static std::string defaultValue();
  static std::string methOfContactNeutralValue(std::string_view text);  // "" for other texts
  // English: the argument unchanged; French: the French text of an English text, else "".
  static std::string languageSpecificValue(std::string_view neutral);
};

// Neutral values "1" and "2".
class LevelOfAuthorizationMapping {
 public:
  static std::vector<std::string> levelOfAuthorizationOptions();
  static std::string defaultValue();
  static std::string levelOfAuthorizationNeutralValue(std::string_view text);  // "1" unless a text of "2"
  static std::string languageSpecificValue(std::string_view neutral);          // defaultValue for others
};

// Neutral value: the English text.
class ModeOfDelivery {
 public:
  static std::vector<std::string> modeOfDeliveryOptions();
  static std::string defaultValue();                                  // "Paper" / "Papier"
  static std::string modeOfDeliveryNeutralValue(std::string_view text);  // defaultValue for others
  // English: the argument unchanged; French: the French text of an English text, else defaultValue.
  static std::string languageSpecificValue(std::string_view neutral);
};

// Neutral values "1" to "3".
class AssessmentOptionsMapping {
 public:
  static std::vector<std::string> assessmentOptions();
  static std::string defaultValue();
  static std::string assessmentOptionNeutralValue(std::string_view text);  // "1" for others
  static std::string languageSpecificValue(std::string_view neutral);      // defaultValue for others
};

// Neutral values "0" to "4"; the default is "0" itself in both languages.
class NoticeOfAssAndRefundMapping {
 public:
  static std::vector<std::string> assessmentAndRefundOptions();
  static std::string defaultValue();
  static std::string assAndRefundNeutralValue(std::string_view text);  // "0" for others
  static std::string languageSpecificValue(std::string_view neutral);  // "0" for others
};

// Neutral values "1" to "3".
class MR69OptionsMapping {
 public:
  static std::vector<std::string> mr69Options();
  static std::string defaultValue();
  static std::string assessmentOptionNeutralValue(std::string_view text);  // "1" for others
  static std::string languageSpecificValue(std::string_view neutral);      // defaultValue for others
};

// Neutral values "1" and "2".
class MR69AuthOrPowerMapping {
 public:
  static std::vector<std::string> mr69AuthOrPowerOptions();
  static std::string defaultValue();
  static std::string mr69AuthOrPowerOfAttNeutralValue(std::string_view text);  // "1" unless a text of "2"
  static std::string languageSpecificValue(std::string_view neutral);          // defaultValue for others
};

// Neutral value: the English text; integer codes 1 to 6 (0: not a type).
class CompanyTypeMapping {
 public:
  static std::vector<std::string> companyTypesOptions();
  static std::string defaultValue();
  static std::string companyTypeNeutralValue(std::string_view text);  // "" for others
  static int companyTypeCodeFromCoType(std::string_view text);        // either language; 0 for others
  static std::string companyTypeFromCompTypeCode(int code);           // current language; "" for others
};

}  // namespace ld
