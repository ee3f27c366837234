// The identification page's derived reference table: its keys in design order and the
// cells that read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formula/FormLibrary.h"
#include "forms/formbank/Formbank.h"

namespace ld::idtests {
namespace {

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

TEST(IdPage, DerivedReferenceTable) {
  registerFormbank();
  auto table = formbankLibrary()->referenceTable("ID");
  ASSERT_TRUE(table);
  auto readers = [&](const std::string& key) {
    std::vector<std::string> out;
    if (auto* l = table->find(key))
      for (auto& ref : *l) out.push_back(referenceDescription(ref));
    return out;
  };
  auto idReaders = [&](const std::string& key) {
    std::vector<std::string> out;
    for (auto& s : readers(key))
      if (s.rfind("ID.", 0) == 0) out.push_back(s);
    return out;
  };
  // Keys in design order, which begins with the certification lines.
  std::vector<std::string> firstKeys;
  for (auto& row : table->rows())
    if (firstKeys.size() < 5) firstKeys.push_back(row.first);
  EXPECT_EQ(firstKeys, words("Line958 Line959 Line957 T2_8_48 Line955"));
  // Keys read only on this page: the exact list, in design order.
  EXPECT_EQ(readers("ID_Preparer_Yes"),
            words("ID.BookCode ID.BookCountry ID.Line036 ID.Line035 ID.Books1 ID.Books1a ID.ID_Preparer_No"));
  EXPECT_EQ(readers("ID_HeadofficeYes"),
            words("ID.BookCode ID.BookCountry ID.Line036 ID.Line035 ID.Books1 ID.Books1a ID.ID_Headoffice_No"));
  // Keys that other pages read too: this page's readers.
  EXPECT_EQ(idReaders("Line299"), words("ID.T2_3_49 ID.T2_3_50"));
  EXPECT_EQ(idReaders("T2_1_21"), words("ID.Line028 ID.MailCountry ID.Mail4 ID.Mail3 ID.Mail2 ID.Line023"));
  EXPECT_EQ(idReaders("Line071"), words("ID.Line030 ID.T2_1_26"));
  EXPECT_EQ(idReaders("CorpOther"), words("ID.T2_4TypeCorp"));
  EXPECT_EQ(idReaders("T2_3_49"), words("ID.T2_3_50"));
  EXPECT_EQ(idReaders("Nonresident"), words("ID.Canadian"));
  EXPECT_EQ(idReaders("T2_8_48"), words("ID.Line957"));
  // Line 030 reads the first-filing cell of the T2 return's first page.
  auto t2 = formbankLibrary()->referenceTable("T2_1");
  ASSERT_TRUE(t2);
  auto* ff = t2->find("FirstFiling");
  ASSERT_NE(ff, nullptr);
  EXPECT_NE(std::find(ff->begin(), ff->end(), Reference{"ID", "Line030"}), ff->end());
  // System values and the mirrors are no keys; nothing reads the mirrors.
  for (const char* k : {"CompanyName", "CompanyType", "Province", "sanCalc105", "sanCalc83", "sanScrLabel18", "PrintID"})
    EXPECT_EQ(table->find(k), nullptr) << k;
}

}  // namespace
}  // namespace ld::idtests
