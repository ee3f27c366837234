#pragma once
// A page's builder calls, recorded once per page and test binary.
#include <map>
#include <string>

#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/testing/PageCallRecorder.h"

namespace ld::schedules24_27 {

inline const testing::PageCallRecorder& built(const std::string& page) {
  static std::map<std::string, testing::PageCallRecorder> cache;
  if (auto it = cache.find(page); it != cache.end()) return it->second;
  registerFormbank();
  testing::PageCallRecorder& rec = cache[page];
  if (auto cls = ClassRegistry::shared().find(page + "T22013"))
    cls->perform(page + "_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
  return rec;
}

}  // namespace ld::schedules24_27
