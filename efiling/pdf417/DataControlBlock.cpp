/*
 * Assembles the control block codewords of one segment; setLastSegment must be called beforehand,
 * as it decides on the terminator.
 */
#include "efiling/pdf417/DataControlBlock.h"

namespace ld {

std::vector<int32_t> DataControlBlock::controlBlockFor(int32_t segmentIndex,
                                                       const std::vector<int32_t>& fileID) {
  segmentIndex_ = segmentIndex;
  // Index 5 becomes 100005, split into 111 and 105.
  std::vector<int32_t> block{macroStartCW_, ((segmentIndex + 100000) / 900) % 900,
                             (segmentIndex + 100000) % 900};
  block.insert(block.end(), fileID.begin(), fileID.end());
  if (lastSegment_) block.push_back(macroTerminatorCW_);
  return block;
}

}  // namespace ld
