/*
 * Checks what a return's steps store when there is no steps package, by saving to bytes and
 * reading them back.
 */
#include <gtest/gtest.h>

#include "engine/documents/DocumentImpl.h"
#include "engine/steps/ReturnSteps.h"
#include "savefile/FileStructure.h"
#include "xmldock/XmldockDocumentManager.h"

namespace ld {
namespace {

// A return of this year (no steps package) saved with its steps: seven empty records.
TEST(ReturnSteps, SavedReturnHasSevenEmptySections) {
  // The catalogue is shared by the whole process, so it is cleared in case an earlier test left a
  // package in it.
  StepsCatalogue::setShared(nullptr);
  DocumentImpl doc;
  ReturnSteps steps(doc);
  FileStructure fs;
  doc.saveDataToSaveable(fs);
  steps.saveSteps(fs);
  auto back = FileStructure::fromPlainImage(fs.byteRepresentation());
  ASSERT_TRUE(back->startNextReturn());
  ASSERT_EQ(back->sectionNames().size(), 7u);
  for (const auto& name : back->sectionNames()) {
    XmldockDocumentManager m;
    ASSERT_TRUE(m.loadXmlString(back->sectionData(name).value_or("")));
    // The default differs from "-1", so a record without the property fails here too.
    EXPECT_EQ(m.rootItem()->propertyValue("GroupIndex", ""), "-1");
    EXPECT_TRUE(m.rootItem()->childItems().empty());
  }
  EXPECT_FALSE(steps.stepDocument().isStepAvailable("Identification"));
}

}  // namespace
}  // namespace ld
