#pragma once
// Small stand-ins for the script context's functions: they log every call in order.
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/ScriptFunctionTable.h"

namespace ld::testing {

struct FakeContext : ScriptCallContext {
  std::map<std::string, TaxValuePtr> cells;  // "Page.Cell" -> value
  std::vector<std::string> log;
  int copy = 0;
};

// Registers the fakes in the shared table (once).
void registerFakeFunctions();

// Reads the files of a fixture folder below LD_TEST_DATA, by path relative to it.
std::map<std::string, std::string> readFixtureFolder(const std::string& folder);

}  // namespace ld::testing
