/*
 * Puts small observable functions into the shared script function table. A script's call reaches
 * one of the lambdas with a context and its arguments; fake() turns the context into a
 * FakeContext, whose cells supply the values read and whose log takes the recorded lines. The
 * assign functions only log and store nothing, so a script's outcome is checked through the log.
 * Registration has to come before the scripts that need these names are run.
 */
#include "FakeFunctions.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace ld::testing {

namespace {

// Joins texts (written this way to keep GCC 12 from a false -Wrestrict at -O2).
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (auto p : parts) out.append(p);
  return out;
}

// The reference cast throws std::bad_cast when the context is of another kind, so callers need a
// FakeContext.
FakeContext& fake(ScriptCallContext& c) { return dynamic_cast<FakeContext&>(c); }

std::string show(const TaxValuePtr& v) {
  if (!v) return "absent";
  if (v->isString()) return cat({"\"", v->stringValue(), "\""});
  if (v->isBool()) return v->boolValue() ? "YES" : "NO";
  return v->doubleValue().toString();
}

// The line is logged before the lookup, so a read of an unset cell still shows. Such a cell gives
// zero.
TaxValuePtr read(ScriptCallContext& c, const std::vector<TaxValuePtr>& a, const char* what) {
  auto& f = fake(c);
  std::string key = cat({a[0]->stringValue(), ".", a[1]->stringValue()});
  f.log.push_back(cat({what, " ", key}));
  auto it = f.cells.find(key);
  return it != f.cells.end() ? it->second : TaxValue::initDouble(Decimal());
}

// The closure keeps only the pointer, so tag must outlive the table, as a literal does. The
// arguments are page, cell, copy number and value: P, NumLit, 0 and 5 log as "assign NN P.NumLit@0
// 5".
ScriptFunction assign(const char* tag) {
  return [tag](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) -> TaxValuePtr {
    auto& f = fake(c);
    f.log.push_back(cat({"assign ", tag, " ", a[0]->stringValue(), ".", a[1]->stringValue(), "@",
                         a[2]->doubleValue().toString(), " ", show(a[3])}));
    return nullptr;
  };
}

// Hands its number through unchanged, so it can sit inside an expression and show when that
// operand is evaluated.
ScriptFunction mark(const char* tag) {
  return [tag](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) -> TaxValuePtr {
    fake(c).log.push_back(cat({"Mark", tag, " ", show(a[0])}));
    return TaxValue::initDouble(a[0]->doubleValue());
  };
}

}  // namespace

void registerFakeFunctions() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& t = ScriptFunctionTable::shared();
  t.add("GetValueSS:SS1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
    return TaxValue::initDouble(read(c, a, "read")->doubleValue());
  });
  t.add("GetValueStrSS:SS1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
    return TaxValue::initString(read(c, a, "readStr")->stringValue());
  });
  t.add("GetValueBoolSS:SS1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
    return TaxValue::initBool(read(c, a, "readBool")->boolValue());
  });
  t.add("AssignSS:SS1:NN2:DD3:", assign("DD"));
  t.add("AssignSS:SS1:NN2:SS3:", assign("SS"));
  t.add("AssignSS:SS1:NN2:BB3:", assign("BB"));
  t.add("AssignSS:SS1:NN2:NN3:", assign("NN"));
  // Leaves no log line; the copy number shows only after the @ of an assignment.
  t.add("CurrentMultiple", [](ScriptCallContext& c, const std::vector<TaxValuePtr>&) {
    return TaxValue::initDouble(Decimal(fake(c).copy));
  });
  t.add("MarkDD:", mark("DD"));
  t.add("MarkNN:", mark("NN"));
  t.add("RoundDD:NN1:", [](ScriptCallContext&, const std::vector<TaxValuePtr>& a) {
    return TaxValue::initDouble(a[0]->doubleValue().rounded(static_cast<int>(a[1]->doubleValue().toInt64())));
  });
  t.add("ToBoolDD:", [](ScriptCallContext&, const std::vector<TaxValuePtr>& a) {
    return TaxValue::initBool(!a[0]->doubleValue().isZero());
  });
  // Parts from ToBoolDD: on negative numbers: -1 is true there and false here, since only a sign
  // above zero counts.
  t.add("ToBoolNN:", [](ScriptCallContext&, const std::vector<TaxValuePtr>& a) {
    return TaxValue::initBool(a[0]->doubleValue().sign() > 0);
  });
  // Counts up to the first absent argument: three numbers and a closing null log "Maximum of 3
  // ended by absent". The first argument is read before the loop, so it must be present.
  t.add(
      "MaximumNN:",
      [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
        Decimal m = a[0]->doubleValue();
        size_t n = 0;
        for (; n < a.size() && a[n]; ++n)
          if (a[n]->doubleValue() > m) m = a[n]->doubleValue();
        fake(c).log.push_back(cat({"Maximum of ", std::to_string(n), a.back() ? "" : " ended by absent"}));
        return TaxValue::initDouble(m);
      },
      true);
  // The first two arguments name the function, and the numbers after them are summed up to the
  // first absent one: Q, Fn, 1, 2 logs "function Q.Fn 1 2" and gives 3.
  t.add(
      "GetFunctionValueDoubleSS:",
      [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
        std::string line = cat({"function ", a[0]->stringValue(), ".", a[1]->stringValue()});
        Decimal sum;
        for (size_t i = 2; i < a.size() && a[i]; ++i) {
          line += cat({" ", show(a[i])});
          sum += a[i]->doubleValue();
        }
        fake(c).log.push_back(line);
        return TaxValue::initDouble(sum);
      },
      true);
  t.add("BoomDD:", [](ScriptCallContext&, const std::vector<TaxValuePtr>&) -> TaxValuePtr {
    throw std::runtime_error("boom");
  });
  t.add("Boom", [](ScriptCallContext&, const std::vector<TaxValuePtr>&) -> TaxValuePtr {
    throw std::runtime_error("boom");
  });
  t.add("IncludePageBB:DD1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
    fake(c).log.push_back(cat({"include ", show(a[1]), " ", show(a[0])}));
    return TaxValue::initBool(a[0]->boolValue());
  });
  t.add(
      "FormatLabelSS:",
      [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) -> TaxValuePtr {
        fake(c).log.push_back(cat({"format ", show(a[0])}));
        return nullptr;
      },
      true);
  t.add("GetSystemTextSS:", [](ScriptCallContext&, const std::vector<TaxValuePtr>& a) {
    return TaxValue::initString(cat({"BN of ", a[0]->stringValue()}));
  });
  t.add("ArgumentNN:", [](ScriptCallContext&, const std::vector<TaxValuePtr>&) { return TaxValue::initDouble(1); });
}

// Keys use forward slashes on Windows too, and the sorted map gives the files an order that does
// not depend on how the directory is walked. Binary mode keeps line ends as stored. A missing
// folder makes the iterator throw.
std::map<std::string, std::string> readFixtureFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> out;
  fs::path root = fs::path(LD_TEST_DATA) / folder;
  for (auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    out[fs::relative(entry.path(), root).generic_string()] = ss.str();
  }
  return out;
}

}  // namespace ld::testing
