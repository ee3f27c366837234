/*
 * Checks a table that keeps one formatter per name. add() returns the formatter now held under the
 * name and find() returns the same pointer, or null for an unknown name. The first test fills a
 * std::map alongside the table and compares the two, and the second covers a repeated name, an
 * empty name and a null formatter, of which the last two are not stored.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/elements/DefaultFormatter.h"
#include "engine/elements/FormatterNameTable.h"

namespace ld {
namespace {

// Names that differ only in their middle, their last digit, their length or their case, short
// ones below the eight bytes read at each end, and enough of them to make the table grow.
std::vector<std::string> manyNames() {
  std::vector<std::string> names{"A", "AB", "Seven77", "Eight888", "Nine99999", "CurrencyFormatter",
                                 "currencyFormatter1", "CurrencyFormatter1 ", "PercentFormatter1",
                                 "PercentFormatterX1", "DateYearMonthFormatter1", "DateYearFormatter1"};
  for (const char* kind : {"DefaultFormatter", "CurrencyFormatter", "NumericTextFormatter", "TextFormatter"})
    for (int n = 1; n <= 60; ++n) names.push_back(kind + std::to_string(n));
  // Twelve picked names and 4 x 60 numbered ones make 252, none repeated, so the table's size must
  // equal the map's.
  return names;
}

TEST(FormatterNameTable, EachNameFindsItsOwnFormatter) {
  FormatterNameTable table;
  std::map<std::string, TaxFormatterPtr> made;
  EXPECT_EQ(table.find("CurrencyFormatter1"), nullptr);  // nothing kept yet
  for (const auto& name : manyNames()) {
    made[name] = DefaultFormatter::withAlign(name, 1);
    EXPECT_EQ(table.add(name, made[name]), made[name].get()) << name;
  }
  EXPECT_EQ(table.size(), made.size());
  // Lookups run again after the last add, so an entry lost or misplaced while the table grew would
  // show here.
  for (const auto& [name, formatter] : made) EXPECT_EQ(table.find(name), formatter.get()) << name;
  for (const char* missing : {"", "C", "CurrencyFormatter0", "CurrencyFormatter61", "CurrencyFormatter1  ",
                              "DefaultFormatter", "Eight88", "Eight8888", "TextFormatter01"})
    EXPECT_EQ(table.find(missing), nullptr) << missing;
}

TEST(FormatterNameTable, TheFirstFormatterOfANameStays) {
  FormatterNameTable table;
  auto first = DefaultFormatter::withAlign("CurrencyFormatter2", 1);
  auto second = DefaultFormatter::withAlign("CurrencyFormatter2", 3);
  table.add("CurrencyFormatter2", first);
  EXPECT_EQ(table.add("CurrencyFormatter2", second), first.get());
  EXPECT_EQ(table.find("CurrencyFormatter2"), first.get());
  EXPECT_EQ(table.add("", second), nullptr);
  EXPECT_EQ(table.add("Other", nullptr), nullptr);
  EXPECT_EQ(table.find("Other"), nullptr);
  EXPECT_EQ(table.size(), 1u);
}

}  // namespace
}  // namespace ld
