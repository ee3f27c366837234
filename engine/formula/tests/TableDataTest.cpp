#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <variant>

#include "FakeFunctions.h"
#include "engine/formula/FormLibrary.h"
#include "engine/formula/PageCalls.h"
#include "engine/formula/ParsedPages.h"
#include "engine/formula/Parser.h"
#include "engine/formula/TableData.h"

namespace ld::testing {
namespace {

using namespace formula;

std::string rows(const DerivedTables& all) {
  std::string out;
  for (auto& [page, t] : all) {
    out += "[" + page + "]";
    for (auto& [key, list] : t.rows()) {
      out += " " + key + ":";
      for (auto& r : list) out += " " + r.pageName + "." + r.elementName + (r.sameCopy ? "=" : "");
    }
  }
  return out;
}

static const std::string kF = "page F w=1 h=1\ninput F_1\ninput F_2\nhidden F_3 = F_1 + F_2\n";
static const std::string kG = "page G w=1 h=1\nhidden G_1 = F.F_2\ninput G_2\n";

ExternalReaders mapReaders(const char* script, const char* name = "Z_Process") {
  ExternalReaders ext;
  ext.push_back({Reference{"AT_RSI_Map", name}, parseScriptText("m", script, "AT_RSI_Map", name, "z:")});
  return ext;
}

std::shared_ptr<FormLibrary> library(std::vector<SourceFile> extra = {}) {
  std::vector<SourceFile> s{{"pages/F.form", kF}, {"pages/G.form", kG}};
  for (auto& e : extra) s.push_back(e);
  return std::make_shared<FormLibrary>(s);
}

// Derived tables written and read back are the same tables: rows in table order, readers of
// their own copy flagged, an empty table kept, outside readers named.
TEST(TableDataTest, WrittenTablesReadBackTheSame) {
  auto lib = library();
  lib->addExternalReaders(mapReaders("= G.G_2"));
  DerivedTables derived = lib->references();
  derived["Empty"];
  std::string text = writeTableData(derived, mapReaders("= G.G_2"));
  TableData back = readTableData("t", text);
  EXPECT_EQ(rows(back.tables), rows(derived));
  EXPECT_EQ(rows(back.tables), "[Empty][F] F_1: F.F_3= F_2: F.F_3= G.G_1[G] G_2: AT_RSI_Map.Z_Process");
  EXPECT_EQ(back.readers, (std::vector<std::string>{"AT_RSI_Map.Z_Process"}));
  EXPECT_EQ(writeTableData(back.tables, mapReaders("= G.G_2")), text);
}

TEST(TableDataTest, DamagedDataIsRefusedWithItsLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "t:0:1: not reference table data"},
      {"# reference tables 1\ntable F\n", "t:2:1: not reference table data"},
      {"# reference tables 2\nlist Diags_F pages/F.form\n", "t:2:1: a diagnostics entry before the diagnostics line"},
      {"# reference tables 2\ndiagnostics\ncheck D1_DiagScript:\n", "t:3:1: expected a name and the file"},
      {"# reference tables 2\nF_1\tF.F_3\n", "t:2:1: a row before the first table line"},
      {"# reference tables 2\ntable F\nF_1 F.F_3\n", "t:3:1: expected a key, a tab and its readers"},
      {"# reference tables 2\ntable F\nF_1\tF_3\n", "t:3:1: expected Page.Element, got 'F_3'"},
  };
  for (auto& c : cases) {
    try {
      readTableData("t", c.text);
      ADD_FAILURE() << c.text;
    } catch (const FormError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

// Handed-over tables are answered as they stand: no page is parsed for them (a page that does
// not parse is not even noticed); the readers they include add nothing, other readers make the
// library derive its own tables again.
TEST(TableDataTest, HandedOverTablesUntilOtherReaders) {
  static const std::string broken = "page H w=1 h=1\ninput\n";
  auto built = library();
  built->addExternalReaders(mapReaders("= G.G_2"));
  std::string text = writeTableData(built->references(), mapReaders("= G.G_2"));

  auto lib = library({{"pages/H.form", broken}});
  lib->useTables(readTableData("t", text));
  EXPECT_TRUE(lib->usesBuiltTables());
  EXPECT_EQ(rows(lib->references()), rows(built->references()));
  lib->addExternalReaders(mapReaders("= G.G_2"));
  EXPECT_TRUE(lib->usesBuiltTables());
  EXPECT_EQ(rows(lib->references()), rows(built->references()));
  ASSERT_NE(lib->referenceTable("G"), nullptr);

  auto other = library();
  other->useTables(readTableData("t", text));
  other->addExternalReaders(mapReaders("= F.F_1", "Y_Process"));
  EXPECT_FALSE(other->usesBuiltTables());
  EXPECT_EQ(rows(other->references()), "[F] F_1: AT_RSI_Map.Y_Process F.F_3= F_2: F.F_3= G.G_1");
}

// A handed-over diagnostics index answers which lists and conditions exist without parsing a
// file; performing one parses only the file that holds it, and answers what the derived index
// answers.
TEST(TableDataTest, HandedOverIndexParsesOnlyWhatIsPerformed) {
  static const std::string withDiags = "page D w=1 h=1\ninput D_1\ndiags Diags_D\ndiag D1 \"T\" / \"T\" = D_1 > 1\n";
  static const std::string bare = "page E w=1 h=1\ndiags Diags_E\n";
  static const std::string eDiags = "diags Diags_E\ndiag E1 \"T\" / \"T\" = 1 > 0\ndiag E2 \"T\" / \"T\" = 2 > 0\n";
  static const std::string pending = "diags Diags_Q\ndiag Q1 \"Q\" / \"Q\" = 1 > 0\n";
  std::vector<SourceFile> files{{"pages/D.form", withDiags}, {"pages/E.form", bare},
                                {"diagnostics/E.diag", eDiags}, {"diagnostics/Q.diag", pending}};
  auto built = library(files);
  const DiagnosticsIndex& derived = built->diagnosticsIndex();
  EXPECT_EQ(derived.lists, (std::map<std::string, std::string>{
                               {"Diags_D", "pages/D.form"}, {"Diags_E", "pages/E.form"}, {"Diags_Q", "diagnostics/Q.diag"}}));
  EXPECT_EQ(derived.scripts, (std::map<std::string, std::string>{{"D1_DiagScript:", "pages/D.form"},
                                                                 {"E1_DiagScript:", "pages/E.form"},
                                                                 {"E2_DiagScript:", "pages/E.form"},
                                                                 {"Q1_DiagScript:", "diagnostics/Q.diag"}}));
  std::string text = writeTableData(built->references(), {}, &derived);
  TableData back = readTableData("t", text);
  ASSERT_TRUE(back.diagnostics);
  EXPECT_EQ(*back.diagnostics, derived);
  EXPECT_FALSE(readTableData("t", writeTableData(built->references(), {})).diagnostics);

  auto lib = library(files);
  lib->useTables(back);
  auto cls = lib->classFor(kDiagnosticsClass);
  ASSERT_TRUE(cls);
  for (auto& [op, _] : derived.lists) EXPECT_TRUE(cls->respondsTo(op)) << op;
  for (auto& [op, _] : derived.scripts) EXPECT_TRUE(cls->respondsTo(op)) << op;
  EXPECT_FALSE(cls->respondsTo("Diags_F"));
  EXPECT_TRUE(lib->hasReferenceTable("F"));
  EXPECT_EQ(lib->filesParsed(), 0u);

  struct Case {
    const char* list;
    size_t records;
    size_t parsed;  // files parsed after it (E's page takes its records from E.diag)
  } cases[] = {{"Diags_Q", 1, 1}, {"Diags_E", 2, 3}, {"Diags_D", 1, 4}};
  auto oldCls = built->classFor(kDiagnosticsClass);
  for (auto& c : cases) {
    auto list = std::any_cast<std::vector<DiagnosticInfoArgs>>(cls->perform(c.list, {}));
    auto expected = std::any_cast<std::vector<DiagnosticInfoArgs>>(oldCls->perform(c.list, {}));
    ASSERT_EQ(list.size(), c.records) << c.list;
    ASSERT_EQ(expected.size(), c.records) << c.list;
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].Identifier, expected[i].Identifier);
      EXPECT_EQ(list[i].Script, expected[i].Script);
    }
    EXPECT_EQ(lib->filesParsed(), c.parsed) << c.list;
  }
}

