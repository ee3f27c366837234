/*
 * Runs form scripts by walking their parsed trees and calling functions from a
 * ScriptFunctionTable. A call is resolved from its base name and the kinds of its arguments, and
 * the values passed between nodes are turned into TaxValue objects only at function boundaries.
 * The nodes keep what a run works out (resolved functions, argument objects, call sites), and each
 * kept function counts only while the table serial stored with it matches the table in use.
 * bindFunctions can fill in part of this beforehand, and a run looks up whatever is still unbound.
 * Because running writes into the nodes, one Script must not run on two threads at once. Failures
 * end the script, are logged and come back as false.
 */
#include "engine/formula/Interpreter.h"
#include "foundation/Log.h"

#include <algorithm>
#include <iostream>
#include <new>
#include <stdexcept>

namespace ld::formula {

// A tag outside the four named kinds gives an empty string, so in a composed selector such an
// argument leaves just its colon and, after the first place, its index.
const char* tagName(ArgTag t) {
  switch (t) {
    case ArgTag::SS: return "SS";
    case ArgTag::DD: return "DD";
    case ArgTag::NN: return "NN";
    case ArgTag::BB: return "BB";
    default: return "";
  }
}

// The first tag follows the base directly and later ones carry their position, counted from zero:
// base "f" with DD, NN, SS gives "fDD:NN1:SS2:". Without tags the base is returned with no colon.
std::string composeSelector(const std::string& base, const std::vector<ArgTag>& tags) {
  if (tags.empty()) return base;
  std::string s = base + tagName(tags[0]) + ":";
  for (size_t i = 1; i < tags.size(); ++i) s += std::string(tagName(tags[i])) + std::to_string(i) + ":";
  return s;
}

// Other means the kind cannot be told from the expression as written, so callers must look at the
// value when the script runs.
ArgTag staticTag(StaticType t) {
  switch (t) {
    case StaticType::Dec: return ArgTag::DD;
    case StaticType::Num: return ArgTag::NN;
    case StaticType::Str: return ArgTag::SS;
    case StaticType::Bool: return ArgTag::BB;
    default: return ArgTag::Other;
  }
}

static bool numeric(ArgTag t) { return t == ArgTag::DD || t == ArgTag::NN; }

// Tries three steps in order: the exact selector, then a variadic function registered under the
// first tag alone, then the cheapest variant that fits. Returns null when nothing fits. Changing
// the order would let a loose match win over an exact one.
const ScriptFunctionInfo* resolveFunction(const ScriptFunctionTable& table, const std::string& base,
                                          const std::vector<ArgTag>& tags) {
  if (auto f = table.find(composeSelector(base, tags))) return f;
  if (!tags.empty()) {
    if (auto f = table.find(base + tagName(tags[0]) + ":"); f && f->variadic) return f;
  }
  const ScriptFunctionInfo* best = nullptr;
  // The cost counts arguments that must cross between DD and NN. For tags NN, NN a variant taking
  // DD, NN costs 1 and beats one taking DD, DD, which costs 2. Equal costs keep the variant listed
  // first, because the comparison below is strict.
  int bestCost = 1 << 30;
  for (auto* info : table.variants(base)) {
    size_t fixed = info->tags.size();
    // A variadic variant needs at least one argument, and only its first tag is compared; any
    // other variant must take exactly the number given.
    if (info->variadic ? tags.empty() : fixed != tags.size()) continue;
    size_t n = info->variadic ? 1 : fixed;
    int cost = 0;
    bool ok = true;
    for (size_t i = 0; i < n && ok; ++i) {
      // A declared tag of Other accepts every kind at no cost. Text and booleans are not converted
      // to fit, so such a mismatch rules the variant out.
      if (info->tags[i] == tags[i] || info->tags[i] == ArgTag::Other) continue;
      if (numeric(info->tags[i]) && numeric(tags[i])) ++cost;
      else ok = false;
    }
    if (ok && cost < bestCost) {
      best = info;
      bestCost = cost;
    }
  }
  return best;
}

namespace {

// Carries the script position along with the message, so that runScript can log the line and
// column.
struct ScriptFailure : std::runtime_error {
  ScriptFailure(SrcLoc l, const std::string& m) : std::runtime_error(m), loc(l) {}
  SrcLoc loc;
};

// A value while a script runs: a literal or computed value, or what a function answered.
struct Val {
  // k tells which field holds the value: d for Dec and Num, s for Str, b for Bool, tv for Tv.
  // Absent has none.
  enum K { Absent, Dec, Num, Str, Bool, Tv } k = Absent;
  Decimal d;
  std::string s;
  bool b = false;
  TaxValuePtr tv;

