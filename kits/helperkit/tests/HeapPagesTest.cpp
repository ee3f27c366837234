#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "helperkit/HeapPages.h"

namespace ld {
namespace {

// The flags of the mapping holding an address, from the process's own map ("" if none).
std::string mappingFlags(const void* p) {
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> from >> dash >> to && dash == '-') {
      inside = from <= a && a < to;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return line;
  }
  return "";
}

TEST(HeapPages, LargeBlocksComeFromAHeapAdvisedForLargePages) {
  if (!useLargeHeapPages()) GTEST_SKIP() << "no large heap pages with this C library or allocator";
  EXPECT_TRUE(useLargeHeapPages());  // once per process, and it stays set
  // Blocks up to the heap's step are made in the heap, also once they outgrow its free top (not
  // mapped apart), and the heap's new part is advised for large pages.
  std::vector<char*> blocks;
  for (int k = 0; k < 3; ++k) {
    const std::size_t size = kHeapReserve / 2;
    char* block = static_cast<char*>(std::malloc(size));
    ASSERT_NE(block, nullptr);
    block[size - 1] = 1;
    blocks.push_back(block);
    EXPECT_LE(reinterpret_cast<std::uintptr_t>(block + size), reinterpret_cast<std::uintptr_t>(sbrk(0))) << k;
    if (k == 0) EXPECT_NE(mappingFlags(block + size - 1).find(" hg"), std::string::npos);
  }
  for (char* block : blocks) std::free(block);
}

}  // namespace
}  // namespace ld
