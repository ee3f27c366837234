/*
 * Fills a dictionary of cell descriptions from a fixed table of English texts grouped by page.
 * Loading builds a map for one page at a time and puts it in the place of whatever the dictionary
 * held for that page. Loading twice therefore gives the same result, and pages outside the table
 * are left alone.
 */
#include "forms/loaders/EleDescriptionLoaderT22013.h"

#include <initializer_list>
#include <utility>

namespace ld {

namespace {

struct PageDescriptions {
  const char* page;
  // An initializer_list does not own its array. Here the array lives as long as the static table,
  // so do not keep one of these built from a temporary list.
  std::initializer_list<std::pair<const char*, const char*>> cells;
};

const PageDescriptions kDescriptions[] = {
    {"G100",
     {{"Prior_G100_3849", "Ending Retained Earnings"},
      {"Prior_G100_3620", "Shareholder's equity"},
      {"Prior_G100_3139", "Current liabilities"},
      {"G100_3849", "Ending Retained Earnings"},
      {"G100_3620", "Shareholder's equity"},
      {"G100_3139", "Current liabilities"},
      {"Prior_G100_2009", "Accumulated amortization"},
      {"G100_2009", "Accumulated amortization"},
      {"Prior_G100_2008", "Total tangible assets"},
      {"G100_2008", "Total tangible assets"},
      {"Prior_G100_3450", "Long term liabilities"},
      {"Prior_G100_1599", "Current assets"},
      {"G100_3450", "Long term liabilities"},
      {"G100_1599", "Current assets"}}},
    {"G125",
     {{"Prior_G125_9367", "Operating expenses"},
      {"G125_9367", "Operating expenses"},
      {"Prior_G125_CostofSales", "Cost of sales"},
      {"Prior_G125_8518", "Cost of sales"},
      {"G125_CostofSales", "Cost of sales"},
      {"G125_8518", "Cost of sales"},
      {"Prior_G125_9898", "Total farm expenses"},
      {"Prior_G125_Operating", "Total expenses"},
      {"Prior_G125_9659", "Farming Income"},
      {"Prior_G125_8299", "Total revenue"},
      {"Prior_G125_8089", "Total sales of goods and services"},
      {"G125_9898", "Total farm expenses"},
      {"G125_Operating", "Total expenses"},
      {"G125_9659", "Farming Income"},
      {"G125_8299", "Total revenue"},
      {"G125_8089", "Total sales of goods and services"}}},
    {"G3620", {{"Prior_G3620_G3600", "Retained Earnings (Deficit)"}, {"G3620_G3600", "Retained Earnings (Deficit)"}}},
    {"S1", {{"S1Line101", "Provision for income taxes"}, {"S1Line102", "Provision for income taxes-deferred"}}},
    {"T2_4", {{"Line400", "Active business income"}}},
    {"T2_5", {{"T2_5_2", "Taxable Income"}}},
    {"T2_8", {{"Line712", "Part IV tax payable"}}},
    {"S564", {{"S564_7", "S564_7"}}},
};

}  // namespace

void EleDescriptionLoaderT22013::loadDescriptions(ElementDescriptions& descriptions, int lang) {
  if (lang != 1) return;
  for (const auto& page : kDescriptions) {
    std::map<std::string, std::string> cells;
    // Assigning by key means that a cell name repeated within a page would keep its last text.
    for (const auto& [cell, text] : page.cells) cells[cell] = text;
    // Replaces the page's map instead of merging into it: a cell added to S1 before the call is
    // gone afterwards, and S1 holds just its two table entries.
    descriptions[page.page] = std::move(cells);
  }
}

}  // namespace ld
