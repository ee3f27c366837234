#pragma once
// A return holding one provincial tax schedule's pages, with the fiscal period, the province
// and the partnership rows of schedule 7 (part 2B) its business limit reads.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/functions/DocumentRoles.h"
#include "forms/testing/EngineReturn.h"

namespace ld::provincialtests {

struct PartnershipReturn : testing::EngineReturn, RowGroupData {
  PartnershipReturn(const std::vector<std::string>& pages, const char* start, const char* end, const char* days,
                    const char* province) {
    for (const std::string& p : pages) addPage(p);
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = days;
    values["Province"] = province;
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
  // Schedule 7 part 2B by (record, field); a field not given reads 0.
  std::map<std::pair<int, int>, std::string> partnerships;
  TaxValuePtr rowGroupCell(const std::string& page, const std::string& group, int record,
                           int field) override {
    auto it = partnerships.find({record, field});
    if (page != "S7_2" || group != "S7Part2B" || it == partnerships.end()) return TaxValue::initDouble(Decimal());
    return TaxValue::initDouble(Decimal::parse(it->second));
  }
};

}  // namespace ld::provincialtests