  static Val dec(const Decimal& x) { Val v; v.k = Dec; v.d = x; return v; }
  static Val num(const Decimal& x) { Val v; v.k = Num; v.d = x; return v; }
  static Val str(std::string x) { Val v; v.k = Str; v.s = std::move(x); return v; }
  static Val boolean(bool x) { Val v; v.k = Bool; v.b = x; return v; }
  // A null answer becomes Absent, so tv is non-null whenever k is Tv; the helpers below
  // dereference it without checking.
  static Val result(TaxValuePtr t) {
    Val v;
    if (t) {
      v.k = Tv;
      v.tv = std::move(t);
    }
    return v;
  }
};

bool isText(const Val& v) {
  if (v.k == Val::Str) return true;
  if (v.k == Val::Tv) return v.tv->kind() == TaxValueKind::String || v.tv->kind() == TaxValueKind::SchString;
  return false;
}

// Kind of a value seen at run time, for when the written expression does not tell it. A function's
// answer is SS when it holds text, BB when boolean and DD otherwise, never NN; an absent value
// counts as DD as well.
ArgTag tagOf(const Val& v) {
  switch (v.k) {
    case Val::Num: return ArgTag::NN;
    case Val::Str: return ArgTag::SS;
    case Val::Bool: return ArgTag::BB;
    case Val::Tv:
      if (isText(v)) return ArgTag::SS;
      if (v.tv->kind() == TaxValueKind::Bool) return ArgTag::BB;
      return ArgTag::DD;
    default: return ArgTag::DD;
  }
}

// Converts rather than fails: a boolean gives 1 or 0, text goes through doubleFromString, and an
// absent value gives a default Decimal.
Decimal decOf(const Val& v) {
  switch (v.k) {
    case Val::Dec: case Val::Num: return v.d;
    case Val::Bool: return v.b ? Decimal(1) : Decimal(0);
    case Val::Str: return TaxValue::doubleFromString(v.s);
    case Val::Tv: return v.tv->doubleValue();
    default: return Decimal();
  }
}

bool truthOf(const Val& v) {
  switch (v.k) {
    case Val::Bool: return v.b;
    case Val::Dec: case Val::Num: return !v.d.isZero();
    case Val::Str: return TaxValue::boolFromString(v.s);
    case Val::Tv: return v.tv->boolValue();
    default: return false;
  }
}

// Only an absent value, or a function answer whose own text is missing, gives nullopt; numbers and
// booleans always have a text form.
std::optional<std::string> textOf(const Val& v) {
  switch (v.k) {
    case Val::Str: return v.s;
    case Val::Dec: case Val::Num: return v.d.toString();
    case Val::Bool: return TaxValue::stringFromBool(v.b);
    case Val::Tv: return v.tv->stringValueOpt();
    default: return std::nullopt;
  }
}

// The argument object handed to a function for a slot of the given tag.
TaxValuePtr argFor(const Val& v, ArgTag tag) {
  // Absent is passed on as null whatever the tag, so a function can receive null in any slot.
  if (v.k == Val::Absent) return nullptr;
  switch (tag) {
    case ArgTag::SS:
      if (v.k == Val::Tv && isText(v)) return v.tv;
      return TaxValue::initString(textOf(v));
    case ArgTag::BB:
      if (v.k == Val::Tv && v.tv->kind() == TaxValueKind::Bool) return v.tv;
      return TaxValue::initBool(truthOf(v));
    case ArgTag::NN:
      return TaxValue::initDouble(decOf(v));
    case ArgTag::DD:
      // A function's answer that is neither text nor boolean is handed on as the same object. The
      // NN case above instead always makes a new double from it.
      if (v.k == Val::Tv && !isText(v) && v.tv->kind() != TaxValueKind::Bool) return v.tv;
      return TaxValue::initDouble(decOf(v));
    default:
      switch (v.k) {
        case Val::Tv: return v.tv;
        case Val::Str: return TaxValue::initString(v.s);
        case Val::Bool: return TaxValue::initBool(v.b);
        default: return TaxValue::initDouble(v.d);
      }
  }
}

// Bounds are exclusive and apply to both signs: values 0.00000005 apart count as equal, values
// 0.01 apart do not.
bool withinTolerance(const Decimal& a, const Decimal& b) {
  double diff = (a - b).toDouble();
  return diff > -0.0000001 && diff < 0.0000001;
}

// The kind an assignment stores when it is known before the script runs; 0 otherwise.
char knownForce(const Stmt& st) {
  if (st.force) return st.force;
  switch (st.expr->type) {
    case StaticType::Str: return 's';
    case StaticType::Bool: return 'b';
    case StaticType::Num: return 'n';
    case StaticType::Dec: return 'd';
    default: return 0;
  }
}

const char* assignSelectorFor(char force) {
  return force == 's' ? kAssignStr : force == 'b' ? kAssignBool : force == 'n' ? kAssignNum : kAssignDec;
}

const char* readSelectorFor(ReadKind k) {
  return k == ReadKind::Str ? kReadStr : k == ReadKind::Bool ? kReadBool : kReadDec;
}

// The function a call names for the argument tags: its written selector, or the variant of
// its base name that fits.
const ScriptFunctionInfo* resolveCall(const ScriptFunctionTable& table, const Expr& e, const std::vector<ArgTag>& tags) {
  return e.explicitSelector ? table.find(e.selector) : resolveFunction(table, e.text, tags);
}

void bindExpr(const Expr& e, const ScriptFunctionTable& table);

// Binds what can be settled without running, including branches that may never be taken. Nothing
// is evaluated and no failure is raised here.
void bindBlock(const Block& b, const ScriptFunctionTable& table) {
  for (auto& st : b) {
    if (st->expr) bindExpr(*st->expr, table);
    for (auto& [cond, body] : st->branches) {
      bindExpr(*cond, table);
      bindBlock(body, table);
    }
    bindBlock(st->elseBlock, table);
    if (st->kind != StmtKind::Assign || !st->expr) continue;
    if (char force = knownForce(*st)) {
      const char* sel = assignSelectorFor(force);
      auto assign = table.find(sel);
      auto copy = table.find(kCurrentMultiple);
      // Both functions are stored together or not at all, since assign checks only the serial and
      // the kind before using the two pointers.
      if (assign && copy) {
        st->assignFunction = assign;
        st->currentMultiple = copy;
        st->assignForce = force;
        st->assignTable = table.serial();
      }
    }
  }
}

void bindExpr(const Expr& e, const ScriptFunctionTable& table) {
  // Arguments are bound first and for every kind of node, so calls nested inside operators are
  // reached although the operator itself binds nothing.
  for (auto& a : e.args) bindExpr(*a, table);
  const ScriptFunctionInfo* f = nullptr;
  switch (e.kind) {
    case ExprKind::Read: f = table.find(readSelectorFor(e.readKind)); break;
    case ExprKind::UserCall: f = table.find(kUserFunction); break;
    case ExprKind::Call: {
      std::vector<ArgTag> tags;
      for (auto& a : e.args) {
        tags.push_back(staticTag(a->type));
        // Which variant fits depends on a value not yet known, so the node stays unbound and is
        // resolved on its first run. An explicit selector needs no tags and is bound regardless.
        if (tags.back() == ArgTag::Other && !e.explicitSelector) return;
      }
      f = resolveCall(table, e, tags);
      if (f) e.boundTags = std::move(tags);
      break;
    }
    default: return;
  }
  // A name the table does not know is looked up again when the script runs, and fails there.
  if (!f) return;
  e.bound = f;
  // The serial ties the pointer to this table; a run with another table sees a different serial
  // and looks the function up again.
  e.boundTable = table.serial();
}

class Run {
public:
  // Every slot starts Absent. Slot numbers are used as indexes without a check, so letSlots must
  // be greater than any slot in the script.
  Run(const Script& sc, ScriptCallContext& ctx, const ScriptFunctionTable& table)
      : sc_(sc), ctx_(ctx), table_(table), slots_(static_cast<size_t>(sc.letSlots)) {}