// Parsed files written as parsed pages decode to the very trees the parser gives (each record
// written again is the same bytes), and a library given the data parses none of them.
TEST(ParsedPagesTest, DecodedPagesAreTheParsedPages) {
  std::map<std::string, std::string> files = readFixtureFolder("kinds");
  for (auto& [path, text] : readFixtureFolder("scripts")) files[path] = text;
  files["diagnostics/Q.diag"] = "diags Diags_Q\ndiag Q1 \"Q\" / \"Q\" = 1 > 0\n";
  files["pages/BAD.form"] = "page BAD w=1 h=1\ncalc X = (\n";
  std::vector<SourceFile> sources;
  for (auto& [path, text] : files) sources.push_back(SourceFile{path, text});

  auto parsing = std::make_shared<FormLibrary>(sources);
  const std::string bytes = parsing->writeParsedPages();
  ParsedPages data = ParsedPages::read(bytes);
  EXPECT_EQ(data.paths(), (std::vector<std::string>{"diagnostics/Q.diag", "pages/KINDS.form", "pages/P.form"}));
  for (auto& path : data.paths()) EXPECT_EQ(writePageRecord(*data.page(path)), data.record(path)) << path;

  auto decoding = std::make_shared<FormLibrary>(sources);
  decoding->useParsedPages(ParsedPages::read(bytes));
  for (const char* name : {"KINDS", "P"})
    EXPECT_EQ(writePageRecord(*decoding->page(name)), writePageRecord(*parsing->page(name))) << name;
  EXPECT_EQ(writePageRecord(*decoding->diagnosticsFile("Q")), writePageRecord(*parsing->diagnosticsFile("Q")));
  EXPECT_EQ(decoding->filesParsed(), 0u);
  EXPECT_THROW(decoding->page("BAD"), FormError);  // no record: parsed, and fails as before
  EXPECT_EQ(decoding->filesParsed(), 1u);
}

