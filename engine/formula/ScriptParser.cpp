/*
 * Parses the formula language by recursive descent, with one method for each level of precedence
 * from expression() down to primary(). parseScriptText expands templates and calls parseScriptAt,
 * which runs a ScriptParser over the shared SourceText and then binds the functions of the
 * finished tree. tok_ holds the token being looked at while the lexer already stands behind it, so
 * stepping back must restore both. Types are worked out as the nodes are built, and let variables
 * become slot numbers through a stack of scopes.
 */
#include "engine/formula/ScriptParser.h"

#include <initializer_list>
#include <map>
#include <set>

#include "engine/formula/Interpreter.h"
#include "engine/formula/ScriptLexer.h"
#include "engine/formula/TemplateExpander.h"

namespace ld::formula {

namespace {

// A let variable cannot take one of these names, and neither can a read without a page. After a
// dot they are not checked, so Page.all reads a cell.
const std::set<std::string> kKeywords = {"let", "if", "then", "elif", "else", "return", "and", "or",
                                         "not", "all", "any", "true", "false"};

// Statements and expressions of one script, with the static type of each expression and a
// slot for each let variable.
class ScriptParser {
public:
  ScriptParser(SourceText& src, Script& script) : src_(src), lex_(src), sc_(script) {}

  void parseScript() {
    next();
    if (isP("{")) {
      pushScope();
      sc_.body = blockBody();
      popScope();
    } else if (isP("=")) {
      sc_.body.push_back(assignment());
      // one-line form ends at the end of the line
      if (tok_.kind != TokenKind::Newline && tok_.kind != TokenKind::End)
        src_.fail(tok_.pos, "unexpected '" + tok_.text + "'");
    } else {
      src_.fail(tok_.pos, "expected '=' or '{'");
    }
    // leave the reader at the start of what follows the script
    src_.setPos(tok_.kind == TokenKind::End ? src_.text().size() : tok_.pos);
  }

private:
  void next() { tok_ = lex_.next(); }
  bool isP(const char* t) const { return tok_.kind == TokenKind::Punct && tok_.text == t; }
  bool isKw(const char* t) const { return tok_.kind == TokenKind::Ident && tok_.text == t; }
  void expectP(const char* t) {
    if (!isP(t)) src_.fail(tok_.pos, std::string("expected '") + t + "', found '" + tok_.text + "'");
    next();
  }
  void skipNewlines() {
    while (tok_.kind == TokenKind::Newline || isP(";")) next();
  }
  SrcLoc here() const { return src_.loc(tok_.pos); }

  // --- scopes of let variables
  void pushScope() { scopes_.emplace_back(); }
  void popScope() { scopes_.pop_back(); }
  // Searches from the innermost scope outward, so an inner let hides an outer one. On nullptr
  // primary() takes the name for a cell. The pointer leads into a scope and is good only while
  // that scope stands.
  const std::pair<int, StaticType>* findVar(const std::string& n) const {
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
      auto f = it->find(n);
      if (f != it->end()) return &f->second;
    }
    return nullptr;
  }

