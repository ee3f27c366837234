#pragma once
// Keys typed into a page's fields: the field's own formatter decides what it takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"

namespace ld::testing {

struct TypedKey {
  std::string cell;  // Page.Cell
  std::string text;
  EditCheck answer;
};

// Which fields the keys may go to: any field's formatter, or only fields the user types into.
enum class TypedInto { AnyField, EntryFields };

inline void expectTypedKeys(const std::vector<TypedKey>& keys, TypedInto into = TypedInto::AnyField) {
  FormatContext ctx;
  for (const TypedKey& k : keys) {
    SCOPED_TRACE(k.cell + " '" + k.text.substr(0, 20) + "'");
    const auto dot = k.cell.find('.');
    ASSERT_NE(dot, std::string::npos);
    const UserEntryFieldArgs* f = builtPage(k.cell.substr(0, dot)).field(k.cell.substr(dot + 1));
    ASSERT_NE(f, nullptr);
    if (into == TypedInto::EntryFields) {
      EXPECT_TRUE(f->DataEntry) << "not an entry field";
    }
    TaxFormatterPtr fmt = formbankFormatter(f->TaxFormat.str());
    ASSERT_NE(fmt, nullptr);
    TextRange selection;
    EXPECT_EQ(fmt->isPartialStringValid(k.text, selection, ctx), k.answer);
  }
}

}  // namespace ld::testing
