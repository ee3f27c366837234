#pragma once
// A small return for running the identification page's scripts: entered cell values, system
// values and texts; a cell with a script of its page class is computed on first read.
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/ScriptFunctionTable.h"
#include "engine/runtime/TaxValue.h"

namespace ld::idtests {

class IdReturn : public ScriptCallContext {
public:
  IdReturn();

  void setBool(const std::string& page, const std::string& cell, bool b);
  void setText(const std::string& page, const std::string& cell, const std::string& text);
  std::map<std::string, std::string> systemValues;  // decimal texts
  std::map<std::string, std::string> systemTexts;

  TaxValuePtr value(const std::string& page, const std::string& cell);
  std::string number(const std::string& cell) { return value("ID", cell)->doubleValue().toString(); }
  bool flag(const std::string& cell) { return value("ID", cell)->boolValue(); }
  std::string text(const std::string& cell) { return value("ID", cell)->stringValue(); }

  // The cell whose script runs, and what it assigned.
  struct Frame {
    std::string page, cell;
    TaxValuePtr result;
  };
  std::vector<Frame> frames;
  std::vector<std::string> assignments;  // "Page.Cell:<selector>", in order
  std::map<std::string, TaxValuePtr> entered;
  std::map<std::string, TaxValuePtr> computed;
};

}  // namespace ld::idtests