  void block(const Block& b) {
    for (auto& st : b) {
      statement(*st);
      // The flag is tested after each statement, so a return inside nested if blocks also stops
      // every enclosing block.
      if (returned_) return;
    }
  }

private:
  void statement(const Stmt& st) {
    switch (st.kind) {
      case StmtKind::Let:
        slots_[static_cast<size_t>(st.slot)] = eval(*st.expr);
        return;
      case StmtKind::Assign:
        assign(st);
        return;
      case StmtKind::Eval:
        eval(*st.expr);
        return;
      case StmtKind::Return:
        returned_ = true;
        return;
      case StmtKind::If:
        // Conditions are evaluated in order only until one is true; later conditions do not run,
        // so their function calls do not happen.
        for (auto& [cond, body] : st.branches) {
          if (truthOf(eval(*cond))) {
            block(body);
            return;
          }
        }
        if (st.hasElse) block(st.elseBlock);
        return;
    }
  }

  // The failure thrown here ends the whole script, as nothing below runScript catches it.
  const ScriptFunctionInfo* mustFind(const std::string& sel, SrcLoc loc) {
    auto f = table_.find(sel);
    if (!f) throw ScriptFailure(loc, "unknown function " + sel);
    return f;
  }

  // The function of a read or user-function call: the one bound to it in this table, else
  // found now.
  const ScriptFunctionInfo* boundFunction(const Expr& e, const char* sel) {
    if (e.boundTable != table_.serial() || !e.bound) {
      e.bound = mustFind(sel, e.loc);
      e.boundTable = table_.serial();
    }
    return e.bound;
  }