TEST(ParsedPagesTest, DamagedDataIsRefusedOrParsedAgain) {
  std::map<std::string, std::string> files = readFixtureFolder("kinds");
  std::vector<SourceFile> sources;
  for (auto& [path, text] : files) sources.push_back(SourceFile{path, text});
  auto parsing = std::make_shared<FormLibrary>(sources);
  const std::string bytes = parsing->writeParsedPages();
  EXPECT_THROW(ParsedPages::read("ldpages 1\n"), FormError);
  EXPECT_THROW(ParsedPages::read(bytes.substr(0, bytes.size() - 1)), FormError);  // a record past the end

  ParsedPages data = ParsedPages::read(bytes);
  std::string_view record = data.record("pages/KINDS.form");
  for (size_t cut : {size_t{0}, size_t{1}, record.size() / 2, record.size() - 1})
    EXPECT_THROW(readPageRecord("p", record.substr(0, cut)), FormError) << cut;
  // A damaged record: the library logs it and parses the file.
  std::string damaged = bytes;
  damaged.replace(static_cast<size_t>(record.data() - bytes.data()), record.size(), std::string(record.size(), '\xff'));
  auto lib = std::make_shared<FormLibrary>(sources);
  lib->useParsedPages(ParsedPages::read(damaged));
  EXPECT_EQ(writePageRecord(*lib->page("KINDS")), writePageRecord(*parsing->page("KINDS")));
  EXPECT_EQ(lib->filesParsed(), 1u);
}

