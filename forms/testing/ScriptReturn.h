#pragma once
// A small return for running the pages' cell scripts: typed cell values, system values and
// texts, the forms present, and the pages' own calculated cells computed on first read through
// the form library. The document functions of the script context are stand-ins
// registered in the shared function table; the standard functions are the engine's own.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/ScriptFunctionTable.h"

namespace ld::testing {

class ScriptReturn : public ScriptCallContext {
public:
  ScriptReturn();

  // Inputs. A cell of a page whose form is absent reads as nothing (0, NO, empty).
  void set(const std::string& page, const std::string& cell, TaxValuePtr v, int copy = 0);
  void setNumber(const std::string& page, const std::string& cell, const std::string& decimal, int copy = 0);
  void setBool(const std::string& page, const std::string& cell, bool b, int copy = 0);
  void setText(const std::string& page, const std::string& cell, const std::string& text, int copy = 0);
  // Display text of a pick list (read with a copy number of 10000 or more).
  void setDisplay(const std::string& page, const std::string& cell, const std::string& text);
  std::map<std::string, std::string> systemValues;  // decimal texts
  std::map<std::string, std::string> systemTexts;
  std::set<std::string> forms;                      // forms (by first page name) in the return

  // The value of a cell; a page cell with a script is computed once and kept.
  TaxValuePtr value(const std::string& page, const std::string& cell, int copy = -1);
  std::string number(const std::string& page, const std::string& cell);  // decimal text
  bool flag(const std::string& page, const std::string& cell);
  std::string text(const std::string& page, const std::string& cell);

  // Runs a cell's script afresh (as a page-function run does) and answers its value.
  TaxValuePtr run(const std::string& page, const std::string& cell);

  std::vector<std::string> included;     // page names asked for by the include functions
  std::vector<std::string> assignments;  // "Page.Cell:<operation>" of every assignment, in order
  std::vector<std::string> log;       // every cell read, in order: "Page.Cell"

  // The frame of the cell being computed.
  std::set<std::string> running;  // cells whose scripts are running
  struct Frame {
    std::string page, cell;
    TaxValuePtr result;
  };
  std::vector<Frame> frames;
  std::map<std::string, std::vector<TaxValuePtr>> copies;  // "Page.Cell" -> value per copy
  std::map<std::string, std::string> display;
  std::map<std::string, TaxValuePtr> computed;
};

// Registers the stand-ins and the standard functions (once).
void registerReturnFunctions();

}  // namespace ld::testing
