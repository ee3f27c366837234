/*
 * Holds the year of return and the forms version as process-wide values under one mutex, starting
 * from the build's defaults until setReturnsaverYear replaces both together.
 */
#include "savefile/ReturnYear.h"

#include <cstdio>
#include <mutex>

#include "foundation/TaxYear.h"

#if __has_include("options/OptionNames.h")
#include "options/OptionNames.h"
#define LD_RETURNSAVER_YOR_NAME ::ld::YOR
#else
#define LD_RETURNSAVER_YOR_NAME "YOR"
#endif

namespace ld {
namespace {
std::mutex gMutex;
int gSaverYear = kYearOfReturn;
std::string gFormsVersion(kFormsVersion);
}  // namespace

const char* const kYearOfReturnName = LD_RETURNSAVER_YOR_NAME;

int returnsaverYearOfReturn() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gSaverYear;
}

std::string returnsaverFileExtension() {
  char buf[16];
  // The year getter takes gMutex itself, so the lock must not be held here. The second remainder
  // keeps the digits non-negative: -1 gives 99.
  std::snprintf(buf, sizeof buf, "t2%02d", ((returnsaverYearOfReturn() % 100) + 100) % 100);
  return buf;
}

std::string returnsaverFormsVersion() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gFormsVersion;
}

void setReturnsaverYear(int yearOfReturn, std::string formsVersion) {
  std::lock_guard<std::mutex> lock(gMutex);
  gSaverYear = yearOfReturn;
  gFormsVersion = std::move(formsVersion);
}

}  // namespace ld