// Each page's builder calls are written with the parsed pages and decode to the calls made from
// the page (every kind of element); a class made from them builds as the class made from the
// page does and reads the page only for its scripts and lists; a damaged record is logged and
// the calls made from the page.
TEST(ParsedPagesTest, BuiltCallsAreThePageCalls) {
  std::map<std::string, std::string> files = readFixtureFolder("kinds");
  for (auto& [path, text] : readFixtureFolder("scripts")) files[path] = text;
  std::vector<SourceFile> sources;
  for (auto& [path, text] : files) sources.push_back(SourceFile{path, text});
  auto parsing = std::make_shared<FormLibrary>(sources);
  const std::string bytes = parsing->writeParsedPages();
  ParsedPages data = ParsedPages::read(bytes);
  for (const char* name : {"KINDS", "P"}) {
    PageCalls made = pageCalls(*parsing->page(name));
    EXPECT_EQ(readPageCalls(name, data.callsRecord(name)), made) << name;
    EXPECT_EQ(writePageCalls(made), data.callsRecord(name)) << name;
  }
  PageCalls kinds = pageCalls(*parsing->page("KINDS"));
  std::set<BuilderCallKind> seen;
  for (auto& c : kinds.calls) seen.insert(c.kind);
  EXPECT_GE(seen.size(), 17u);
  EXPECT_EQ(kinds.lists, std::vector<std::string>{"Diags_KINDS"});
  std::string_view record = data.callsRecord("KINDS");
  for (size_t cut : {size_t{0}, size_t{1}, record.size() / 2, record.size() - 1})
    EXPECT_THROW(readPageCalls("KINDS", record.substr(0, cut)), FormError) << cut;

  auto built = [](FormLibrary& lib) {
    CallRecorder r;
    auto cls = lib.classFor("KINDST22013");
    EXPECT_TRUE(cls && cls->respondsTo("KINDS_Func:"));
    if (cls) cls->perform("KINDS_Func:", OpArgs{std::any(static_cast<PageBuilder*>(&r)), std::any()});
    return r.calls;
  };
  auto decoding = std::make_shared<FormLibrary>(sources);
  decoding->useParsedPages(ParsedPages::read(bytes));
  EXPECT_EQ(built(*decoding), built(*parsing));
  auto cls = decoding->classFor("KINDST22013");
  for (auto* sc : parsing->page("KINDS")->scripts()) EXPECT_TRUE(cls->respondsTo(sc->selector)) << sc->selector;
  EXPECT_TRUE(cls->respondsTo("Diags_KINDS"));
  EXPECT_FALSE(cls->respondsTo("KINDS_NoSuchCell:"));
  auto list = std::any_cast<std::vector<DiagnosticInfoArgs>>(cls->perform("Diags_KINDS", {}));
  EXPECT_EQ(list, diagnosticsList(*parsing->page("KINDS"), "Diags_KINDS"));
  EXPECT_EQ(decoding->filesParsed(), 0u);

  std::string damaged = bytes;
  damaged.replace(static_cast<size_t>(record.data() - bytes.data()), record.size(), std::string(record.size(), '\xff'));
  auto lib = std::make_shared<FormLibrary>(sources);
  lib->useParsedPages(ParsedPages::read(damaged));
  EXPECT_EQ(built(*lib), built(*parsing));
  EXPECT_EQ(lib->filesParsed(), 0u);  // the page's own record is sound
}

// The calls made from a page at run time hold their own texts: after the page, its library and
// its source texts are gone (and their memory is used again) they still equal the calls decoded
// from the stored record, and so do the calls a recorder kept after the calls it was given go.
TEST(ParsedPagesTest, CallsMadeFromAPageOutliveIt) {
  std::map<std::string, std::string> files = readFixtureFolder("kinds");
  for (auto& [path, text] : readFixtureFolder("scripts")) files[path] = text;
  std::vector<SourceFile> sources;
  for (auto& [path, text] : files) sources.push_back(SourceFile{path, text});
  const std::string bytes = std::make_shared<FormLibrary>(sources)->writeParsedPages();
  const PageCalls stored = readPageCalls("KINDS", ParsedPages::read(bytes).callsRecord("KINDS"));
  auto reuseFreedMemory = [] {
    std::vector<std::string> junk;
    for (size_t n = 1; n < 700; ++n) junk.emplace_back(n, '#');
  };
  std::unique_ptr<PageCalls> made;
  {
    auto lib = std::make_shared<FormLibrary>(sources);
    made = std::make_unique<PageCalls>(pageCalls(*lib->page("KINDS")));
  }
  sources.clear();
  files.clear();
  reuseFreedMemory();
  EXPECT_EQ(*made, stored);

  CallRecorder recorder;
  makeCalls(*made, recorder, std::any());
  made.reset();
  reuseFreedMemory();
  ASSERT_EQ(recorder.calls.size(), stored.calls.size());
  EXPECT_EQ(recorder.calls, stored.builderCalls());
  EXPECT_EQ(stored.args.of<UserEntryFieldArgs>().front().TaxFormat, "CurrencyFormatter1");  // not held in place
}

