#pragma once
// The roll-forward map as files of the year folder: which environment values a rolled
// return carries over (rollforward/environment.txt) and, one file per page of this year,
// which of last year's cells fill that page's cells (rollforward/<Page>.roll).
//
//   environment.txt   the names of the carried environment values, in order, separated by
//                     blanks or line ends; '#' starts a comment
//   <Page>.roll       one entry a line ('#' comments, `repeat` templates):
//                       TARGET                  last year's same cell of <Page>
//                       TARGET = SOURCE         last year's cell SOURCE of <Page>
//                       TARGET = PAGE.SOURCE    last year's cell SOURCE of page PAGE
//                       TARGET = SOURCE entered last year's cell SOURCE (or PAGE.SOURCE), which
//                                               stands as an entry over the value the target's
//                                               script proposes (scripted inputs only)
//                       TARGET := EXPR          a roll-forward script: EXPR computed over last
//                                               year's return (performed as
//                                               <Page>_<TARGET>_All_Script:)
#include <string>
#include <string_view>
#include <vector>

#include "engine/formula/Ast.h"

namespace ld::formula {

inline constexpr const char* kRollForwardFolder = "rollforward/";
inline constexpr const char* kRollForwardEnvironmentPath = "rollforward/environment.txt";
inline constexpr const char* kRollForwardSuffix = ".roll";

struct RollForwardEntry {
  std::string targetPage, targetCell;
  std::string sourcePage, sourceCell;
  std::string path;
  SrcLoc loc;
  ScriptPtr script;  // a roll-forward script instead of a source cell
  bool entered = false;  // a non-zero value carried stands as the cell's entry
  std::string key() const { return targetPage + "." + targetCell; }
  std::string selector() const { return targetPage + "_" + targetCell + "_All_Script:"; }
};

struct RollForwardMapDef {
  std::vector<std::string> environmentKeys;
  std::vector<RollForwardEntry> entries;  // by file name, then line order
};

// The page a map file fills ("rollforward/ID.roll" -> "ID"); "" for any other path.
std::string rollForwardFilePage(const std::string& path);

// Each throws FormError ("file:line:column: message") on a malformed line or a name given twice.
std::vector<std::string> parseRollForwardEnvironment(const std::string& path, std::string_view text);
std::vector<RollForwardEntry> parseRollForwardFile(const std::string& path, std::string_view text,
                                                   const std::string& page);

// The whole map from the files of a year folder (path, text), in any order: environment.txt
// and every rollforward/<Page>.roll. Throws FormError, also for another file in the folder or
// a target given twice.
RollForwardMapDef parseRollForwardMap(const std::vector<std::pair<std::string, std::string_view>>& files);

}  // namespace ld::formula
