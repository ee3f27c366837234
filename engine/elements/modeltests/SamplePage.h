#pragma once
// Page "T1" built by a hand-written sequence of builder calls, with its cell scripts:
//   Calc = In * 2 (calculated, not legitimate), H = Calc + 1 (hidden), Proposed = 7 (typed
//   field with a proposed value), PF counts its runs (page function), SL a script label.
// Page "BCR_2" has one field with the same font, for the font scaling.
#include <map>
#include <string>

#include "engine/formula/PageBuilder.h"

namespace ld::test {

struct SampleRuns {
  std::map<std::string, int> runs;  // script selector -> times run
  void clear() { runs.clear(); }
};
SampleRuns& sampleRuns();

// Registers the classes of "T1" and "BCR_2" (again after ClassRegistry::clear()).
void registerSamplePages();

// The arguments the sample page uses, for the expectations.
UserEntryFieldArgs sampleInputArgs();
UserEntryFieldArgs sampleCalcArgs();

}  // namespace ld::test
