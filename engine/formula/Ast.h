#pragma once
// Syntax tree of a form-definition file: the page header, its elements in creation order,
// diagnostics, and the scripts of the formula language.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "decimal/Decimal.h"
#include "engine/runtime/ScriptFunctionTable.h"

namespace ld {

struct ScriptFunctionInfo;

namespace formula {

struct SrcLoc {
  int line = 0;
  int col = 0;
};

// What an expression is known to yield before it runs. Unknown: the result of a call,
// whose kind is only seen at run time.
enum class StaticType : unsigned char { Unknown, Dec, Num, Str, Bool };

enum class ReadKind : unsigned char { Dec, Str, Bool };

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

enum class ExprKind : unsigned char {
  Number,    // numeric literal (a plain number)
  String,    // text literal
  Boolean,   // true / false
  Read,      // Cell or Page.Cell
  Var,       // let variable
  Negate,    // -x
  Not,       // not x
  Arith,     // + - * /
  Compare,   // = != < <= > >=
  And,       // short-circuit
  Or,        // short-circuit
  All,       // eager and
  Any,       // eager or
  IfThen,    // if c then a else b
  Call,      // a script-context function
  UserCall,  // Page.Cell(args): a user function of a page
};

// The fields a run reads come first, so that evaluating a node reads one or two lines: the
// kind, the bound function and the children, then the call site and the call's kept lists.
// What only the parser, the bindings and the tools read comes last.
struct alignas(64) Expr {
  ExprKind kind = ExprKind::Number;
  StaticType type = StaticType::Unknown;
  ReadKind readKind = ReadKind::Dec;
  // Call: a selector written out ("RoundDD:NN1:") or a base name to resolve by argument kinds.
  bool explicitSelector = false;
  // Number, String, Boolean: the tag of the argument object last handed over (-1 for none).
  mutable signed char literalTag = -1;
  // Arith, Compare: the operator as a code, taken from the text on the first run (0 until then).
  mutable char op = 0;
  // Call, Read, UserCall: the function found in the table of that serial (when the script is
  // parsed if the argument kinds are known then, else at its first run), for the argument
  // tags it was found for.
  mutable const ScriptFunctionInfo* bound = nullptr;
  mutable unsigned long long boundTable = 0;
  std::vector<ExprPtr> args;
  // Number, String, Boolean: the argument object last handed over for this literal.
  mutable TaxValuePtr literalArg;
  // Read, Call: what the function last called here keeps of the cell it read.
  mutable CallSite site;
  // Call: argument lists kept between runs (taken while in use, so nested runs make their own).
  mutable std::vector<TaxValuePtr> callArgs;
  mutable std::vector<ArgTag> boundTags;
  mutable std::vector<ArgTag> callTags;
  // Read: the page and cell arguments, made once.
  mutable std::vector<TaxValuePtr> readArgs;  // {pageArg, cellArg}
  Decimal number;        // Number
  int slot = -1;         // Var
  SrcLoc loc;
  // UserCall: the page and cell arguments, made once.
  mutable TaxValuePtr pageArg, cellArg;
  std::string text;      // String value; function name as written; Arith/Compare operator
  std::string page;      // Read, UserCall
  std::string cell;      // Read, UserCall
  std::string selector;  // explicit selector, or the one resolved at load time
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

enum class StmtKind : unsigned char { Let, Assign, If, Return, Eval };

// The fields a run reads first (an assignment's fit in one line), the parser's after them.
struct alignas(64) Stmt {
  StmtKind kind = StmtKind::Eval;
  char force = 0;     // Assign: 0 (inferred), 'b', 's', 'd', 'n'
  bool hasElse = false;
  // Assign: the kind (as force) the functions below were found for.
  mutable char assignForce = 0;
  int slot = -1;      // Let
  ExprPtr expr;       // Let, Assign, Eval
  // Assign: the functions found for it in the table of that serial (when the script is
  // parsed if the kind assigned is known then).
  mutable const ScriptFunctionInfo* assignFunction = nullptr;
  mutable const ScriptFunctionInfo* currentMultiple = nullptr;
  mutable unsigned long long assignTable = 0;
  mutable std::vector<TaxValuePtr> assignArgs;  // kept between runs, taken while in use
  std::vector<std::pair<ExprPtr, Block>> branches;  // If: if / elif conditions and bodies
  Block elseBlock;
  SrcLoc loc;
};

// One script: the body of a cell, label, combo, do-not-print line or diagnostic condition.
struct Script {
  Block body;
  int letSlots = 0;      // let variables
  // The page and cell as assignment arguments, made once.
  mutable TaxValuePtr pageArg, cellArg;
  std::string page;      // page the script belongs to (own-page reads)
  std::string cell;      // element or diagnostic it computes
  std::string selector;  // operation name it is performed under
  SrcLoc loc;
};
using ScriptPtr = std::shared_ptr<Script>;

enum class ElementKind {
  Input, Calc, SInput, Hidden, PFunc, UFunc, Check, Radio, Combo,
  Label, SLabel, NBox, Box, Rect, Line, Dnp, Image, Pdf417, Mesh, Diags
};

const char* elementKindName(ElementKind k);
std::optional<ElementKind> elementKindFromName(const std::string& name);

struct Geometry {
  bool given = false;
  int x = 0, y = 0, w = 0, h = 0;
  bool frGiven = false;
  int fx = 0, fy = 0, fw = 0, fh = 0;
};

struct Texts {
  bool given = false;
  std::string en, fr;
};

// A cell's place in a row group: rg=<group>:<record>.<field>, '*' after the field marks the origin.
struct RowGroupPlace {
  std::string group;
  int record = 0;
  int field = 0;
  bool origin = false;
};

struct ElementDef {
  ElementKind kind = ElementKind::Hidden;
  std::string name;          // may be empty for lines, boxes and do-not-print lines
  SrcLoc loc;
  Geometry geo;
  std::map<std::string, std::string> attrs;  // kind defaults merged with the line's own
  std::map<std::string, SrcLoc> attrLocs;
  Texts texts;
  ScriptPtr script;          // cell script (or the script of a do-not-print line)
  ScriptPtr frScript;        // French script of a script label
  ScriptPtr comboScript;     // pick-list script
  int creationIndex = 0;
  // Place in the page's design order: (major, creationIndex).
  long long designMajor = 0;

