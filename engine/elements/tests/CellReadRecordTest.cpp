// The record of what a cell's run read: every read comes back in the order kept, whatever the
// record held before, and records kept and dropped in any order leave the others whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/BaseDocElement.h"

namespace ld {
namespace {

// Reads told apart by the record they were made for and their place in it.
std::vector<CellRead> readsFor(std::size_t count, std::uintptr_t record) {
  std::vector<CellRead> reads;
  for (std::size_t i = 0; i < count; ++i)
    reads.push_back(CellRead{reinterpret_cast<Scriptable*>((record << 16) + 16 * (i + 1)), record * 100000 + i});
  return reads;
}

void expectHolds(const CellReadRecord& record, const std::vector<CellRead>& reads) {
  ASSERT_EQ(record.size(), reads.size());
  for (std::size_t i = 0; i < reads.size(); ++i) {
    EXPECT_EQ(record[i].cell, reads[i].cell) << "read " << i;
    EXPECT_EQ(record[i].revision, reads[i].revision) << "read " << i;
  }
}

TEST(CellReadRecordTest, EachRecordKeptReplacesTheLastWhateverTheSizes) {
  // Growing, shrinking, past the largest block cut from a chunk and back.
  const std::size_t sizes[] = {0, 1, 2, 5, 3, 1, 9, 64, 65, 66, 200, 4, 0, 7, 130, 2};
  CellReadRecord record;
  std::size_t room = 1;
  std::uintptr_t tag = 1;
  for (std::size_t n : sizes) {
    const auto reads = readsFor(n, tag++);
    record.assign(reads);
    expectHolds(record, reads);
    // The room only grows: a smaller record keeps the block.
    room = std::max(room, n);
    EXPECT_EQ(record.capacity(), room) << "after " << n << " reads";
  }
  record.clear();
  EXPECT_EQ(record.size(), 0u);
  EXPECT_EQ(record.execution, -1);
}

TEST(CellReadRecordTest, RecordsDroppedAndKeptAgainLeaveTheOthersWhole) {
  // Enough records to fill several chunks, of sizes that end blocks anywhere in them.
  constexpr std::size_t kRecords = 4000;
  std::vector<std::unique_ptr<CellReadRecord>> records(kRecords);
  std::vector<std::vector<CellRead>> kept(kRecords);
  auto keep = [&](std::size_t i, std::size_t n, std::uintptr_t tag) {
    if (!records[i]) records[i] = std::make_unique<CellReadRecord>();
    kept[i] = readsFor(n, tag);
    records[i]->assign(kept[i]);
  };
  for (std::size_t i = 0; i < kRecords; ++i) keep(i, 1 + i % 13, i + 1);
  // Every other record goes, the rest grow past their room, and new ones come.
  for (std::size_t i = 1; i < kRecords; i += 2) records[i].reset();
  for (std::size_t i = 0; i < kRecords; i += 4) keep(i, 20 + i % 50, kRecords + i);
  for (std::size_t i = 1; i < kRecords; i += 2) keep(i, 2 + i % 7, 2 * kRecords + i);
  for (std::size_t i = 0; i < kRecords; ++i) expectHolds(*records[i], kept[i]);
  // The records go from the back, a chunk's last block among them, then new ones are kept.
  for (std::size_t i = kRecords; i-- > kRecords / 2;) records[i].reset();
  for (std::size_t i = kRecords / 2; i < kRecords; ++i) keep(i, 1 + i % 11, 3 * kRecords + i);
  for (std::size_t i = 0; i < kRecords; ++i) expectHolds(*records[i], kept[i]);
}

}  // namespace
}  // namespace ld