// The plain labels' arguments come last, in a block of their own: a reader that leaves labels out
// reads the other calls without touching the block (damaged, it reads the same), a block of
// another size than its labels is refused, and so is a record cut inside it.
TEST(ParsedPagesTest, PlainLabelsLieInABlockOfTheirOwnAtTheEnd) {
  PageCalls calls, noLabels, twoLabels, threeLabels;
  calls.page.Name = noLabels.page.Name = twoLabels.page.Name = threeLabels.page.Name = "P";
  LabelArgs label;
  label.Name = "P_L";
  label.Text = "A title longer than a short text";
  UserEntryFieldArgs field;
  field.Name = "P_1";
  field.TaxFont = "Arial9";
  // Without views the field's font (a view's) is left out too.
  UserEntryFieldArgs fieldWithoutViews = field;
  fieldWithoutViews.TaxFont = {};
  calls.add(BuilderCallKind::Label, label, {});
  for (int k = 0; k < 2; ++k) twoLabels.add(BuilderCallKind::Label, label, {});
  for (int k = 0; k < 3; ++k) threeLabels.add(BuilderCallKind::Label, label, {});
  for (PageCalls* c : {&calls, &twoLabels, &threeLabels}) c->add(BuilderCallKind::UserEntryField, field, {});
  noLabels.add(BuilderCallKind::UserEntryField, fieldWithoutViews, {});
  const std::string record = writePageCalls(calls);
  EXPECT_EQ(readPageCalls("P", record), calls);
  EXPECT_EQ(readPageCalls("P", record, false), noLabels);
  EXPECT_EQ(readPageCalls("P", writePageCalls(twoLabels)), twoLabels);

  // A third label adds its kind and its arguments (its texts are listed already).
  const size_t labelSize = writePageCalls(threeLabels).size() - writePageCalls(twoLabels).size() - 1;
  const size_t sizeAt = record.size() - labelSize - 1;  // the block's size, then the block
  ASSERT_TRUE(labelSize > 1 && labelSize < 0x7f);
  ASSERT_EQ(static_cast<unsigned char>(record[sizeAt]), labelSize);
  std::string unread = record;
  for (size_t at = sizeAt + 1; at < unread.size(); ++at) unread[at] = '\xff';
  EXPECT_EQ(readPageCalls("P", unread, false), noLabels);
  EXPECT_THROW(readPageCalls("P", unread), FormError);  // its texts lie beyond the record
  for (int change : {-1, 1}) {
    std::string damaged = record;
    damaged[sizeAt] = static_cast<char>(labelSize + change);
    EXPECT_THROW(readPageCalls("P", damaged), FormError) << change;
    EXPECT_THROW(readPageCalls("P", damaged, false), FormError) << change;
  }
  const std::string cut = record.substr(0, sizeAt + labelSize / 2);  // ends inside the block
  EXPECT_THROW(readPageCalls("P", cut), FormError);
  EXPECT_THROW(readPageCalls("P", cut, false), FormError);
}

// Every byte of a page's calls record damaged in turn (to each of a few values): the record is
// refused, or every text its calls hand the builder lies inside the record and the calls are
// made; a record never hands out a text beyond it.
TEST(ParsedPagesTest, DamagedCallsRecordIsRefusedOrStaysInsideItself) {
  std::map<std::string, std::string> files = readFixtureFolder("kinds");
  std::vector<SourceFile> sources;
  for (auto& [path, text] : files) sources.push_back(SourceFile{path, text});
  const std::string bytes = std::make_shared<FormLibrary>(sources)->writeParsedPages();
  const std::string record(ParsedPages::read(bytes).callsRecord("KINDS"));
  ASSERT_FALSE(record.empty());
  size_t refused = 0, read = 0;
  for (size_t at = 0; at < record.size(); ++at)
    for (char to : {'\x02', '\x7f', '\xff'}) {
      std::string damaged = record;
      if (damaged[at] == to) continue;
      damaged[at] = to;
      for (bool withLabels : {true, false}) {
        PageCallsInPlace calls;
        try {
          calls = readPageCallsInPlace("KINDS", damaged, withLabels);
        } catch (const FormError&) {
          ++refused;
          continue;
        }
        ++read;
        const char* begin = damaged.data();
        const char* end = begin + damaged.size();
        // Read without views, the fields of the views are those of new arguments.
        auto inside = [&](const auto& args) {
          auto check = [&](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, ArgText>)
              if (!v.empty()) EXPECT_TRUE(v.data() >= begin && v.data() + v.size() <= end) << at;
          };
          if (calls.views) {
            argFields(args, check);
            return;
          }
          partFields(args, true, check);
          using A = std::decay_t<decltype(args)>;
          std::vector<std::variant<ArgText, int, bool>> read, fresh;
          partFields(args, false, [&](const auto& v) { read.emplace_back(v); });
          const A made{};
          partFields(made, false, [&](const auto& v) { fresh.emplace_back(v); });
          EXPECT_EQ(read, fresh) << at;
        };
        for (const CallInPlace& c : calls.calls) {
          withArgType(c.kind, [&](auto* type) {
            using T = std::remove_pointer_t<decltype(type)>;
            if constexpr (!std::is_same_v<T, PageDiagnosticsArgs>) inside(calls.at<T>(c));
          });
          if (isGroupedCall(c.kind)) inside(calls.groupOf(c));
        }
        CallRecorder r;
        makeCalls(calls, r, std::any());
        EXPECT_EQ(r.calls.size(), calls.calls.size());
      }
    }
  EXPECT_GT(refused, 0u);
  EXPECT_GT(read, 0u);  // a damaged number or text is read as it stands
}