  // --- statements
  Block blockBody() {
    // Blocks count towards the same nesting limit as expressions. The scope is opened by the
    // caller, not here.
    DepthGuard guard(*this);
    expectP("{");
    Block b;
    for (;;) {
      skipNewlines();
      if (isP("}")) {
        // Steps past the brace, so the caller sees what follows: `elif`, a separator or the end of
        // the script.
        next();
        return b;
      }
      if (tok_.kind == TokenKind::End) src_.fail(tok_.pos, "missing '}'");
      b.push_back(statement());
      if (!(tok_.kind == TokenKind::Newline || isP(";") || isP("}")))
        src_.fail(tok_.pos, "unexpected '" + tok_.text + "' after a statement");
    }
  }
  Block nestedBlock() {
    // Variables of a branch end with its braces, while their slots stay taken, as letSlots is not
    // wound back.
    pushScope();
    Block b = blockBody();
    popScope();
    return b;
  }
  StmtPtr assignment() {
    auto st = std::make_unique<Stmt>();
    st->kind = StmtKind::Assign;
    st->loc = here();
    expectP("=");
    if (isP(":")) {
      next();
      // The kind letter must be a whole word: "=:s A" sets force to 's', but "=:sA" gives the word
      // "sA" and fails.
      if (tok_.kind != TokenKind::Ident || tok_.text.size() != 1 ||
          std::string("bsdn").find(tok_.text[0]) == std::string::npos)
        src_.fail(tok_.pos, "expected b, s, d or n after '=:'");
      st->force = tok_.text[0];
      next();
    }
    st->expr = expression();
    return st;
  }
  StmtPtr statement() {
    // Only a leading '=' assigns. In "A = 3" the statement begins with a name, so it is parsed as
    // a comparison and kept as an Eval statement.
    if (isP("=")) return assignment();
    auto st = std::make_unique<Stmt>();
    st->loc = here();
    if (isKw("let")) {
      next();
      if (tok_.kind != TokenKind::Ident || kKeywords.count(tok_.text)) src_.fail(tok_.pos, "expected a variable name");
      std::string name = tok_.text;
      next();
      expectP("=");
      st->kind = StmtKind::Let;
      // The expression is parsed before the name is entered, so in `let x = x + 1` the right-hand
      // x is an outer variable or, failing that, the cell x.
      st->expr = expression();
      st->slot = sc_.letSlots++;
      // A second let of the same name in one scope points the name at a new slot; expressions
      // parsed earlier keep the old slot.
      scopes_.back()[name] = {st->slot, st->expr->type};
      return st;
    }
    // At the start of a statement `if` needs a block after its condition. The `if ... then ...
    // else` form is an expression and has to stand elsewhere, such as after '=' or in parentheses.
    if (isKw("if")) {
      st->kind = StmtKind::If;
      next();
      ExprPtr c = expression();
      Block b = nestedBlock();
      st->branches.emplace_back(std::move(c), std::move(b));
      for (;;) {
        // `elif` and `else` may stand on a later line, so the line ends are skipped on trial. When
        // neither follows, lexer and tok_ both go back; otherwise the separator would be gone and
        // blockBody would report the next statement as unexpected.
        ScriptLexer::Mark save = lex_.mark();
        Token saveTok = tok_;
        skipNewlines();
        if (isKw("elif")) {
          next();
          ExprPtr c2 = expression();
          Block b2 = nestedBlock();
          st->branches.emplace_back(std::move(c2), std::move(b2));
          continue;
        }
        if (isKw("else")) {
          next();
          st->hasElse = true;
          st->elseBlock = nestedBlock();
          break;
        }
        lex_.reset(save);
        tok_ = saveTok;
        break;
      }
      return st;
    }
    if (isKw("return")) {
      st->kind = StmtKind::Return;
      next();
      return st;
    }
    st->kind = StmtKind::Eval;
    st->expr = expression();
    return st;
  }

