#pragma once
// Names, states and text conversions shared by the interview steps.
#include <string>
#include <vector>

namespace ld {

// Step state of a shell.
enum eCurrentState { None = 0, Current = 1, Children = 2, Done = 3, Skipped = 4 };

namespace steps {
inline constexpr const char* Identification = "Identification";
inline constexpr const char* StartSection = "Identification";
inline constexpr const char* Income = "Income";
inline constexpr const char* RRSPs = "RRSPs";
inline constexpr const char* Deductions = "Deductions";
inline constexpr const char* Provincials = "Provincials";
inline constexpr const char* Review = "Review";
inline constexpr const char* PrintAndFile = "Print & File";
inline constexpr const char* StartStep = "FirstPage";
inline constexpr const char* AccessingSequencingFlag = "AS";
inline constexpr const char* CurrentStep = "CurrentStep";
inline constexpr const char* Groups = "Groups";
inline constexpr const char* NextSteps = "NextSteps";
inline constexpr const char* PreviousSteps = "PreviousSteps";
inline constexpr const char* SeqStack = "SeqStack";
inline constexpr const char* StepCache = "StepCache";
inline constexpr const char* StepNameToStep = "StepNameToStep";
inline constexpr const char* Steps = "Steps";
// Version text of a section record.
inline constexpr const char* kSectionVersion = "Mac-12-1";
}  // namespace steps

class SectionNames {
public:
  static std::vector<std::string> sections();
  // The empty text after the last section or for a name that is not a section.
  static std::string nextSection(const std::string& name);
  static std::string previousSection(const std::string& name);
};

class StepEnumConversions {
public:
  static std::string eCurrentStateToString(int state);
  static int stringToeCurrentState(const std::string& text);
};

// "%d" and back; a text that is not a whole number gives def.
std::string intText(int v);
int textInt(const std::string& text, int def = 0);
inline const char* boolText(bool b) { return b ? "True" : "False"; }

}  // namespace ld
