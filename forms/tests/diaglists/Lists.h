#pragma once
// The lists of the SR&ED claim pages and the Ontario schedules, as the diagnostics class
// answers them.
#include <vector>

#include "forms/testing/DiagnosticsList.h"

namespace ld::diagtests4 {

// A list operation and the page that registers it.
struct ListName {
  const char* op;
  const char* page;
};

inline const std::vector<ListName>& allLists() {
  static const std::vector<ListName> lists = {
      {"Diags_T661_2", "T661_2"}, {"Diags_T661_3", "T661_3"}, {"Diags_T661_6", "T661_6"},
      {"Diags_S506_2", "S506_2"}, {"Diags_S508_2", "S508_2"}, {"Diags_S524", "S524"},
      {"Diags_S550", "S550"},     {"Diags_S552", "S552"},     {"Diags_S562", "S562"},
      {"Diags_S564", "S564"},     {"Diags_S566", "S566"},     {"Diags_S566_3", "S566_3"},
      {"Diags_S568", "S568"},     {"Diags_S569", "S569"},     {"Diags_S548", "S548"},
      {"Diags_S548_2", "S548_2"},
  };
  return lists;
}

using ld::testing::diagnosticsClass;
using ld::testing::diagnosticsList;

}  // namespace ld::diagtests4