  // The page and cell names of a user-function call as argument objects, made once;
  // functions never change them.
  static void pageAndCellArgs(const Expr& e) {
    if (!e.pageArg) {
      e.pageArg = TaxValue::initString(e.page);
      e.cellArg = TaxValue::initString(e.cell);
    }
  }

  Val invoke(const ScriptFunctionInfo* f, std::vector<TaxValuePtr>& args) {
    // Variadic functions get a null after their last argument as an end marker. The list passed in
    // is changed, so a kept list must be copied first.
    if (f->variadic) args.push_back(nullptr);
    return Val::result(f->fn(ctx_, args));
  }

  // A function that keeps the cell it read in the call site; the site starts afresh for
  // another function. sameArgs: the arguments are the node's own, the same on every run.
  TaxValuePtr atSite(const Expr& e, const ScriptFunctionInfo* f, const std::vector<TaxValuePtr>& args,
                     bool sameArgs = false) {
    // What a site remembers belongs to one function, so it is cleared when the node resolves to
    // another. sameArgs is recorded only at that moment.
    if (e.site.function != f) {
      e.site = CallSite();
      e.site.function = f;
      e.site.sameArgs = sameArgs;
    }
    return f->siteFn(ctx_, args, e.site);
  }

  // Whether every text argument of the call is written out: only then do its page and cell
  // stay the same from run to run.
  static bool namesWritten(const Expr& e, const ScriptFunctionInfo* f) {
    for (size_t i = 0; i < e.args.size() && i < f->tags.size(); ++i)
      if (f->tags[i] == ArgTag::SS && e.args[i]->kind != ExprKind::String) return false;
    return true;
  }

