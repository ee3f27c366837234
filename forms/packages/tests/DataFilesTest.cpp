// Every shipped data file reads cleanly and completely; bad lines are reported with the
// file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "forms/packages/PackageDataLoaderImplEOLT2T22013.h"
#include "forms/packages/PackageDataParser.h"
#include "forms/packages/PackageFiles.h"

namespace ld {
namespace {

// Picks the parser by file name and returns one number that stands for the content. What is
// counted depends on the file: names, constants, packages or form entries, but brackets for the
// rate tables and the last page id for the page range.
size_t recordCount(const std::string& file) {
  std::string_view text = formbankPackageFile(file);
  if (file == "print-sequence.txt" || file == "display-sequence.txt") return parseNameList(file, text).size();
  // This parser returns the last page id itself, so the expected "count" of 599 is that id.
  if (file == "page-range.txt") return static_cast<size_t>(parsePageRange(file, text));
  if (file == "page-ids.map") {
    size_t named = 0;
    // Ids without a page are present in the map as PAGE_NONE and are left out here. The upper
    // limit of 599 matches the value expected from page-range.txt.
    for (const auto& [id, page] : parsePageIds(file, text, 599)) named += page != "PAGE_NONE";
    return named;
  }
  if (file == "constants.txt") return parseConstants(file, text).size();
  if (file == "rate-tables.txt") {
    size_t n = 0;
    // Brackets are summed over the tables, so a bracket lost from any one of them changes the
    // result.
    for (const auto& t : parseRateTables(file, text)) n += t.brackets.size();
    return n;
  }
  if (file == "packages.txt") {
    // The reader below returns pointers into this cache. A std::map does not move its elements on
    // insertion, so earlier pointers stay valid while later files are added; a vector would not
    // give that. Each entry file is parsed once, however many take lines name it.
    std::map<std::string, std::vector<PackageFormEntry>> cache;
    return parsePackages(file, text, [&](const std::string& f) -> const std::vector<PackageFormEntry>* {
             auto it = cache.find(f);
             if (it == cache.end()) it = cache.emplace(f, parseFormEntries(f, formbankPackageFile(f))).first;
             return &it->second;
           }).size();
  }
  // Any name not handled above is read as a form entry file.
  return parseFormEntries(file, text).size();
}

TEST(PackageDataFiles, EveryFileParsesWithItsRecordCount) {
  // The four forms files add up to 96 + 28 + 27 + 23 = 174, the number of distinct forms that
  // PackagesTest expects over all packages. A form added to a file changes the count here and
  // there.
  const std::map<std::string, size_t> expected = {
      {"print-sequence.txt", 184}, {"display-sequence.txt", 11}, {"page-ids.map", 273},
      {"page-range.txt", 599},
      {"constants.txt", 87},       {"rate-tables.txt", 115},     {"packages.txt", 15},
      {"forms-federal.txt", 96},   {"forms-alberta.txt", 28},    {"forms-ontario.txt", 27},
      {"forms-provinces.txt", 23}};
  auto embedded = formbankPackageFileNames();
  // The expected names come out of a std::map in sorted order, so both lists are sorted before
  // they are compared; their own order does not matter.
  std::sort(embedded.begin(), embedded.end());
  std::vector<std::string> names;
  for (const auto& [file, count] : expected) names.push_back(file);
  EXPECT_EQ(embedded, names) << "every embedded file is read, and nothing else";
  auto read = PackageDataLoaderImplEOLT2T22013::dataFileNames();
  std::sort(read.begin(), read.end());
  // The loader's own list must match as well, so a new data file has to be embedded, listed by the
  // loader and given a count here.
  EXPECT_EQ(read, names);

  for (const auto& [file, count] : expected) {
    SCOPED_TRACE(file);
    // A null data pointer means that there is no such file, which an empty but existing file could
    // not be told from by size alone.
    ASSERT_NE(formbankPackageFile(file).data(), nullptr);
    EXPECT_EQ(recordCount(file), count);
  }
  EXPECT_EQ(formbankPackageFile("no-such.txt").data(), nullptr);
}

TEST(PackageDataFiles, EmbeddedTextIsTheFileByteForByte) {
  std::string_view text = formbankPackageFile("forms-federal.txt");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  // The double backslash makes the test look for a backslash followed by a t: escapes are still
  // undecoded in the embedded text, and the entry parser turns them into a tab.
  EXPECT_NE(text.find("desc=\"2D Bar Code Return,\\tpage 2\""), std::string_view::npos);
  EXPECT_NE(text.find("\"Associés\""), std::string_view::npos);  // UTF-8 kept as is
}

using Parser = std::function<void(const std::string&, std::string_view)>;

TEST(PackageDataFiles, ErrorsNameFileAndLine) {
  // A and C both claim page A_2 here, yet the file parses: pages shared between forms are refused
  // only when a package takes both.
  const std::vector<PackageFormEntry> fed = parseFormEntries(
      "f.txt", "form A pages=A,A_2 flags=visible\nform B pages=B flags=-\nform C pages=C,A_2 flags=-\n");
  // A null result tells the package parser that the entry file does not exist, which the g.txt
  // case relies on.
  const EntryFileReader reader = [&fed](const std::string& f) { return f == "f.txt" ? &fed : nullptr; };
  // The wrappers drop the differing results so that all parsers fit one signature. The one for
  // page ids fixes the highest id at 10, which puts 11 out of range.
  const Parser names = [](auto f, auto t) { parseNameList(f, t); };
  const Parser pages = [](auto f, auto t) { parsePageIds(f, t, 10); };
  const Parser range = [](auto f, auto t) { parsePageRange(f, t); };
  const Parser constants = [](auto f, auto t) { parseConstants(f, t); };
  const Parser rates = [](auto f, auto t) { parseRateTables(f, t); };
  const Parser entries = [](auto f, auto t) { parseFormEntries(f, t); };
  const Parser packages = [&reader](auto f, auto t) { parsePackages(f, t, reader); };
  struct Case {
    const Parser* parser;
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {&names, "# order\nA\n\nB C\n", 4, "unexpected 'C'"},
      {&names, "A\nB\nA\n", 3, "listed twice"},
      {&pages, "1 T2_1\n11 S1\n", 2, "outside 1 to 10"},
      {&pages, "1 T2_1\n0 S1\n", 2, "outside 1 to 10"},
      {&pages, "1 T2_1\n07 S1\n", 2, "is not a number"},
      {&pages, "1 T2_1\n1 S1\n", 2, "given twice"},
      {&pages, "1 T2_1\n2 T2_1\n", 2, "numbered twice"},
      {&pages, "1 T2_1\n2 PAGE_NONE\n", 2, "only the ids that name a page"},
      {&pages, "# map\n1\n", 2, "expected a page name"},
      {&range, "# range\nlast 0\n", 2, "expected a page id"},
      {&range, "last 5\nlast 6\n", 2, "unexpected line"},
      {&constants, "YOR Numeric \"2006\"\nX Sometimes \"1\"\n", 2, "unknown kind"},
      {&constants, "YOR Numeric 2006\n", 1, "expected a value in quotes"},
      {&constants, "A String \"\"\nA Numeric \"\"\n", 2, "given twice"},
      {&rates, "4 0 10 0.1\n4 10 5 0.2\n", 2, "lower bound not below"},
      {&rates, "4 0 ten 0.1\n", 1, "expected an upper bound"},
      {&rates, "4 0 10 nan\n", 1, "expected a value"},
      {&entries, "form A pages=A flags=visible title=\"a\"\n", 1, "English/French pair"},
      {&entries, "form A pages=B flags=visible\n", 1, "first page of A is B"},
      {&entries, "\nform A pages=A flags=visible,shiny\n", 2, "unknown flag 'shiny'"},
      {&entries, "form A pages=A flags=visible desc=\"x/\"y\"\n", 1, "closing quote"},
      {&entries, "form A pages=A flags=federal prov=\"Ontario\"\n", 1, "federal flag"},
      {&entries, "form A pages=A flags=-\nform A pages=A flags=-\n", 2, "given twice"},
      {&entries, "form A flags=-\n", 1, "has no pages"},
      {&entries, "form A pages=A flags=- size=3\n", 1, "unknown attribute size"},
      {&packages, "package \"P\"\ntake \"Q\" f.txt\n", 2, "unknown package \"Q\""},
      {&packages, "package \"P\"\ntake \"P\" g.txt\n", 2, "no entry file g.txt"},
      {&packages, "package \"P\"\ntake \"P\" f.txt Z\n", 2, "f.txt has no form Z"},
      {&packages, "package \"P\"\ntake \"P\" f.txt\n", 2, "page A_2 of C already belongs to A"},
      {&packages, "package \"P\"\ntake \"P\" f.txt B\ntake \"P\" f.txt B\n", 3, "taken twice"},
      {&packages, "package \"P\"\ntake \"P\" f.txt A\ndrop \"P\" B\n", 3, "holds no form B"},
      {&packages, "package \"P\"\npackage \"P\"\n", 2, "declared twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (*c.parser)("x.txt", c.text);
      // Reached only if the parser accepted the text. The failure is recorded and the loop goes on
      // to the next case.
      ADD_FAILURE() << "no error";
    } catch (const PackageDataError& e) {
      EXPECT_EQ(e.file(), "x.txt");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(std::string(e.what()).find("x.txt:" + std::to_string(c.line) + ": "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(PackageDataFiles, AnErrorInAnEntryFileNamesThatFile) {
  // Only one file is swapped, the rest stay as shipped. The returned view points at a string
  // literal, which lives as long as the program, so it does not dangle.
  const PackageDataLoaderImplEOLT2T22013::FileSource broken = [](const std::string& name) -> std::string_view {
    if (name == "forms-ontario.txt") return "default prov=\"Ontario\"\nform H1 pages=H1 flags=visibel\n";
    return formbankPackageFile(name);
  };
  try {
    // The files are read in the constructor, so a bad one shows up at construction and not at the
    // first query.
    PackageDataLoaderImplEOLT2T22013 loader(broken);
    FAIL() << "no error";
  } catch (const PackageDataError& e) {
    // The error must name the entry file itself, not packages.txt, which takes forms from such
    // files.
    EXPECT_EQ(e.file(), "forms-ontario.txt");
    EXPECT_EQ(e.line(), 2);
  }
  // A default string_view has a null data pointer, the same answer formbankPackageFile gives for
  // an unknown name.
  const PackageDataLoaderImplEOLT2T22013::FileSource missing = [](const std::string& name) -> std::string_view {
    return name == "constants.txt" ? std::string_view() : formbankPackageFile(name);
  };
  EXPECT_THROW(PackageDataLoaderImplEOLT2T22013 loader(missing), PackageDataError);
}

TEST(PackageDataFiles, TextsKeepEscapesLastLineNoNewline) {
  auto e = parseFormEntries("t.txt",
                            "default prov=\"Federal\"\n"
                            "form A pages=A,A_2 flags=multi,federal kw=\"a, b\"/- title=\"q\\\"t\\\\\"/\"fr\" "
                            "desc=\"x\\ty\"/- jump=\"A\"");
  // The default line sets a value for later forms and makes no entry of its own.
  ASSERT_EQ(e.size(), 1u);
  EXPECT_TRUE(e[0].allowMultipleInstances);
  // Flags not listed are false; visible has to be asked for.
  EXPECT_FALSE(e[0].visible);
  EXPECT_EQ(e[0].pages, (std::vector<std::string>{"A", "A_2"}));
  // The form has no prov attribute, so this comes from the default line. It also agrees with the
  // federal flag, which is refused beside another province.
  EXPECT_EQ(e[0].province, "Federal");
  EXPECT_EQ(e[0].keyWords, "a, b");
  // A dash in place of the French text means no value, which is different from an empty string.
  EXPECT_EQ(e[0].frKeyWords, std::nullopt);
  EXPECT_EQ(e[0].title, "q\"t\\");
  EXPECT_EQ(e[0].description, "x\ty");
  EXPECT_EQ(e[0].frDescription, std::nullopt);
  EXPECT_EQ(e[0].formJump, "A");
  // An attribute left out altogether also ends up without a value.
  EXPECT_EQ(e[0].category, std::nullopt);
}

}  // namespace
}  // namespace ld
