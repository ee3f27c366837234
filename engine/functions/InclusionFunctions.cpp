// Form inclusion, copies, copy codes and sums over copies.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/functions/CellSupport.h"

namespace ld::docfn {

namespace {

using namespace fnsupport;

// The document's forms; null (and a log line) when the document has none.
FormInclusion* forms(ScriptCallContext& ctx, const char* selector) {
  auto* f = role<FormInclusion>(context(ctx));
  if (!f) logMissingRole("form inclusion", selector);
  return f;
}

// A page id as a name: truncated, "%d".
std::string pageIdName(double id) { return std::to_string(scriptmath::wholeNumber(id)); }

// A number condition holds only above zero (NaN does not).
bool positive(double c) { return c > 0.0; }

bool includePage(ScriptCallContext& ctx, const std::string& name, const char* selector) {
  FormInclusion* f = forms(ctx, selector);
  return f && f->includePage(name);
}

bool includeMultiples(ScriptCallContext& ctx, const std::string& name, int count, const char* selector) {
  FormInclusion* f = forms(ctx, selector);
  return f && f->includeCopies(name, count);
}

bool ifForm(ScriptCallContext& ctx, const std::string& name, const char* selector) {
  FormInclusion* f = forms(ctx, selector);
  return f && f->ifForm(name);
}

int instanceCount(ScriptCallContext& ctx, const std::string& name, const char* selector) {
  FormInclusion* f = forms(ctx, selector);
  return f ? f->formInstanceCount(name) : 0;
}

// The code of the copy appended to a text of at least 3 characters; a shorter or absent
// text is replaced by the code.
std::string instanceString(const OptText& t, int copy) {
  std::string code = copyCode(copy);
  if (!t || t->size() < 3) return code;
  return *t + code;
}

// The copy number in code k (counted from 1); -1 when there is none. Guarded: a short or
// misplaced code is a failure, logged.
int instanceFromString(const OptText& t, double position) {
  if (position == 0.0 || !t || t->empty()) return -1;
  long long k = scriptmath::wholeNumber(position);
  long long start = 3 * k - 3;
  long long length = static_cast<long long>(t->size());
  if (length - 2 < start) return -1;
  try {
    if (start < 0 || length - start < 3) throw std::out_of_range("no copy code at position " + std::to_string(k));
    std::string code = t->substr(static_cast<size_t>(start), 3);
    return std::atoi(code.c_str());
  } catch (const std::exception& e) {
    logFailure("Exception thrown in InstanceFromStringS:%@", e.what());
    return -1;
  }
}

// The sum of the element over the copies whose three-character code in `codes` is the
// copy number's code; group j stands for copy j. A short last group is a failure.
Decimal sumAllInstances(ScriptCallContext& ctx, const std::string& page, const std::string& element,
                        const OptText& codes, int copy) {
  Decimal sum;
  if (!codes || codes->size() < 3) return sum;
  const std::string code = copyCode(copy);
  CurrentContext& cc = context(ctx);
  for (size_t j = 0; 3 * j < codes->size(); ++j) {
    if (codes->size() - 3 * j < 3) throw ScriptError("copy-code text of length " + std::to_string(codes->size()));
    if (codes->compare(3 * j, 3, code) != 0) continue;
    sum += orNil(cc.readCellInCopy(page, static_cast<int>(j), element))->doubleValue();
  }
  return sum;
}

// Conditional sum over every copy of the form. Each read is guarded: a failing condition
// read skips the copy, a failing value read adds nothing.
struct Condition {
  std::string op;
  bool isText = false;
  Decimal number;
  double plain = 0;
  bool plainCompare = false;  // the single-letter family: plain numbers with tolerance
  std::string text;
};

bool holds(const Condition& c, const TaxValuePtr& v) {
  if (c.isText) {
    std::string s = v ? v->stringValue() : std::string();
    if (c.op == "=") return s == c.text;
    if (c.op == "<") return s < c.text;
    if (c.op == ">") return s > c.text;
    return false;
  }
  if (c.plainCompare) {
    double d = v ? v->doubleValue().toDouble() : 0.0;
    if (c.op == "=") return scriptmath::plainEquals(d, c.plain);
    if (c.op == "<") return scriptmath::plainLt(d, c.plain);
    if (c.op == ">") return scriptmath::plainGt(d, c.plain);
    return false;
  }
  Decimal d = v ? v->doubleValue() : Decimal();
  if (c.op == "=") return d == c.number;
  if (c.op == "<") return d < c.number;
  if (c.op == ">") return d > c.number;
  return false;
}

Decimal sumOverCopies(ScriptCallContext& ctx, const Args& a, const Condition& c, int n, bool& failed) {
  const std::string name = str(a, 0);
  const std::string valueElement = str(a, 1);
  const OptText conditionElement = text(a, 2);
  CurrentContext& cc = context(ctx);
  Decimal sum;
  double plainSum = 0;
  for (int i = 0; i < n; ++i) {
    if (conditionElement && !conditionElement->empty()) {
      bool include = false;
      try {
        include = holds(c, orNil(cc.readCellInCopy(name, i, *conditionElement)));
      } catch (const std::exception& e) {
        logFailure("Exception thrown in SumAllCondionallyS:%@", e.what());
        failed = true;
        continue;
      }
      if (!include) continue;
    }
    try {
      Decimal v = orNil(cc.readCellInCopy(name, i, valueElement))->doubleValue();
      if (c.plainCompare)
        plainSum += v.toDouble();
      else
        sum += v;
    } catch (const std::exception& e) {
      logFailure("Exception thrown in SumAllCondionallyS:%@", e.what());
      failed = true;
    }
  }
  return c.plainCompare ? scriptmath::decimalFromPlain(plainSum) : sum;
}

// The sum does not depend on the copy that asks for it: once its cells were all read without
// running a script, meeting a re-entry or a failure, it is kept until a value of the document
// changes, the copies change or the execution id moves on.
Decimal sumConditionally(ScriptCallContext& ctx, const Args& a, const Condition& c, const char* selector) {
  const int n = instanceCount(ctx, str(a, 0), selector);
  CurrentContext& cc = context(ctx);
  ScriptDocument* doc = cc.document();
  const auto stamp = doc ? doc->valueChangeStamp() : std::nullopt;
  bool failed = false;
  if (!stamp) {
    Decimal sum = sumOverCopies(ctx, a, c, n, failed);
    if (failed) cc.noteUntrackedRead();
    return sum;
  }
  const int execution = static_cast<int>(doc->currentExecutionID());
  std::string key = str(a, 0);
  char plain[32];
  std::snprintf(plain, sizeof plain, "%.17g", c.plain);
  for (const std::string& part :
       {str(a, 1), text(a, 2).value_or(std::string()), c.op, c.text, c.number.toString(), std::string(plain)})
    key += '\x1f' + part;
  key += c.isText ? "\x1f" "t" : c.plainCompare ? "\x1f" "p" : "\x1f" "d";
  auto kept = cc.keptResults.find(key);
  if (kept != cc.keptResults.end() && kept->second.executionId == execution && kept->second.stamp == *stamp &&
      kept->second.copies == n) {
    // The running cell read what the sum read, as if it had summed itself.
    cc.recordReads(kept->second.reads);
    if (kept->second.tainted) cc.noteUntrackedRead();
    return kept->second.number;
  }
  const long long runs = cc.scriptRuns(), reentries = cc.reentries();
  const size_t mark = cc.readMark();
  const bool taintedBefore = cc.runningCellTainted();
  Decimal sum = sumOverCopies(ctx, a, c, n, failed);
  // A failed read leaves the sum short of what it would read: not a result to rely on.
  if (failed) cc.noteUntrackedRead();
  auto* f = role<FormInclusion>(cc);
  const int copiesAfter = f ? f->formInstanceCount(str(a, 0)) : 0;
  if (!failed && cc.scriptRuns() == runs && cc.reentries() == reentries && doc->valueChangeStamp() == stamp &&
      copiesAfter == n)
    cc.keptResults[key] =
        CurrentContext::KeptResult{sum, execution, *stamp, n, cc.readsSince(mark), taintedBefore || cc.runningCellTainted()};
  else
    cc.keptResults.erase(key);
  return sum;
}

}  // namespace

void registerInclusionFunctions(ScriptFunctionTable& t) {
  // By name: always, or when the condition holds.
  auto always = [](ScriptCallContext& ctx, const Args& a) { return boolResult(includePage(ctx, str(a, 0), "IncludePageS:")); };
  reg(t, "IncludePageSS:", always);
  reg(t, "IncludePageS:", always);
  auto nameIf = [](ScriptCallContext& ctx, const Args& a) {
    return boolResult(flag(a, 1) && includePage(ctx, str(a, 0), "IncludePageS:B1:"));
  };
  reg(t, "IncludePageSS:BB1:", nameIf);
  reg(t, "IncludePageS:B1:", nameIf);
  // Condition first: the answer is the condition.
  auto boolName = [](ScriptCallContext& ctx, const Args& a) {
    bool c = flag(a, 0);
    if (c) includePage(ctx, str(a, 1), "IncludePageB:S1:");
    return boolResult(c);
  };
  reg(t, "IncludePageBB:SS1:", boolName);
  reg(t, "IncludePageB:S1:", boolName);
  auto boolId = [](ScriptCallContext& ctx, const Args& a) {
    bool c = flag(a, 0);
    if (c) includePage(ctx, pageIdName(num(a, 1)), "IncludePageB:D1:");
    return boolResult(c);
  };
  reg(t, "IncludePageBB:DD1:", boolId);
  reg(t, "IncludePageBB:NN1:", boolId);
  reg(t, "IncludePageB:D1:", boolId);
  auto numName = [](ScriptCallContext& ctx, const Args& a) {
    bool c = positive(num(a, 0));
    if (c) includePage(ctx, str(a, 1), "IncludePageD:S1:");
    return boolResult(c);
  };
  reg(t, "IncludePageDD:SS1:", numName);
  reg(t, "IncludePageNN:SS1:", numName);
  reg(t, "IncludePageD:S1:", numName);
  auto numId = [](ScriptCallContext& ctx, const Args& a) {
    bool c = positive(num(a, 0));
    if (c) includePage(ctx, pageIdName(num(a, 1)), "IncludePageD:D1:");
    return boolResult(c);
  };
  reg(t, "IncludePageDD:DD1:", numId);
  reg(t, "IncludePageDD:NN1:", numId);
  reg(t, "IncludePageNN:DD1:", numId);
  reg(t, "IncludePageD:D1:", numId);

  // Copies.
  reg(t, "IncludeMultiplesSS:DD1:", [](ScriptCallContext& ctx, const Args& a) {
    return boolResult(includeMultiples(ctx, str(a, 0), wholeDec(a, 1), "IncludeMultiplesS:D1:"));
  });
  reg(t, "IncludeMultiplesS:D1:", [](ScriptCallContext& ctx, const Args& a) {
    return boolResult(includeMultiples(ctx, str(a, 0), whole(a, 1), "IncludeMultiplesS:D1:"));
  });
  reg(t, "IncludeMultiplesDD:DD1:", [](ScriptCallContext& ctx, const Args& a) {
    return boolResult(includeMultiples(ctx, dec(a, 0).toString(), wholeDec(a, 1), "IncludeMultiplesDD:DD1:"));
  });
  reg(t, "IncludeMultiplesD:D1:", [](ScriptCallContext& ctx, const Args& a) {
    return boolResult(includeMultiples(ctx, numDec(a, 0).toString(), whole(a, 1), "IncludeMultiplesD:D1:"));
  });

  // Presence and counts.
  auto byName = [](ScriptCallContext& ctx, const Args& a) { return boolResult(ifForm(ctx, str(a, 0), "IfFormS:")); };
  reg(t, "IfFormSS:", byName);
  reg(t, "IfFormS:", byName);
  reg(t, "IfForm:", byName);
  auto byId = [](ScriptCallContext& ctx, const Args& a) {
    return guarded("Exception thrown in IfFormD:%@", [&] { return boolResult(ifForm(ctx, pageIdName(num(a, 0)), "IfFormD:")); },
                   [] { return boolResult(false); });
  };
  reg(t, "IfFormDD:", byId);
  reg(t, "IfFormD:", byId);
  reg(t, "GetFormInstanceCountSS:", [](ScriptCallContext& ctx, const Args& a) {
    return intResult(instanceCount(ctx, str(a, 0), "GetFormInstanceCountS:"));
  });
  reg(t, "GetFormInstanceCountS:", [](ScriptCallContext& ctx, const Args& a) {
    return plainResult(instanceCount(ctx, str(a, 0), "GetFormInstanceCountS:"));
  });
  auto relatedInstance = [](ScriptCallContext& ctx, const Args&) { return intResult(context(ctx).CurrentMultiple()); };
  reg(t, "GetRelatedInstanceSS:SS1:", relatedInstance);
  reg(t, "GetRelatedInstanceS:S1:", relatedInstance);

  // Copy codes.
  auto ownCode = [](ScriptCallContext& ctx, const Args& a) {
    return textResult(instanceString(text(a, 0), context(ctx).CurrentMultiple()));
  };
  reg(t, "InstanceStringSS:", ownCode);
  reg(t, "InstanceStringS:", ownCode);
  auto givenCode = [](ScriptCallContext&, const Args& a) { return textResult(instanceString(text(a, 0), whole(a, 1))); };
  reg(t, "InstanceStringSS:DD1:", givenCode);
  reg(t, "InstanceStringS:D1:", givenCode);
  auto fromCode = [](ScriptCallContext&, const Args& a) { return intResult(instanceFromString(text(a, 0), num(a, 1))); };
  reg(t, "InstanceFromStringSS:DD1:", fromCode);
  reg(t, "InstanceFromStringSS:NN1:", fromCode);
  reg(t, "InstanceFromStringS:D1:", [](ScriptCallContext&, const Args& a) {
    return plainResult(instanceFromString(text(a, 0), num(a, 1)));
  });

  // Sums over copies.
  reg(t, "SumAllInstancesSS:SS1:SS2:DD3:", [](ScriptCallContext& ctx, const Args& a) {
    return decResult(sumAllInstances(ctx, str(a, 0), str(a, 1), text(a, 2), wholeDec(a, 3)));
  });
  reg(t, "SumAllInstancesSS:SS1:SS2:NN3:", [](ScriptCallContext& ctx, const Args& a) {
    return decResult(sumAllInstances(ctx, str(a, 0), str(a, 1), text(a, 2), wholeOf(numDec(a, 3))));
  });
  reg(t, "SumAllInstancesS:S1:S2:D3:", [](ScriptCallContext& ctx, const Args& a) {
    return plainResult(sumAllInstances(ctx, str(a, 0), str(a, 1), text(a, 2), whole(a, 3)).toDouble());
  });
  auto numeric = [](bool plain, const char* selector) {
    return [plain, selector](ScriptCallContext& ctx, const Args& a) {
      Condition c;
      c.op = str(a, 3);
      c.number = dec(a, 4);
      c.plain = num(a, 4);
      c.plainCompare = plain;
      Decimal s = sumConditionally(ctx, a, c, selector);
      return plain ? plainResult(s.toDouble()) : decResult(s);
    };
  };
  reg(t, "SumAllCondionallySS:SS1:SS2:SS3:NN4:", [](ScriptCallContext& ctx, const Args& a) {
    Condition c;
    c.op = str(a, 3);
    c.number = Decimal(whole(a, 4));
    return decResult(sumConditionally(ctx, a, c, "SumAllCondionallySS:SS1:SS2:SS3:NN4:"));
  });
  reg(t, "SumAllCondionallySS:SS1:SS2:SS3:DD4:", numeric(false, "SumAllCondionallySS:SS1:SS2:SS3:DD4:"));
  reg(t, "SumAllCondionallyS:S1:S2:S3:D4:", numeric(true, "SumAllCondionallyS:S1:S2:S3:D4:"));
  auto textual = [](bool plain, const char* selector) {
    return [plain, selector](ScriptCallContext& ctx, const Args& a) {
      Condition c;
      c.op = str(a, 3);
      c.isText = true;
      c.text = str(a, 4);
      c.plainCompare = plain;
      Decimal s = sumConditionally(ctx, a, c, selector);
      return plain ? plainResult(s.toDouble()) : decResult(s);
    };
  };
  reg(t, "SumAllCondionallySS:SS1:SS2:SS3:SS4:", textual(false, "SumAllCondionallySS:SS1:SS2:SS3:SS4:"));
  reg(t, "SumAllCondionallyS:S1:S2:S3:S4:", textual(true, "SumAllCondionallyS:S1:S2:S3:S4:"));
}

}  // namespace ld::docfn