  void assign(const Stmt& st) {
    // The value is computed before the copy number is asked for and before any kept state is
    // taken, so a lookup failure below comes after the expression's own calls have run.
    Val v = eval(*st.expr);
    char force = st.force;
    if (!force) {
      switch (st.expr->type) {
        case StaticType::Str: force = 's'; break;
        case StaticType::Bool: force = 'b'; break;
        case StaticType::Num: force = 'n'; break;
        case StaticType::Dec: force = 'd'; break;
        default: {
          ArgTag t = tagOf(v);
          force = t == ArgTag::SS ? 's' : t == ArgTag::BB ? 'b' : t == ArgTag::NN ? 'n' : 'd';
        }
      }
    }
    const char* sel = assignSelectorFor(force);
    ArgTag tag = force == 's' ? ArgTag::SS : force == 'b' ? ArgTag::BB : force == 'n' ? ArgTag::NN : ArgTag::DD;
    // The kind is compared too, because an expression of unknown type may store text on one run
    // and a decimal on the next, each needing a different assign function.
    if (st.assignTable != table_.serial() || st.assignForce != force) {
      st.assignFunction = mustFind(sel, st.loc);
      st.currentMultiple = mustFind(kCurrentMultiple, st.loc);
      st.assignForce = force;
      st.assignTable = table_.serial();
    }
    auto f = st.assignFunction;
    std::vector<TaxValuePtr> none;
    Val copy = Val::result(st.currentMultiple->fn(ctx_, none));
    if (!sc_.pageArg) {
      sc_.pageArg = TaxValue::initString(sc_.page);
      sc_.cellArg = TaxValue::initString(sc_.cell);
    }
    // The copy number as a decimal: the answer itself when it is one already.
    TaxValuePtr copyArg = copy.k == Val::Tv && copy.tv->kind() == TaxValueKind::Double
                              ? copy.tv
                              : TaxValue::initDouble(decOf(copy));
    // The kept list is moved out while in use, so if the call leads back to this same statement,
    // the inner run finds an empty list instead of overwriting this one. If the function throws,
    // the list is simply built anew next time.
    std::vector<TaxValuePtr> args = std::move(st.assignArgs);
    args.assign({sc_.pageArg, sc_.cellArg, std::move(copyArg), argFor(v, tag)});
    // An absent decimal stays absent; other kinds always hand over a value.
    if (!args[3] && tag != ArgTag::DD) args[3] = argFor(Val::dec(Decimal()), tag);
    f->fn(ctx_, args);
    // Clearing drops the references but keeps the capacity, so no value is held alive between
    // runs.
    args.clear();
    st.assignArgs = std::move(args);
  }

  static bool isLiteral(const Expr& a) {
    return a.kind == ExprKind::Number || a.kind == ExprKind::String || a.kind == ExprKind::Boolean;
  }
  // A literal whose tag is known before it runs: its value is needed only to make its argument.
  static bool deferred(const Expr& a) { return isLiteral(a) && staticTag(a.type) != ArgTag::Other; }

  // The argument object for a literal is made once for each tag it is handed over as (from
  // its value, evaluated then when it was deferred); functions never change their arguments.
  TaxValuePtr literalFor(const Expr& a, const Val& v, ArgTag t) {
    if (!isLiteral(a)) return argFor(v, t);
    if (a.literalTag != static_cast<signed char>(t) || !a.literalArg) {
      a.literalArg = deferred(a) ? argFor(eval(a), t) : argFor(v, t);
      a.literalTag = static_cast<signed char>(t);
    }
    return a.literalArg;
  }

