#pragma once
// A page of the form library as its layout builder builds it, built once per test process.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::testing {

inline const PageCallRecorder& builtPage(const std::string& page) {
  static std::map<std::string, PageCallRecorder> cache;
  if (auto it = cache.find(page); it != cache.end()) return it->second;
  registerFormbank();
  PageCallRecorder& rec = cache[page];
  auto cls = ClassRegistry::shared().find(page + "T22013");
  EXPECT_TRUE(cls) << page;
  if (cls) cls->perform(page + "_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
  return rec;
}

// A calculated field has its script and is neither typed into nor a tab stop; a field the user
// types into is a tab stop.
inline void expectCalculatedFieldsUntyped(const PageCallRecorder& rec) {
  for (const auto& f : rec.fields) {
    if (f.IsCalculated) {
      EXPECT_TRUE(f.HasScript && !f.DataEntry && !f.TabStop) << f.Name;
    }
    if (f.DataEntry) {
      EXPECT_TRUE(f.TabStop) << f.Name;
    }
  }
}

// A box on the page, in one language.
struct PageBox {
  std::string what;
  int x, y, w, h;
  bool overlaps(const PageBox& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

}  // namespace ld::testing