  // --- expressions
  ExprPtr make(ExprKind k, SrcLoc l) {
    auto e = std::make_unique<Expr>();
    e->kind = k;
    e->loc = l;
    return e;
  }
  // Nesting is bounded so that a malformed file cannot exhaust the stack.
  struct DepthGuard {
    DepthGuard(ScriptParser& sp) : p(sp) {
      // Shared by blocks, expressions, `not` and unary. A pair of parentheses costs two levels,
      // one in expression() and one in unary(), so a one-line script can nest 99 plain pairs: 2 +
      // 2 * 99 = 200. Long chains such as a + b + c loop in leftChain and do not add up.
      if (++p.nesting_ > 200) p.src_.fail(p.tok_.pos, "expression nested too deeply");
    }
    ~DepthGuard() { --p.nesting_; }
    ScriptParser& p;
  };
  ExprPtr expression() {
    DepthGuard guard(*this);
    // `if` is recognised only where an expression starts, so as an operand it needs parentheses.
    // The else part reaches as far as it can: in `if a then b else c + 1` the sum belongs to else.
    if (isKw("if")) {
      auto e = make(ExprKind::IfThen, here());
      next();
      e->args.push_back(expression());
      if (!isKw("then")) src_.fail(tok_.pos, "expected 'then'");
      next();
      e->args.push_back(expression());
      if (!isKw("else")) src_.fail(tok_.pos, "expected 'else'");
      next();
      e->args.push_back(expression());
      // Branches of one type give that type, and a number literal beside a decimal gives Dec.
      // Other mixtures, such as a text and a boolean, stay Unknown.
      e->type = e->args[1]->type == e->args[2]->type ? e->args[1]->type : StaticType::Unknown;
      if ((e->args[1]->type == StaticType::Num && e->args[2]->type == StaticType::Dec) ||
          (e->args[1]->type == StaticType::Dec && e->args[2]->type == StaticType::Num))
        e->type = StaticType::Dec;
      return e;
    }
    return orExpr();
  }
  // A left-associative chain: operand (op operand)*, the operators keywords or punctuation.
  using Operand = ExprPtr (ScriptParser::*)();
  // Each round makes the tree so far the left operand of a new node, so a - b - c becomes (a - b)
  // - c. The node is placed at its operator, and its type is the fixed one passed in, whatever the
  // operands are.
  ExprPtr leftChain(Operand operand, std::initializer_list<const char*> ops, ExprKind kind, StaticType type) {
    ExprPtr l = (this->*operand)();
    while (atOneOf(ops)) {
      auto e = make(kind, here());
      // Arith is used for two operators at each level, so the node must record which one it is;
      // And and Or are told apart by kind.
      if (kind == ExprKind::Arith) e->text = tok_.text;
      next();
      e->args.push_back(std::move(l));
      e->args.push_back((this->*operand)());
      e->type = type;
      l = std::move(e);
    }
    return l;
  }
  bool atOneOf(std::initializer_list<const char*> ops) const {
    for (auto op : ops)
      if (isP(op) || isKw(op)) return true;
    return false;
  }
  ExprPtr orExpr() { return leftChain(&ScriptParser::andExpr, {"or"}, ExprKind::Or, StaticType::Bool); }
  ExprPtr andExpr() { return leftChain(&ScriptParser::notExpr, {"and"}, ExprKind::And, StaticType::Bool); }
  ExprPtr notExpr() {
    if (isKw("not")) {
      DepthGuard guard(*this);
      auto e = make(ExprKind::Not, here());
      next();
      // Calls itself, so `not not a` works. Without a further `not` it falls to compare(), which
      // makes `not a = b` mean not (a = b).
      e->args.push_back(notExpr());
      e->type = StaticType::Bool;
      return e;
    }
    return compare();
  }
  ExprPtr compare() {
    ExprPtr l = additive();
    static const char* ops[] = {"=", "!=", "<", "<=", ">", ">="};
    for (auto op : ops)
      if (isP(op)) {
        auto e = make(ExprKind::Compare, here());
        e->text = op;
        next();
        e->args.push_back(std::move(l));
        e->args.push_back(additive());
        e->type = StaticType::Bool;
        // Without this check the second '<' of a < b < c would be reported by some caller as
        // merely unexpected.
        for (auto op2 : ops)
          if (isP(op2)) src_.fail(tok_.pos, "comparisons do not chain; use and");
        return e;
      }
    return l;
  }
  ExprPtr additive() {
    return leftChain(&ScriptParser::multiplicative, {"+", "-"}, ExprKind::Arith, StaticType::Dec);
  }
  ExprPtr multiplicative() { return leftChain(&ScriptParser::unary, {"*", "/"}, ExprKind::Arith, StaticType::Dec); }
  ExprPtr unary() {
    DepthGuard guard(*this);
    if (isP("-")) {
      SrcLoc l = here();
      next();
      // A minus before a literal is folded into it, so -5 stays a Number of type Num, placed at
      // the minus, while -A becomes a Negate of type Dec. In A - 5 the minus has already been
      // taken by additive().
      if (tok_.kind == TokenKind::Number) {
        ExprPtr n = primary();
        n->number = n->number.negated();
        n->text = "-" + n->text;
        n->loc = l;
        return n;
      }
      auto e = make(ExprKind::Negate, l);
      e->args.push_back(unary());
      e->type = StaticType::Dec;
      return e;
    }
    return primary();
  }
  std::vector<ExprPtr> arguments() {
    expectP("(");
    std::vector<ExprPtr> args;
    if (isP(")")) {
      next();
      return args;
    }
    for (;;) {
      // After a comma another expression is required, so f(a,) fails at the parenthesis.
      args.push_back(expression());
      if (isP(",")) {
        next();
        continue;
      }
      expectP(")");
      return args;
    }
  }
  void readSuffix(Expr& e) {
    // Cell$ reads text, Cell? a boolean; the suffix follows the name directly.
    if ((isP("$") || isP("?")) && tok_.pos > 0 && isIdentChar(src_.text()[tok_.pos - 1])) {
      e.readKind = tok_.text == "$" ? ReadKind::Str : ReadKind::Bool;
      next();
    }
    // The type follows from readKind alone; the cell itself is not looked up here.
    e.type = e.readKind == ReadKind::Dec   ? StaticType::Dec
             : e.readKind == ReadKind::Str ? StaticType::Str
                                           : StaticType::Bool;
  }
  ExprPtr primary() {
    SrcLoc l = here();
    if (tok_.kind == TokenKind::Number) {
      auto e = make(ExprKind::Number, l);
      e->text = tok_.text;
      try {
        e->number = Decimal::parse(tok_.text);
      } catch (const std::exception&) {
        src_.fail(tok_.pos, "bad number '" + tok_.text + "'");
      }
      e->type = StaticType::Num;
      next();
      return e;
    }
    if (tok_.kind == TokenKind::String) {
      auto e = make(ExprKind::String, l);
      e->text = tok_.text;
      e->type = StaticType::Str;
      next();
      return e;
    }
    if (isP("(")) {
      next();
      ExprPtr e = expression();
      expectP(")");
      return e;
    }
    if (tok_.kind != TokenKind::Ident) src_.fail(tok_.pos, "expected an expression, found '" + tok_.text + "'");
    std::string name = tok_.text;
    size_t namePos = tok_.pos;
    if (name == "true" || name == "false") {
      auto e = make(ExprKind::Boolean, l);
      e->text = name;
      e->type = StaticType::Bool;
      next();
      return e;
    }
    if (name == "all" || name == "any") {
      auto e = make(name == "all" ? ExprKind::All : ExprKind::Any, l);
      next();
      e->args = arguments();
      if (e->args.empty()) src_.fail(namePos, name + "() needs at least one argument");
      e->type = StaticType::Bool;
      return e;
    }
    if (kKeywords.count(name)) src_.fail(namePos, "unexpected '" + name + "'");
    next();
    // The parenthesis must touch the name: Name(x) is a call, whereas in Name (x) the name is
    // taken as a variable or cell and the parenthesis is left over. The test precedes findVar, so
    // a variable does not hide a function of the same name.
    if (isP("(") && tok_.pos == namePos + name.size()) {
      auto e = make(ExprKind::Call, l);
      e->text = name;
      // The conditional sum is registered under its stored misspelling; both spellings call it.
      static const std::string kSpelt = "SumAllConditionally", kStored = "SumAllCondionally";
      // Only the beginning is compared and the tail is kept, so a selector written out after the
      // name survives. It must happen before the selector is built from name below.
      if (name.compare(0, kSpelt.size(), kSpelt) == 0) e->text = name = kStored + name.substr(kSpelt.size());
      e->args = arguments();
      if (name.find('_') != std::string::npos) {
        // A selector written out: '_' stands for ':' ("RoundDD_NN1" -> "RoundDD:NN1:").
        std::string sel;
        for (char c : name) sel += c == '_' ? ':' : c;
        // A name already ending in '_' has its last colon: "Sum_A_" gives "Sum:A:", the same as
        // "Sum_A".
        if (name.back() != '_') sel += ':';
        e->explicitSelector = true;
        e->selector = sel;
      }
      return e;
    }
    if (isP(".") && tok_.pos == namePos + name.size()) {
      next();
      if (tok_.kind != TokenKind::Ident) src_.fail(tok_.pos, "expected a cell name after '.'");
      std::string cell = tok_.text;
      size_t cellPos = tok_.pos;
      next();
      // The same rule as for plain calls: only a parenthesis touching the cell name makes this a
      // UserCall.
      if (isP("(") && tok_.pos == cellPos + cell.size()) {
        auto e = make(ExprKind::UserCall, l);
        e->page = name;
        e->cell = cell;
        e->args = arguments();
        e->type = StaticType::Dec;
        return e;
      }
      auto e = make(ExprKind::Read, l);
      e->page = name;
      e->cell = cell;
      readSuffix(*e);
      return e;
    }
    // Variables come before cells of the script's page, so a let hides the cell of the same name;
    // Page.Cell still reaches it. A variable takes no $ or ? suffix, as its type was settled by
    // its let.
    if (auto v = findVar(name)) {
      auto e = make(ExprKind::Var, l);
      e->text = name;
      e->slot = v->first;
      e->type = v->second;
      return e;
    }
    auto e = make(ExprKind::Read, l);
    // A read without a page belongs to the page the script was parsed for.
    e->page = sc_.page;
    e->cell = name;
    readSuffix(*e);
    return e;
  }