  // Room for the values of up to four arguments, made only for the arguments there are.
  class FewVals {
  public:
    FewVals() = default;
    FewVals(const FewVals&) = delete;
    FewVals& operator=(const FewVals&) = delete;
    ~FewVals() {
      // Destroys only the values actually constructed, last first. If evaluating the third
      // argument throws, made_ is 2 and just those two are destroyed.
      for (size_t i = made_; i > 0; --i) at(i - 1)->~Val();
    }
    Val* data() { return at(0); }
    // There is no bounds check: at most four values may be added, which call ensures by using the
    // vector for more.
    void add(Val v) {
      new (at(made_)) Val(std::move(v));
      ++made_;
    }

  private:
    Val* at(size_t i) { return std::launder(reinterpret_cast<Val*>(room_ + i * sizeof(Val))); }
    alignas(Val) unsigned char room_[4 * sizeof(Val)];
    size_t made_ = 0;
  };

  // Evaluates the arguments left to right, works out their tags, picks the function, converts each
  // argument to the tag its slot declares and calls it. Literals of known kind are left as Absent
  // placeholders, and literalFor supplies their real value.
  Val call(const Expr& e) {
    FewVals few;
    std::vector<Val> many;
    const size_t n = e.args.size();
    if (n > 4) many.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const Expr& a = *e.args[i];
      if (n > 4)
        many[i] = deferred(a) ? Val() : eval(a);
      else
        few.add(deferred(a) ? Val() : eval(a));
    }
    Val* vals = n > 4 ? many.data() : few.data();
    // The tags of up to eight arguments stay on the stack; more take the node's kept list.
    ArgTag fewTags[8];
    std::vector<ArgTag> manyTags;
    if (n > 8) {
      manyTags = std::move(e.callTags);
      manyTags.assign(n, ArgTag::Other);
    }
    ArgTag* tags = n > 8 ? manyTags.data() : fewTags;
    // The tag list was moved out of the node, so it must be handed back on the throwing paths as
    // well to keep its storage.
    auto keepTags = [&] {
      if (n > 8) e.callTags = std::move(manyTags);
    };
    // The kind written decides where it is known (a cell read is DD whatever the cell holds);
    // the value's kind decides for results of calls.
    for (size_t i = 0; i < n; ++i) {
      ArgTag t = staticTag(e.args[i]->type);
      // For a placeholder the static tag is known, so tagOf never sees it and cannot mistake it
      // for DD.
      tags[i] = t != ArgTag::Other ? t : tagOf(vals[i]);
    }
    const ScriptFunctionInfo* f = nullptr;
    // The binding is reused only for the same table and the same tags. If a nested call answered a
    // number last time and text now, the tags change from DD to SS and the function is resolved
    // again. An explicit selector names one function whatever the tags.
    if (e.bound && e.boundTable == table_.serial() &&
        (e.explicitSelector ||
         (e.boundTags.size() == n && std::equal(tags, tags + n, e.boundTags.begin())))) {
      f = e.bound;
    } else {
      std::vector<ArgTag> found(tags, tags + n);
      f = resolveCall(table_, e, found);
      if (!f) {
        const std::string sel = e.explicitSelector ? e.selector : composeSelector(e.text, found);
        keepTags();
        throw ScriptFailure(e.loc, "unknown function " + sel);
      }
      e.bound = f;
      e.boundTags = std::move(found);
      e.boundTable = table_.serial();
    }
    // An explicit selector is found by name alone, so its argument count has not been checked
    // until here.
    if (!f->variadic && f->tags.size() != n) {
      keepTags();
      throw ScriptFailure(e.loc, f->selector + " takes " + std::to_string(f->tags.size()) + " arguments, given " +
                                     std::to_string(n));
    }
    std::vector<TaxValuePtr> args = std::move(e.callArgs);
    args.clear();
    // The extra place is for the null that invoke adds for variadic functions.
    args.reserve(n + 1);
    for (size_t i = 0; i < n; ++i) {
      // A declared tag decides the conversion, except after the first argument of a variadic
      // function. With DD declared and NN, SS given, the first is handed over as DD and the second
      // as SS.
      ArgTag t = i < f->tags.size() && !(f->variadic && i > 0) ? f->tags[i] : tags[i];
      args.push_back(literalFor(*e.args[i], vals[i], t));
    }
    keepTags();
    // The call site is used only when the function supports it and its text arguments are
    // literals; otherwise the plain function runs and nothing is remembered.
    Val answer = f->siteFn && !f->variadic && namesWritten(e, f) ? Val::result(atSite(e, f, args)) : invoke(f, args);
    args.clear();
    e.callArgs = std::move(args);
    return answer;
  }

