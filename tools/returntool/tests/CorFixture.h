#pragma once
// A real return of the tax year made through a session, and the ".cor" records it files.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "efiling/mapping/T2CIFData.h"
#include "tools/returntool/ReturnSession.h"

namespace ld::returntool {

inline const std::string GS = "\x1d";

// The lines of a ".cor" text, its end marker "EOD" left out.
inline std::vector<std::string> corLines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  if (!out.empty() && out.back() == "EOD") out.pop_back();
  return out;
}

class CorFixture : public ::testing::Test {
protected:
  // A new return of a calendar 2013 year; a CCPC of Ontario unless said otherwise.
  void createReturn(int province = 5, int companyType = 1, const std::string& businessNumber = "") {
    Identification id;
    id.province = province;
    id.companyType = companyType;
    id.fyStart = "2013-01-01";
    id.fyEnd = "2013-12-31";
    if (!businessNumber.empty()) id.businessNumber = businessNumber;
    session.createNew(id);
  }

  // Values the identification tab stores.
  void setSystemValues(const std::vector<std::pair<const char*, const char*>>& values) {
    for (const auto& [key, value] : values) session.document().setSystemValue(key, value);
  }

  // Cell assignments ("T2_3.Line300=100000"), then a recalculation.
  void set(const std::vector<std::string>& assignments) {
    for (const std::string& a : assignments) session.set(parseAssignment(a));
    session.recalculate();
  }

  void addForm(const std::string& request) { session.addForm(parseFormRequest(request)); }

  // Leaves the identification, the T2 return and the forms named.
  void keepOnly(const std::set<std::string>& kept) {
    for (const auto& [form, copies] : session.forms())
      if (form != "ID" && form != "T2_1" && !kept.count(form))
        session.document().removeFormByMode(form, 1, false);
    session.recalculate();
  }

  // The ".cor" text of the return; empty, with a failure, when it cannot be made.
  std::string corText() {
    try {
      return T2CIFData(&session.document()).dotCorString();
    } catch (const CorGenerationError& e) {
      ADD_FAILURE() << e.what();
      return {};
    }
  }

  // Its records; the text must end with "EOD".
  std::vector<std::string> corRecords() {
    const std::string text = corText();
    if (text.empty()) return {};
    EXPECT_EQ(text.substr(text.size() - 3), "EOD");
    return corLines(text);
  }

  // The records of the filed forms of one code: each form record (up to `longest` characters)
  // and the records up to the next one.
  static std::vector<std::string> formRecords(const std::vector<std::string>& all, const std::string& code,
                                              size_t longest = 6) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& r : all) {
      const bool isForm = r.size() > 4 && r.size() <= longest && r.find(GS) == 3 &&
                          r.find_first_not_of("0123456789", 4) == std::string::npos;
      if (isForm) in = r.compare(0, 3, code) == 0;
      if (in) out.push_back(r);
    }
    return out;
  }

  ToolEnvironment env;
  ReturnSession session;
};

}  // namespace ld::returntool
