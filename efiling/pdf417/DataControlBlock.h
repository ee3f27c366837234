#pragma once
// The Macro PDF417 control block of one segment: 928, the two-codeword segment index,
// the file ID codewords and, on the last segment, the terminator 922.
#include <cstdint>
#include <vector>

namespace ld {

class DataControlBlock {
public:
  std::vector<int32_t> controlBlockFor(int32_t segmentIndex, const std::vector<int32_t>& fileID);
  bool lastSegment() const { return lastSegment_; }
  void setLastSegment(bool last) { lastSegment_ = last; }
  int32_t segmentIndex() const { return segmentIndex_; }

private:
  bool lastSegment_ = false;
  int32_t macroStartCW_ = 928;
  int32_t segmentIndex_ = 0;
  int32_t macroTerminatorCW_ = 922;
};

}  // namespace ld