  // The operator of an arithmetic node (its first character) or of a comparison ('=', '!',
  // '<', '>', 'l' for <=, 'g' for >= and anything else), kept in the node on the first run.
  static char opOf(const Expr& e) {
    if (!e.op) {
      if (e.kind == ExprKind::Arith)
        e.op = e.text.empty() ? '\0' : e.text[0];
      else
        e.op = e.text == "=" ? '=' : e.text == "!=" ? '!' : e.text == "<" ? '<' : e.text == ">" ? '>'
             : e.text == "<=" ? 'l' : 'g';
    }
    return e.op;
  }

  Val eval(const Expr& e) {
    switch (e.kind) {
      case ExprKind::Number: return Val::num(e.number);
      case ExprKind::String: return Val::str(e.text);
      case ExprKind::Boolean: return Val::boolean(e.text == "true");
      // Gives a copy of the slot; a variable whose let has not run, for example one in a branch
      // not taken, reads as Absent.
      case ExprKind::Var: return slots_[static_cast<size_t>(e.slot)];
      case ExprKind::Read: {
        const ScriptFunctionInfo* f = boundFunction(e, readSelectorFor(e.readKind));
        // The page and cell names as argument objects, made once (a site kept with the same
        // arguments has them); functions never change them.
        if (!e.site.sameArgs && e.readArgs.empty())
          e.readArgs = {TaxValue::initString(e.page), TaxValue::initString(e.cell)};
        // Works on a copy because invoke appends a null, which would otherwise lengthen the node's
        // kept list on every run.
        if (f->variadic) {
          std::vector<TaxValuePtr> args = e.readArgs;
          return invoke(f, args);
        }
        // Page and cell come from the node itself and never change, so the site may be told that
        // its arguments stay the same.
        if (f->siteFn) return Val::result(atSite(e, f, e.readArgs, true));
        return Val::result(f->fn(ctx_, e.readArgs));
      }
      case ExprKind::UserCall: {
        const ScriptFunctionInfo* f = boundFunction(e, kUserFunction);
        pageAndCellArgs(e);
        // Page and cell come first, then the call's own arguments. No variant is chosen by tags
        // here, so each argument keeps its own kind.
        std::vector<TaxValuePtr> args{e.pageArg, e.cellArg};
        for (auto& a : e.args) {
          Val v = eval(*a);
          ArgTag t = staticTag(a->type);
          args.push_back(argFor(v, t != ArgTag::Other ? t : tagOf(v)));
        }
        return invoke(f, args);
      }
      case ExprKind::Negate: return Val::dec(decOf(eval(*e.args[0])).negated());
      case ExprKind::Not: return Val::boolean(!truthOf(eval(*e.args[0])));
      case ExprKind::Arith: {
        Decimal a = decOf(eval(*e.args[0]));
        Decimal b = decOf(eval(*e.args[1]));
        switch (opOf(e)) {
          case '+': return Val::dec(a + b);
          case '-': return Val::dec(a - b);
          case '*': return Val::dec(a * b);
          // Dividing by zero gives a default Decimal instead of failing the script.
          default: return Val::dec(b.isZero() ? Decimal() : a / b);
        }
      }
      case ExprKind::Compare: {
        Val l = eval(*e.args[0]);
        Val r = eval(*e.args[1]);
        const char op = opOf(e);
        // Text is compared as text only for equality and only when both sides are text, a missing
        // text counting as empty. Otherwise both sides become decimals, so "5" = 5 compares
        // numbers, and so does "10" < "9".
        if ((op == '=' || op == '!') && isText(l) && isText(r)) {
          bool eq = textOf(l).value_or("") == textOf(r).value_or("");
          return Val::boolean(op == '=' ? eq : !eq);
        }
        Decimal a = decOf(l), b = decOf(r);
        // The tolerance widens equality, <= and >= but not < and >. For 1 and 1.00000005 both =
        // and < are therefore true.
        bool eq = withinTolerance(a, b);
        switch (op) {
          case '=': return Val::boolean(eq);
          case '!': return Val::boolean(!eq);
          case '<': return Val::boolean(a < b);
          case '>': return Val::boolean(a > b);
          case 'l': return Val::boolean(a < b || eq);
          default: return Val::boolean(a > b || eq);
        }
      }
      case ExprKind::And: {
        // The right side is not evaluated once the left decides the result, and the same holds for
        // Or; functions called on the right may therefore not run.
        if (!truthOf(eval(*e.args[0]))) return Val::boolean(false);
        return Val::boolean(truthOf(eval(*e.args[1])));
      }
      case ExprKind::Or: {
        if (truthOf(eval(*e.args[0]))) return Val::boolean(true);
        return Val::boolean(truthOf(eval(*e.args[1])));
      }
      case ExprKind::All: case ExprKind::Any: {
        // Unlike And and Or, every argument is evaluated even after the result is settled, so all
        // their calls take place. With no arguments All is true and Any is false.
        bool all = true, any = false;
        for (auto& a : e.args) {
          bool t = truthOf(eval(*a));
          all = all && t;
          any = any || t;
        }
        return Val::boolean(e.kind == ExprKind::All ? all : any);
      }
      case ExprKind::IfThen:
        // Only the chosen side is evaluated.
        return truthOf(eval(*e.args[0])) ? eval(*e.args[1]) : eval(*e.args[2]);
      case ExprKind::Call: return call(e);
    }
    return Val();
  }