  bool has(const std::string& key) const { return attrs.count(key) != 0; }
  std::string attr(const std::string& key, const std::string& def = std::string()) const {
    auto it = attrs.find(key);
    return it == attrs.end() ? def : it->second;
  }
  int intAttr(const std::string& key, int def) const;
  bool flag(const std::string& key, bool def) const;
  bool isCell() const;  // holds a value of the page
  std::optional<RowGroupPlace> rowGroupPlace() const;  // nothing without a well-formed rg=
};

struct TargetDef {
  std::string page, element;
  std::string actionEn, actionFr;
  SrcLoc loc;
};

struct DiagDef {
  std::string id;
  std::string list;
  std::string file;  // the file it is written in (a page or a diagnostics file)
  SrcLoc loc;
  std::map<std::string, std::string> attrs;
  std::string titleEn, titleFr, descEn, descFr;
  ScriptPtr script;
  std::vector<TargetDef> targets;
};

struct ColumnDef {
  int x = 0, w = 0;
  bool frGiven = false;
  int fx = 0, fw = 0;
};

struct PageDef {
  std::string name;
  std::string path;
  SrcLoc loc;
  std::map<std::string, std::string> attrs;  // w h depth sel help split valid vis
  Texts title;
  Texts tip;
  bool tipGiven = false;
  std::string bgEn, bgFr;  // "" for none
  int bgEnIndex = 0, bgFrIndex = 0;
  std::vector<ElementDef> elements;             // creation order
  std::vector<DiagDef> diags;                   // every diagnostic record, in file order
  std::map<std::string, int> elementIndex;      // name -> index in elements

  const ElementDef* element(const std::string& n) const {
    auto it = elementIndex.find(n);
    return it == elementIndex.end() ? nullptr : &elements[static_cast<size_t>(it->second)];
  }
  // Every script of the page with the operation it answers.
  std::vector<const Script*> scripts() const;
};
using PageDefPtr = std::shared_ptr<const PageDef>;

}  // namespace formula
}  // namespace ld
