// libFuzzer target for the saved-file reader and the XML item documents.
// The first byte chooses the reader; the rest is its input.
#include "foundation/Log.h"
#include "hashkit/Hashkit.h"
#include "savefile/FileStructure.h"
#include "xmldock/XmldockDocumentManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Aborts instead of returning, because libFuzzer takes an abort as a crash and keeps the input
// that caused it.
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

// Walks every return the way the application does.
void walk(ld::FileStructure& f) {
  while (f.startNextReturn()) {
    (void)f.environmentValues().size();
    for (const std::string& form : f.formNames(false)) {
      f.startFormData(form);
      (void)f.addedThroughStepsForForm(form);
      if (auto keys = f.instancesForForm()) {
        for (const std::string& k : *keys) {
          f.startFormInstanceData(std::atoi(k.c_str()));
          f.startPageDataLoadable("P");
          (void)f.elementData("E");
          (void)f.elementDataPrevious("E");
          f.endPageData();
          f.endFormInstanceData();
        }
      }
      f.endFormData();
    }
    // The steps data is walked after the last ordinary form is closed, and formNames(false) is
    // asked again there with a section open.
    f.startStepsData();
    for (const std::string& s : f.sectionNames()) {
      f.startSectionData(s);
      (void)f.sectionData(s);
      for (const std::string& form : f.formNames(false)) (void)f.instancesForForm(form);
    }
    f.endStepsData();
  }
}

// A ReturnFileError on the first read is the normal end for random bytes. Once an image has been
// accepted, a refusal of its own saved form is a failure.
void readImage(std::string_view image) {
  std::shared_ptr<ld::FileStructure> f;
  try {
    f = ld::FileStructure::fromPlainImage(image);
  } catch (const ld::ReturnFileError&) {
    return;
  }
  // What was read saves and reads back to the same image.
  const std::string once = f->byteRepresentation();
  walk(*f);
  std::shared_ptr<ld::FileStructure> again;
  try {
    again = ld::FileStructure::fromPlainImage(once);
  } catch (const ld::ReturnFileError&) {
    check(false, "a saved image does not read back");
  }
  // The first save may differ from the second, since damaged input can be tidied on the way. What
  // must hold is that the second and third saves are equal byte for byte.
  const std::string twice = again->byteRepresentation();
  auto third = ld::FileStructure::fromPlainImage(twice);
  check(third->byteRepresentation() == twice, "image is not stable after a round trip");
}

// Stricter than readImage: the very first text written must already come back unchanged.
void readItems(std::string_view text, bool multi) {
  ld::XmldockDocumentManager m(multi);
  if (!m.loadXmlString(text)) return;
  const std::string once = m.xml();
  ld::XmldockDocumentManager back(multi);
  check(back.loadXmlString(once), "item text does not read back");
  check(back.xml() == once, "item text is not stable");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ld::setLogLevel(spdlog::level::off);  // the reader logs every damaged file
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a selector byte there is nothing to choose by, and size - 1 would wrap around.
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The low two bits choose: 0 and 1 give a plain image, 2 a scrambled one, 3 the item documents.
  // Bit 4 sets multi for the items, so byte 3 reads with multi off and byte 7 with it on.
  switch (data[0] % 4) {
    case 0:
    case 1:
      readImage(rest);
      break;
    case 2: {
      std::string scrambled(rest);  // as read from disk
      // HashAll works in place, so it gets a copy; the fuzzer's own buffer is const.
      ld::HashAll(scrambled.data(), scrambled.size(), ld::initHashkit(ld::hashkitFileKey()));
      readImage(scrambled);
      break;
    }
    default:
      readItems(rest, (data[0] & 4) != 0);
  }
  return 0;
}
