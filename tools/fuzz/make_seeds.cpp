// Writes a few sound inputs for the fuzz target into a folder.
#include "foundation/TaxYear.h"
#include "savefile/FileStructure.h"
#include "xmldock/XmldockDocumentManager.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

// The selector goes in front of the bytes because the fuzz target strips its first byte and
// chooses the reader by it.
void put(const std::string& dir, const std::string& name, char selector, const std::string& bytes) {
  std::ofstream out(dir + "/" + name, std::ios::binary);
  out << selector << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_seeds FOLDER\n";
    return 2;
  }
  const std::string dir = argv[1];
  ld::FileStructure f;
  // Two returns make the target's loop over returns go round more than once, and the r == 0 flag
  // differs between them. Every start call is closed by its end call, innermost first.
  for (int r = 0; r < 2; ++r) {
    f.startNewReturn();
    f.addEnvironmentValue("YOR", std::to_string(ld::kYearOfReturn));
    f.addEnvironmentValue("BN", "12345 & <é>");
    f.addEnvironmentValue("FormsVersion", std::string(ld::kFormsVersion));
    auto map = std::make_shared<ld::AddedThroughStepsMap>(ld::AddedThroughStepsMap{{"1", true}});
    f.startFormDataInTab("S1", r == 0, map);
    for (int i = 0; i < 2; ++i) {
      f.startFormInstanceData(i);
      f.startPageData("P");
      f.setElementData("E", ld::ElementData("a \"&amp;\" \n é", "1"));
      f.setElementDataPrevious("E", "");
      // A prior value for an element that has no current value.
      f.setElementDataPrevious("OnlyPrior", "12 é");
      ld::ElementData s("1", "0");
      s.schedule = std::make_shared<ld::CommonSchedule>(ld::CommonSchedule{"sum", {{"x", 1.5}}});
      f.setElementData("S", s);
      f.endPageData();
      f.endFormInstanceData();
    }
    f.endFormData();
    // The steps data opens after the ordinary form has ended and holds a form of its own inside a
    // section.
    f.startStepsData();
    f.addSectionData("Sec", "<g a=\"1\"/>");
    f.startFormDataInTab("Step", false, nullptr);
    f.startFormInstanceData(0);
    f.startPageData("SP");
    f.setElementData("Q", ld::ElementData("yes", "0"));
    f.endPageData();
    f.endFormInstanceData();
    f.endFormData();
    f.endStepsData();
  }
  f.setSpouseLinks("<?xml version=\"1.0\"?><L/>");
  put(dir, "image", '\0', f.byteRepresentation());

  // The manager is made with multi on to match selector 7 below: 7 % 4 is 3, the item reader, and
  // 7 & 4 turns multi on. Property "a" is added twice for that mode.
  ld::XmldockDocumentManager m(true);
  auto root = m.ensureRootItem("Links", "root");
  root->addProperty("a", "1 & 2");
  root->addProperty("a", "3");
  root->addChildItem("Return", "r")->addProperty("BN", "x\ny");
  put(dir, "items", '\7', m.xml());
  return 0;
}
