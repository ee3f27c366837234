/*
 * Checks how the stored text of a pick-list item becomes a text and code pair, how entities and
 * nested object markup are read, and how loader files are found by name. The item cases run
 * through one table, so a new input needs only a new row. The other tests call the functions
 * directly on literal input.
 */
#include <gtest/gtest.h>

#include <string>

#include "forms/loaders/LoaderFiles.h"
#include "forms/loaders/PickListText.h"

namespace ld::picklist {
namespace {

// text and code are compared only when hasPair is true; rows without a pair leave them empty.
struct ItemCase {
  const char* stored;
  bool hasPair;
  const char* text;
  const char* code;
};

TEST(PickListText, ItemToPair) {
  // With three strings the middle one is the code and the last the text, so "8", "AB", "Alberta"
  // gives AB. When the middle one is empty the first serves, so "0", "", "Select" gives 0.
  const ItemCase cases[] = {
      {R"("1", "Refund")", true, "Refund", "1"},
      {R"("", "No Code")", false, "", ""},
      {R"("8", "AB", "Alberta")", true, "Alberta", "AB"},
      {R"("0", "", "Select")", true, "Select", "0"},
      {R"("4", "Related, not associated")", true, "Related, not associated", "4"},
      {R"("409", "Bus &amp; truck operators")", true, "Bus & truck operators", "409"},
      {R"("2", "CCPC elected under 256(2) to be a "third corporation"")", true,
       "CCPC elected under 256(2) to be a  third corporation", "2"},
      {R"("QC", "Quebec" )", true, "Quebec", "QC"},
      {R"(""9802", "Heating fuel and curing fuel"")", true, "Heating fuel and curing fuel", "9802"},
      {R"("", "Select"")", false, "", ""},
      {R"("9794 Avantages sociaux liés aux salaires des employés")", false, "", ""},
      {R"x("  (nul)")x", false, "", ""},
      {R"("-")", false, "", ""},
      {R"("")", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    auto pair = pairFromItem(c.stored);
    // Fatal, because the lines below dereference the pair; a mismatch ends the test and later rows
    // do not run.
    ASSERT_EQ(pair.has_value(), c.hasPair);
    if (!pair) continue;
    EXPECT_EQ(pair->text, c.text);
    EXPECT_EQ(pair->code, c.code);
  }
}

TEST(PickListText, EntitiesAndGroupedLists) {
  // Decoding is one pass: a doubly escaped ampersand loses one level only, and an unknown entity
  // stays as written.
  EXPECT_EQ(decodeEntities("a &amp; b &lt;&gt; &amp;amp; &x;"), "a & b <> &amp; &x;");
  const std::string grouped =
      R"(<Object type="Element" name="L">    <Object type="Item" name="L1">      <Property name="Text">"1", "A"</Property>    </Object>  </Object>)";
  EXPECT_TRUE(isGrouped(grouped));
  EXPECT_TRUE(lookupPairs(grouped).empty());
  EXPECT_EQ(propertyTexts(grouped).size(), 1u);
  // An unterminated property ends the scan instead of reading past the text.
  EXPECT_TRUE(propertyTexts(R"(<Object type="Element" name="L">    <Property name="Text">"1", "A")").empty());
}

TEST(LoaderFiles, FindsFilesByPathOrName) {
  EXPECT_EQ(formbankLoaderFile("loaders/Refund_Code.en.xml"), formbankLoaderFile("Refund_Code.en.xml"));
  EXPECT_FALSE(formbankLoaderFile("Refund_Code.en.xml").empty());
  EXPECT_TRUE(formbankLoaderFile("loaders/none.xml").empty());
  EXPECT_TRUE(formbankLoaderFile("").empty());
  // The count is exact, so adding or removing a loader file means changing it here.
  EXPECT_EQ(formbankLoaderFileNames().size(), 52u);
}

}  // namespace
}  // namespace ld::picklist