  const Script& sc_;
  ScriptCallContext& ctx_;
  const ScriptFunctionTable& table_;
  std::vector<Val> slots_;
  bool returned_ = false;
};

}  // namespace

// Optional before runScript: it saves lookups on the first run but does not change which functions
// are called.
void bindFunctions(const Script& script, const ScriptFunctionTable& table) { bindBlock(script.body, table); }

bool runScript(const Script& script, ScriptCallContext& ctx) {
  return runScript(script, ctx, ScriptFunctionTable::shared());
}

// Answers true when the script reaches its end or a return, false after any exception, none of
// which leaves this function. Assignments made before a failure are not undone here.
bool runScript(const Script& script, ScriptCallContext& ctx, const ScriptFunctionTable& table) {
  try {
    Run r(script, ctx, table);
    r.block(script.body);
    return true;
  } catch (const ScriptFailure& f) {
    // This handler must stay ahead of the one for std::exception, which would also match a
    // ScriptFailure and lose its position.
    logger("formula").warn("Script error on page {}, cell {} (line {}:{}): {}", script.page, script.cell, f.loc.line, f.loc.col, f.what());
  } catch (const std::exception& ex) {
    logger("formula").warn("Script error on page {}, cell {}: {}", script.page, script.cell, ex.what());
  } catch (...) {
    logger("formula").warn("Script error on page {}, cell {}: unknown failure", script.page, script.cell);
  }
  return false;
}

}  // namespace ld::formula
