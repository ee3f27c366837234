#include <gtest/gtest.h>

#include <QColor>

#include "engine/elements/StyleTypes.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/ServiceContainer.h"
#include "engine/views/ViewSupport.h"

namespace ld::test {
namespace {

// Box colours come from the year's colour class by name, or from a "#RRGGBB" text; the views
// hold no colour values of their own.
TEST(StyleColor, NamedColoursComeFromTheYearsClass) {
  auto cls = std::make_shared<TableClass>(ServiceContainer::formatClassNameForYear("TaxColors"));
  cls->addOp("Navy", [](const OpArgs&) { return std::any(TaxColorPtr(std::make_shared<const TaxColor>(TaxColor{0, 0, 0.5, 1}))); });
  cls->addOp("Empty", [](const OpArgs&) { return std::any(); });
  ClassRegistry::shared().registerClass(cls);

  struct Case { const char* name; std::optional<QColor> expected; };
  const Case cases[] = {
      {"Navy", QColor::fromRgbF(0, 0, 0.5f, 1)},
      {"#102030", QColor(0x10, 0x20, 0x30)},
      {"#nothex", std::nullopt},
      {"Empty", std::nullopt},
      {"Color1", std::nullopt},  // a name the class does not answer
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(styleColorNamed(c.name), c.expected) << c.name;
  ClassRegistry::shared().clear();
}

}  // namespace
}  // namespace ld::test