// The calls as a builder without views gets them: each field that only lays out or draws views as
// new arguments hold it.
std::vector<BuilderCall> withoutViewFields(std::vector<BuilderCall> calls) {
  for (BuilderCall& c : calls)
    std::visit(
        [](auto& a) {
          using A = std::decay_t<decltype(a)>;
          if constexpr (!std::is_same_v<A, PageDiagnosticsArgs>) {
            std::vector<std::variant<ArgText, int, bool>> kept;
            partFields(a, true, [&](const auto& v) { kept.emplace_back(v); });
            A fresh{};
            size_t k = 0;
            partFields(fresh, true, [&](auto& v) { v = std::get<std::decay_t<decltype(v)>>(kept[k++]); });
            a = fresh;
          }
        },
        c.args);
  return calls;
}

// A builder without views gets every call but the plain labels, and of each call what makes its
// element (its views' places, fonts and texts left out); a builder with views, before or after it,
// gets every call of the page whole.
TEST(ParsedPagesTest, BuildersWithoutViewsGetEveryCallButPlainLabels) {
  std::map<std::string, std::string> files = readFixtureFolder("kinds");
  std::vector<SourceFile> sources;
  for (auto& [path, text] : files) sources.push_back(SourceFile{path, text});
  auto parsing = std::make_shared<FormLibrary>(sources);
  const std::string bytes = parsing->writeParsedPages();

  struct Viewless : CallRecorder {
    bool buildsViews() const override { return false; }
  };
  auto build = [](FormLibrary& lib, CallRecorder&& r) {
    if (auto cls = lib.classFor("KINDST22013"))
      cls->perform("KINDS_Func:", OpArgs{std::any(static_cast<PageBuilder*>(&r)), std::any()});
    return r.calls;
  };
  const std::vector<BuilderCall> every = build(*parsing, CallRecorder());
  std::vector<BuilderCall> noLabels = every;
  std::erase_if(noLabels, [](const BuilderCall& c) { return c.kind == BuilderCallKind::Label; });
  ASSERT_LT(noLabels.size(), every.size());
  const std::vector<BuilderCall> elementsOnly = withoutViewFields(noLabels);
  ASSERT_NE(elementsOnly, noLabels);  // the page's calls have views to leave out
  EXPECT_TRUE(std::any_of(noLabels.begin(), noLabels.end(),
                          [](const BuilderCall& c) { return c.kind == BuilderCallKind::ScriptLabel; }));
  EXPECT_EQ(build(*parsing, Viewless()), every);  // made from the page: labels make nothing there

  for (bool viewsFirst : {false, true}) {
    SCOPED_TRACE(viewsFirst);
    auto decoding = std::make_shared<FormLibrary>(sources);
    decoding->useParsedPages(ParsedPages::read(bytes));
    if (viewsFirst) {
      EXPECT_EQ(build(*decoding, CallRecorder()), every);
    }
    EXPECT_EQ(build(*decoding, Viewless()), elementsOnly);
    EXPECT_EQ(build(*decoding, CallRecorder()), every);
    EXPECT_EQ(build(*decoding, Viewless()), elementsOnly);
    EXPECT_EQ(decoding->filesParsed(), 0u);
  }
}

}  // namespace
}  // namespace ld::testing