  SourceText& src_;
  ScriptLexer lex_;
  Script& sc_;
  Token tok_;
  int nesting_ = 0;
  // The 1 is a count: the stack starts with one empty scope.
  std::vector<std::map<std::string, std::pair<int, StaticType>>> scopes_{1};
};

}  // namespace

ScriptPtr parseScriptAt(SourceText& src, const std::string& page, const std::string& cell,
                        const std::string& selector) {
  auto sc = std::make_shared<Script>();
  sc->page = page;
  sc->cell = cell;
  sc->selector = selector;
  // Taken before parsing moves the position, so it is the place where the script begins only if
  // the caller has skipped the blanks.
  sc->loc = src.loc(src.pos());
  ScriptParser(src, *sc).parseScript();
  // Needs the complete tree, so it runs after parsing.
  bindFunctions(*sc, ScriptFunctionTable::shared());
  return sc;
}

ScriptPtr parseScriptText(const std::string& path, std::string_view text, const std::string& page,
                          const std::string& cell, const std::string& selector) {
  SourceText src(path, expandTemplates(path, text));
  // A leading line end would otherwise reach the parser as a Newline token and fail as neither '='
  // nor '{'.
  src.skipBlankLines();
  ScriptPtr sc = parseScriptAt(src, page, cell, selector);
  src.skipBlankLines();
  // The parser stops at the first token behind the script, so only blank lines and comments may
  // remain.
  if (!src.atEnd()) src.fail(src.pos(), "unexpected text after the script");
  return sc;
}

}  // namespace ld::formula
