/*
 * Returns are saved through FileStructure, opened again and compared, and files that are damaged,
 * changed, locked or of the wrong kind must be told apart from good ones. Each test works in its
 * own temporary folder and starts with no file key set. Most tests fill a FileStructure through
 * saveReturn or direct cursor calls, save it, and read it back with startNextReturn and the
 * Loadable calls. Others build or alter the plain image, which is a four-byte length, a header and
 * a body, and scramble it before writing. The last ones look at file modes, leftover temporaries
 * and locks, with forked children as the other process.
 */
#include "hashkit/Hashkit.h"
#include "savefile/AtomicWrite.h"
#include "savefile/FileGuard.h"
#include "savefile/FileStructure.h"
#include "savefile/ReturnYear.h"
#include "savefile/tests/ReturnWalk.h"
#include "xmldock/XmlParse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ld {
namespace {
namespace fs = std::filesystem;
using test::Cell;
using test::Form;
using test::Instance;
using test::Page;
using test::Return;
using test::Section;

// Values the writer must escape and the reader must give back unchanged.
const std::vector<std::string> kTricky = {
    "", "a & b", "<b>bold</b>", "x > y", "\"quoted\"", "'single'", "&amp;", "&qout;", "&lt;&gt;",
    "é à ç Québec", "line 1\nline 2", "crlf\r\nend", "@NL@", "\", \"", "V=\"\" ", "#\"", "  blanks  ",
    "tab\there", "]]>", "100.00",
};

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key is set for the whole process, not per FileStructure, so it is cleared here and again
    // in TearDown; a key left behind by one test would decide how the next one reads and writes.
    setHashkitFileKey(std::nullopt);
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/ld-savefile-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    setHashkitFileKey(std::nullopt);
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  static std::string readAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void writeAll(const std::string& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Works in both directions: applied to a plain image it gives file bytes, applied to file bytes
  // it gives the plain image, as long as the file key is the same. Each call starts from a fresh
  // initHashkit state; the caller's string is untouched because the argument is a copy.
  static std::string scramble(std::string bytes) {
    HashAll(bytes.data(), bytes.size(), initHashkit(hashkitFileKey()));
    return bytes;
  }
  // Passes just when open throws a ReturnFileError of kind Damaged with the fixed message. An
  // exception of another type is not caught here and fails the test by itself.
  static void expectDamaged(const std::string& p, const std::string& what) {
    try {
      FileStructure::open(p, true);
      ADD_FAILURE() << "opened: " << what;
    } catch (const ReturnFileError& e) {
      EXPECT_EQ(e.kind(), ReturnFileError::Kind::Damaged) << what;
      EXPECT_STREQ(e.what(), kDamagedFileMessage) << what;
    }
  }

  fs::path dir_;
};

// Puts every tricky value into a cell and into the environment, next to a form with several
// instances, a hidden form and a section with its own form. The bn argument marks the return, so
// tests can tell which one they have read.
Return stressReturn(const std::string& bn) {
  Return r;
  r.env = {{"YOR", "2013"}, {"FormsVersion", "2013.1"}, {"BN", bn}, {"Empty", ""}, {"LastModified", "2014-01-02"}};
  Page page{"S1 page <1>", {}};
  for (std::size_t i = 0; i < kTricky.size(); ++i) {
    std::optional<std::string> prev;
    // The three remainders cover a previous value with text, an empty one and none. Cell3 holds
    // the fourth value with code 0 and takes the fifth, the quoted one, as its previous value;
    // Cell4 gets an empty previous value and Cell5 none. The modulo keeps the index inside the
    // list.
    if (i % 3 == 0) prev = kTricky[(i + 1) % kTricky.size()];
    if (i % 3 == 1) prev = "";  // an empty previous-year value is still a value
    page.cells.push_back({"Cell" + std::to_string(i), kTricky[i], std::to_string(i % 3), prev});
    r.env["Env" + std::to_string(i)] = kTricky[i];
  }
  page.cells.push_back({"Name & <odd> \"é\"", "v", "0", std::nullopt});
  // The instances are 0, 2 and 5, while the map also names 9. That entry has no instance to belong
  // to, so expectForm counts on getting back 2 alone as true.
  Form s1{"S1", true, AddedThroughStepsMap{{"0", false}, {"2", true}, {"9", true}},
          {{0, {page}}, {2, {{"S1_2", {{"Line1", "1", "1", "0"}}}}}, {5, {{"S1", {{"Line1", "5", "2", {}}}}}}}};
  Form hidden{"Hidden form", false, std::nullopt, {{0, {{"H", {{"x", "é\nà", "0", {}}}}}}}};
  Section sec{"Identification", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Group a=\"&amp;\">é</Group>",
              {Form{"StepForm", false, std::nullopt, {{0, {{"SP", {{"Q1", "&amp; yes", "1", {}}, {"Q2", "", "0", "prev <"}}}}}}}}};
  r.forms = {s1, hidden};
  // A section with neither data nor forms must still be listed by name and give back an empty
  // string.
  r.sections = {sec, Section{"Empty section", "", {}}};
  return r;
}

// Two returns in one file must stay apart, so they differ in BN, and the second BN holds markup
// characters of its own.
TEST_F(SaveFileTest, StressValuesAndTwoReturnsRoundTrip) {
  const Return first = stressReturn("123456789RC0001"), second = stressReturn("987654321 & <two>");
  const std::string links = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Links a=\"&quot;x&quot;\">&amp; é</Links>";
  FileStructure out;
  test::saveReturn(out, first);
  test::saveReturn(out, second);
  out.setSpouseLinks(links);
  ASSERT_TRUE(out.save(path("pair.t213")));

  const std::string onDisk = readAll(path("pair.t213"));
  EXPECT_EQ(onDisk.size(), out.byteRepresentation().size());
  // The body's root element starts with these three characters, so finding them would mean that
  // the plain text reached the disk.
  EXPECT_EQ(onDisk.find("<RS"), std::string::npos) << "file is not scrambled";

  auto in = FileStructure::open(path("pair.t213"), true);
  EXPECT_EQ(in->formsVersionUse(), FormsVersionUse::UseAsIs);
  EXPECT_TRUE(in->isLinkedwithSpouse());
  EXPECT_EQ(in->spouseLinks(), links);
  // The first call moves to the first return, the second call to the next; after the last one it
  // gives false instead of starting over.
  ASSERT_TRUE(in->startNextReturn());
  test::expectReturn(*in, first);
  ASSERT_TRUE(in->startNextReturn());
  test::expectReturn(*in, second);
  EXPECT_EQ(in->environmentValues().at("BN"), "987654321 & <two>");
  EXPECT_FALSE(in->startNextReturn());

  // Saving what was read gives the same bytes: nothing is changed on the way.
  EXPECT_EQ(in->byteRepresentation(), out.byteRepresentation());
}

// The header repeats a few environment values per return, so that they can be read without the
// body. This test pins which values are listed, under which K and in which order.
TEST_F(SaveFileTest, HeaderListsFilingValuesOfEachReturn) {
  FileStructure out;
  Return r;
  r.env = {{"YOR", "2013"}, {"BN", "111"}, {"SIN", "222"}, {"EFileStatus", ""}, {"EFileTransmitTime", "10:00"},
           {"T1013StatusOverridden", "1"}};
  test::saveReturn(out, r);
  // A return with just a year, and neither forms nor steps started, still has to be saved and to
  // get a Header of its own.
  out.startNewReturn();
  out.addEnvironmentValue("YOR", "2013");
  ASSERT_TRUE(out.save(path("h.t213")));
  auto in = FileStructure::open(path("h.t213"), false);
  ASSERT_TRUE(in->hdrDataBytes());
  const auto& h = *in->hdrDataBytes();
  pugi::xml_document doc;
  ASSERT_TRUE(parseXmlText(doc, std::string_view(reinterpret_cast<const char*>(h.buffer()), h.length())));
  std::vector<std::pair<std::string, std::string>> kv;
  const pugi::xml_node list = doc.child("HeaderList");
  const pugi::xml_node first = list.child("Header");
  // The SIN attribute carries the BN, 111, although a SIN of 222 is present too; the BN goes first
  // when both exist.
  EXPECT_STREQ(first.attribute("SIN").value(), "111");
  for (const pugi::xml_node& n : first.children("KV")) kv.emplace_back(n.attribute("K").value(), n.attribute("V").value());
  // BN and SIN are both listed under K 0, BN first. The empty EFileStatus keeps its entry, while
  // YOR and EFileTransmitTime have none.
  EXPECT_EQ(kv, (std::vector<std::pair<std::string, std::string>>{{"0", "111"}, {"0", "222"}, {"5", ""}, {"110", "1"}}));
  const pugi::xml_node second = first.next_sibling("Header");
  ASSERT_TRUE(second);
  EXPECT_STREQ(second.attribute("SIN").value(), "");
  EXPECT_FALSE(second.child("KV"));
  // The empty value is in the header but not in the body.
  ASSERT_TRUE(in->startNextReturn());
  EXPECT_EQ(in->environmentValues().count("EFileStatus"), 0u);
}

// Uses the cursor calls directly, since Cell has no place for a schedule.
TEST_F(SaveFileTest, FormShapesComeBackAsSaved) {
  FileStructure out;
  out.startNewReturn();
  out.addEnvironmentValue("YOR", "2013");
  // A form whose page was started but got no cell.
  out.startFormDataInTab("NoCells", true, nullptr);
  out.startFormInstanceData(0);
  out.startPageData("NC");
  out.endPageData();
  out.endFormInstanceData();
  out.endFormData();
  // A cell with a schedule.
  ElementData withSchedule("12.50", "0");
  // The amounts try number formatting: 10.25 is exact in binary, -0.1 is not, and 1e300 is far
  // beyond any fixed number of digits. One label is empty and others need escaping.
  withSchedule.schedule = std::make_shared<CommonSchedule>(
      CommonSchedule{"sum & <total>", {{"rent", 10.25}, {"é", -0.1}, {"", 1e300}}});
  out.startFormDataInTab("Sched", false, nullptr);
  out.startFormInstanceData(3);
  out.startPageData("P");
  out.setElementData("A", withSchedule);
  out.endPageData();
  out.endFormInstanceData();
  out.endFormData();
  ASSERT_TRUE(out.save(path("shapes.t213")));

  auto in = FileStructure::open(path("shapes.t213"), false);
  ASSERT_TRUE(in->startNextReturn());
  EXPECT_EQ(test::sorted(in->formNames(false)), (std::vector<std::string>{"NoCells", "Sched"}));
  EXPECT_EQ(in->formNames(true), (std::vector<std::string>{"NoCells"}));
  // The form is known but its instance 0 is gone, because no page of it got a cell. An empty list
  // therefore means a form without saved instances, and no value means that the form itself is not
  // there.
  EXPECT_EQ(in->instancesForForm("NoCells"), std::vector<std::string>{});
  EXPECT_EQ(in->instancesForForm("Missing"), std::nullopt);
  in->startFormData("Sched");
  in->startFormInstanceData(3);
  in->startPageDataLoadable("P");
  EXPECT_EQ(in->elementData("A"), withSchedule);
  EXPECT_EQ(in->elementDataPrevious("A"), std::nullopt);
  EXPECT_EQ(in->formName("P"), std::nullopt);  // only instance 0 counts
}

// Current and previous value of a cell are stored independently: either may be missing, and a
// missing one must not turn into an empty one.
TEST_F(SaveFileTest, PreviousYearValueOfAnEmptyCellIsKept) {
  FileStructure out;
  out.startNewReturn();
  out.addEnvironmentValue("YOR", "2013");
  out.startFormDataInTab("F", true, nullptr);
  out.startFormInstanceData(1);
  out.startPageData("P");
  out.setElementData("Both", ElementData("5", "0"));
  out.setElementDataPrevious("Both", "4");
  // Rolled forward but not filled in this year.
  out.setElementDataPrevious("Prior", "1 200 é");
  out.setElementDataPrevious("Blank", "");
  out.endPageData();
  out.endFormInstanceData();
  out.endFormData();
  ASSERT_TRUE(out.save(path("prior.t213")));

  auto in = FileStructure::open(path("prior.t213"), false);
  ASSERT_TRUE(in->startNextReturn());
  in->startFormData("F");
  EXPECT_EQ(in->instancesForForm(), std::vector<std::string>{"1"});
  in->startFormInstanceData(1);
  in->startPageDataLoadable("P");
  EXPECT_EQ(in->elementData("Both"), ElementData("5", "0"));
  EXPECT_EQ(in->elementDataPrevious("Both"), "4");
  // A cell known just by its previous value has no current data at all, which differs from an
  // ElementData with empty items.
  EXPECT_EQ(in->elementData("Prior"), std::nullopt);
  EXPECT_EQ(in->elementDataPrevious("Prior"), "1 200 é");
  EXPECT_EQ(in->elementData("Blank"), std::nullopt);
  // Even an empty previous value is enough to keep the cell in the file.
  EXPECT_EQ(in->elementDataPrevious("Blank"), "");
}

// Cuts one file at each length from 0 to one byte short of whole. The return is small on purpose,
// as every cut means a write and an open.
TEST_F(SaveFileTest, TruncatedFilesAreDamageAtEveryOffset) {
  FileStructure out;
  Return r;
  r.env = {{"YOR", "2013"}, {"BN", "1"}};
  r.forms = {Form{"F", true, std::nullopt, {{0, {{"P", {{"c", "é&", "1", "p"}}}}}}}};
  r.sections = {Section{"S", "<x/>", {}}};
  test::saveReturn(out, r);
  ASSERT_TRUE(out.save(path("whole.t213")));
  const std::string whole = readAll(path("whole.t213"));
  // Keeps the loop from passing with next to nothing to cut.
  ASSERT_GT(whole.size(), 100u);
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    writeAll(path("cut.t213"), whole.substr(0, cut));
    expectDamaged(path("cut.t213"), "cut at " + std::to_string(cut));
  }
}

TEST_F(SaveFileTest, RandomBytesAndOtherKeysAreDamage) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(20131231);
  // The small sizes lie around the four-byte length at the start: 0, 1 and 3 are too short to hold
  // it, 4 holds it with nothing behind, 5 adds one byte. The large ones leave room for a random
  // length that may or may not fit.
  for (std::size_t size : {0u, 1u, 3u, 4u, 5u, 16u, 100u, 4096u, 70000u}) {
    for (int round = 0; round < 4; ++round) {
      std::string bytes(size, '\0');
      for (char& c : bytes) c = static_cast<char>(rng());
      writeAll(path("random.t213"), bytes);
      expectDamaged(path("random.t213"), "random " + std::to_string(size));
    }
  }
  FileStructure out;
  test::saveReturn(out, stressReturn("1"));
  // The key counts when the file is written, not when the return is filled in, so setting it after
  // saveReturn is early enough.
  setHashkitFileKey(std::string("otherkey"));
  ASSERT_TRUE(out.save(path("other.t213")));
  setHashkitFileKey(std::nullopt);
  expectDamaged(path("other.t213"), "other key");
  setHashkitFileKey(std::string("otherkey"));
  // The same file opens under its own key, which shows that the failure above came from the key
  // and not from the file.
  EXPECT_NO_THROW(FileStructure::open(path("other.t213"), true));
}

TEST_F(SaveFileTest, MalformedImagesAreDamage) {
  const std::string header = "<HeaderList/>";
  // Builds a plain image: length of the header, header, body. The optional length lets a case
  // state a wrong one while the rest stays well formed.
  auto image = [&](const std::string& body, std::optional<uint32_t> length = std::nullopt) {
    const uint32_t n = length.value_or(static_cast<uint32_t>(header.size()));
    std::string s;
    // Lowest byte first. The header here has 13 characters, so the image starts with the bytes 13,
    // 0, 0, 0.
    for (int i = 0; i < 4; ++i) s += static_cast<char>((n >> (8 * i)) & 0xFF);
    return s + header + body;
  };
  const std::string ok = "<RS><R><E><KV K=\"YOR\" V=\"2013\"/></E><Forms/><Steps/></R></RS>";
  // The control: an image built this way opens, so the cases below fail for what they change and
  // not for how image puts them together.
  ASSERT_NO_THROW(FileStructure::fromPlainImage(image(ok)));
  // The first three cases bend the length. 0xFFFFFFF0 would be -16 as a signed number and slip
  // under a signed size check; the second claims one byte more than there is; with 5 the header
  // would be cut to "<Head" and the rest would land in the body. The others keep a true length and
  // break the content. The last one needs its explicit size of 7, since its length bytes contain
  // zeros that would otherwise end the string.
  const std::pair<std::string, std::string> cases[] = {
      {"length beyond the file", image(ok, 0xFFFFFFF0u)},
      {"length one past the end", image(ok, static_cast<uint32_t>(header.size() + ok.size() + 1))},
      {"length inside the header", image(ok, 5)},
      {"no return", image("<RS/>")},
      {"no year of return", image("<RS><R><E/><Forms/><Steps/></R></RS>")},
      {"empty year of return", image("<RS><R><E><KV K=\"YOR\" V=\"\"/></E><Forms/><Steps/></R></RS>")},
      {"return without forms", image("<RS><R><E><KV K=\"YOR\" V=\"2013\"/></E><Steps/></R></RS>")},
      {"value without key", image("<RS><R><E><KV V=\"2013\"/></E><Forms/><Steps/></R></RS>")},
      {"cell without override", image("<RS><R><E><KV K=\"YOR\" V=\"1\"/></E><Forms><F N=\"F\"><I K=\"0\" V=\"True\">"
                                      "<P N=\"P\"><E N=\"c\" V=\"1\"/></P></I></F></Forms><Steps/></R></RS>")},
      {"cell with neither value", image("<RS><R><E><KV K=\"YOR\" V=\"1\"/></E><Forms><F N=\"F\"><I K=\"0\" V=\"True\">"
                                        "<P N=\"P\"><E N=\"c\"/></P></I></F></Forms><Steps/></R></RS>")},
      {"empty page name", image("<RS><R><E><KV K=\"YOR\" V=\"1\"/></E><Forms><F N=\"F\"><I K=\"0\" V=\"True\">"
                                "<P N=\"\"/></I></F></Forms><Steps/></R></RS>")},
      {"bad instance", image("<RS><R><E><KV K=\"YOR\" V=\"1\"/></E><Forms><F N=\"F\"><I K=\"x\" V=\"True\"/>"
                             "</F></Forms><Steps/></R></RS>")},
      {"section without data", image("<RS><R><E><KV K=\"YOR\" V=\"1\"/></E><Forms/><Steps><Section N=\"s\"/>"
                                     "</Steps></R></RS>")},
      {"doctype with entity", image("<!DOCTYPE RS [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                    "<RS><R><E><KV K=\"YOR\" V=\"&x;\"/></E><Forms/><Steps/></R></RS>")},
      {"not UTF-8", image("<RS><R><E><KV K=\"YOR\" V=\"\xff\"/></E><Forms/><Steps/></R></RS>")},
      {"other root", image("<X><R><E><KV K=\"YOR\" V=\"1\"/></E><Forms/><Steps/></R></X>")},
      {"bad header", std::string("\x03\0\0\0abc", 7) + ok},
  };
  for (const auto& [what, bytes] : cases) {
    // Scrambled like a real file, so that the loader gets back the very image built above and has
    // to reject its content.
    writeAll(path("bad.t213"), scramble(bytes));
    expectDamaged(path("bad.t213"), what);
  }
}

// A path that cannot be read as a file has a kind of its own, so callers can tell it from a file
// with bad content.
TEST_F(SaveFileTest, UnreadableFileIsAnErrorToo) {
  for (const std::string& p : {path("missing.t213"), dir_.string()}) {
    try {
      FileStructure::open(p, true);
      ADD_FAILURE() << p;
    } catch (const ReturnFileError& e) {
      EXPECT_EQ(e.kind(), ReturnFileError::Kind::Unreadable);
    }
  }
}

// Blocks the save in several ways, checks that each gives false and that the old file survives,
// then clears the way and saves for real.
TEST_F(SaveFileTest, FailedSaveIsReportedAndKeepsTheOldFile) {
  FileStructure first;
  test::saveReturn(first, stressReturn("old"));
  const std::string target = path("keep.t213");
  ASSERT_TRUE(first.save(target));
  const std::string oldBytes = readAll(target);

  FileStructure second;
  test::saveReturn(second, stressReturn("new"));
  // A directory where the temporary file would go.
  fs::create_directory(temporaryPathFor(target));
  std::string error;
  // The new content goes to the temporary path before the target is replaced, so a failure there
  // leaves the target as it was.
  EXPECT_FALSE(second.save(target, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(readAll(target), oldBytes);
  // Must go before the last save below, which needs this path again.
  fs::remove(temporaryPathFor(target));

  // A folder that is a regular file.
  writeAll(path("plainfile"), "x");
  // Nothing can be created beneath a regular file, so the temporary cannot be opened either.
  EXPECT_FALSE(second.save(path("plainfile") + "/r.t213", &error));
  // A directory in place of the file.
  fs::create_directory(path("dir.t213"));
  EXPECT_FALSE(second.save(path("dir.t213"), &error));
  EXPECT_TRUE(fs::is_directory(path("dir.t213")));
  EXPECT_FALSE(second.save("", &error));

  // Once the way is clear the save goes through, keeps the file's mode, and
  // leaves nothing else in the folder.
  ::chmod(target.c_str(), 0640);
  // The target exists with mode 0640, and the replacement has to take that over; a file that is
  // new gets 0600 instead, as SavesOwnerOnlyRefuseReadOnly checks.
  ASSERT_TRUE(second.save(target));
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  auto in = FileStructure::open(target, true);
  // Right after open the environment of the first return can be read, without a call to
  // startNextReturn.
  EXPECT_EQ(in->environmentValues().at("BN"), "new");
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
  // The three names are the ones this test made itself, so a temporary left by any of the failed
  // saves would show up here.
  EXPECT_EQ(names, (std::set<std::string>{"keep.t213", "plainfile", "dir.t213"}));
}

// The save has to follow the link and replace what it points to. The link's target is relative and
// so is looked up in the link's own folder.
TEST_F(SaveFileTest, SaveThroughALinkReplacesTheLinkedFile) {
  FileStructure out;
  test::saveReturn(out, stressReturn("via link"));
  ASSERT_TRUE(out.save(path("real.t213")));
  fs::create_symlink("real.t213", path("link.t213"));
  ASSERT_TRUE(out.save(path("link.t213")));
  // Renaming a temporary onto the link's path would have put a regular file in its place.
  EXPECT_TRUE(fs::is_symlink(path("link.t213")));
  EXPECT_EQ(FileStructure::open(path("real.t213"), false)->environmentValues().at("BN"), "via link");
}

// With a return year of 2013, versions 2013.1 and 2014.1 are used as they are, while 2012.1 and a
// missing version ask for conversion.
TEST_F(SaveFileTest, VersionCheckOfTheFirstReturn) {
  struct Case {
    std::optional<std::string> version;
    bool netfileForm;
    FormsVersionUse use;
  };
  const Case cases[] = {
      {"2013.1", false, FormsVersionUse::UseAsIs},
      {"2012.1", false, FormsVersionUse::Convert},
      {"2014.1", false, FormsVersionUse::UseAsIs},
      {std::nullopt, false, FormsVersionUse::Convert},  // taken as 2008_1
      {std::nullopt, true, FormsVersionUse::Convert},   // taken as 2008_2
  };
  for (const Case& c : cases) {
    FileStructure out;
    Return r;
    r.env = {{"YOR", "2013"}};
    if (c.version) r.env["FormsVersion"] = *c.version;
    // This form's name is all that sets the last two cases apart; it decides which version is
    // assumed when none is stored.
    if (c.netfileForm) r.forms = {Form{"FederalNetfile", true, std::nullopt, {{0, {{"N", {{"a", "1", "0", {}}}}}}}}};
    test::saveReturn(out, r);
    ASSERT_TRUE(out.save(path("v.t213")));
    EXPECT_EQ(FileStructure::open(path("v.t213"), true)->formsVersionUse(), c.use)
        << c.version.value_or("none");
    // With false as the second argument the version is not judged, so all five files report
    // UseAsIs.
    EXPECT_EQ(FileStructure::open(path("v.t213"), false)->formsVersionUse(), FormsVersionUse::UseAsIs);
  }
}

}  // namespace
}  // namespace ld

namespace ld {
namespace {

// The checksum at the end of the header: a saved file is intact; a file with one changed byte
// of an amount opens as changed; a file written before files carried one opens as before;
// a damaged checksum mark is a change, not a missing checksum.
TEST_F(SaveFileTest, ChecksumTellsAChangedFileFromAnOldOne) {
  FileStructure out;
  Return r;
  r.env = {{"YOR", "2013"}, {"BN", "1"}};
  r.forms = {Form{"F", true, std::nullopt, {{0, {{"P", {{"c", "12345", "1", ""}}}}}}}};
  test::saveReturn(out, r);
  ASSERT_TRUE(out.save(path("sum.t213")));
  // Back to the plain image, so that single characters can be found and changed.
  const std::string plain = scramble(readAll(path("sum.t213")));
  const std::size_t amount = plain.find("12345");
  const std::size_t mark = plain.find("<!-- sha256 ");
  ASSERT_NE(amount, std::string::npos);
  ASSERT_NE(mark, std::string::npos);
  // Two of the four length bytes are enough as long as the header is shorter than 65536 bytes.
  const uint32_t headerLength = static_cast<unsigned char>(plain[0]) | static_cast<unsigned char>(plain[1]) << 8;
  // Leaves out the length, the checksum comment and the one character before it, and joins the
  // remaining header to the body. With the mark at 204 and a header length of 280, it keeps the
  // 199 bytes at 4 to 202 and continues with the body at 284.
  std::string old = plain.substr(4, mark - 1 - 4) + plain.substr(4 + headerLength);
  const uint32_t oldLength = static_cast<uint32_t>(mark - 1 - 4);
  // The shorter header needs a matching length in front, low byte first: 199 becomes 199, 0, 0, 0
  // and 300 becomes 44, 1, 0, 0.
  old.insert(0, std::string({static_cast<char>(oldLength & 255), static_cast<char>(oldLength >> 8), 0, 0}));

  struct Case {
    const char* name;
    std::string image;
    FileIntegrity integrity;
  };
  std::string changedAmount = plain, changedSum = plain, brokenMark = plain;
  changedAmount[amount + 1] = '9';  // 12345 becomes 19345
  // The mark has 12 characters, so this is the first character of the checksum. Choosing between a
  // and b makes sure that it really changes, whatever it was.
  changedSum[mark + 12] = changedSum[mark + 12] == 'a' ? 'b' : 'a';
  brokenMark[mark + 5] = 'x';  // "sha256" becomes "xha256": still a comment
  const Case cases[] = {
      {"as saved", plain, FileIntegrity::Intact},
      {"one byte of an amount", changedAmount, FileIntegrity::Changed},
      {"one digit of the checksum", changedSum, FileIntegrity::Changed},
      {"the checksum's mark", brokenMark, FileIntegrity::Changed},
      {"written without a checksum", old, FileIntegrity::NoChecksum},
  };
  for (const Case& c : cases) {
    writeAll(path("c.t213"), scramble(c.image));
    auto in = FileStructure::open(path("c.t213"), true);
    EXPECT_EQ(in->integrity(), c.integrity) << c.name;
    // A changed file still opens and gives its values; integrity() is where a caller learns of the
    // change.
    EXPECT_EQ(in->environmentValues().at("BN"), "1") << c.name;
  }
}

// New files and temporaries are readable by their owner only; a read-only file is refused
// and stays as it was; the temporaries of saves whose process is gone are removed by the
// next save, those of live processes are left alone.
TEST_F(SaveFileTest, SavesOwnerOnlyRefuseReadOnly) {
  FileStructure out;
  test::saveReturn(out, stressReturn("modes"));
  const std::string target = path("m.t213");
  ::umask(022);
  // Under umask 022 a file created with the usual 0666 would end up as 0644, so the 0600 below has
  // to come from the save itself.
  ASSERT_TRUE(out.save(target));
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A process that is gone: a child that has exited and been reaped.
  const pid_t child = ::fork();
  // _exit ends the child at once; a normal exit would run the test program's cleanup and flush its
  // copied buffers a second time.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  // A temporary is named with a dot, the target's name, the writer's process id and .tmp. For
  // child 4321, .m.t213.4321.tmp has to go, while .other.t213.4321.tmp stays because it belongs to
  // another target. The one with the parent's id stays because that process is running.
  const std::string dead = path(".m.t213." + std::to_string(child) + ".tmp");
  const std::string alive = path(".m.t213." + std::to_string(::getppid()) + ".tmp");
  const std::string other = path(".other.t213." + std::to_string(child) + ".tmp");
  for (const auto& p : {dead, alive, other}) writeAll(p, "partial copy");
  ASSERT_TRUE(out.save(target));
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(alive));
  EXPECT_TRUE(fs::exists(other));

  const std::string before = readAll(target);
  ::chmod(target.c_str(), 0400);
  std::string error;
  // Renaming needs write permission on the folder, not on the file being replaced, so mode 0400
  // alone would not stop the save; it has to look at the mode itself.
  EXPECT_FALSE(out.save(target, &error));
  EXPECT_NE(error.find("is read-only"), std::string::npos) << error;
  EXPECT_EQ(readAll(target), before);
  EXPECT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0400u);
}

// What a path names that is no return file, in words.
TEST_F(SaveFileTest, FoldersFifosAndDevicesAreNamed) {
  // Opening a FIFO for reading normally waits for a writer, so the kind of a path has to be known
  // before it is opened.
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  writeAll(path("plain.t213"), "x");
  EXPECT_EQ(notAFileReason(dir_.string()), "is a folder, not a return file");
  EXPECT_EQ(notAFileReason(path("pipe")), "is a FIFO (named pipe), not a return file");
  EXPECT_EQ(notAFileReason("/dev/null"), "is a device, not a return file");
  // Only the kind of the path is judged: a regular file gives no reason even though "x" is no
  // return, and neither does a path where nothing exists.
  EXPECT_EQ(notAFileReason(path("plain.t213")), std::nullopt);
  EXPECT_EQ(notAFileReason(path("missing.t213")), std::nullopt);
  EXPECT_EQ(saveRefusalReason(path("pipe")), "is a FIFO (named pipe), not a return file");
}

// One holder of a return's lock at a time; the lock goes with its holder, also one that died.
TEST_F(SaveFileTest, LockIsHeldByOneProcessAndFreedWhenItDies) {
  const std::string target = path("l.t213");
  // ready brings the child's answer to the parent. Nothing is written to done; it just gives the
  // child something to wait on while it holds the lock.
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    // Taken in the child, so that the holder is a different process. Neither _exit nor a kill runs
    // the destructor of lock, so the release cannot depend on it.
    auto lock = ReturnFileLock::acquire(target);
    char c = lock ? 'y' : 'n';
    [[maybe_unused]] auto w = ::write(ready[1], &c, 1);
    [[maybe_unused]] auto r = ::read(done[0], &c, 1);  // until the parent has looked
    ::_exit(0);                                          // dies holding it
  }
  char c = 0;
  // Blocks until the child has tried for the lock; without this wait the parent could get there
  // first.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  std::string holder;
  EXPECT_EQ(ReturnFileLock::acquire(target, &holder), nullptr);
  // A refused acquire names the holder by its process id, which is how a user can find out who has
  // the return open.
  EXPECT_EQ(holder, "process " + std::to_string(child));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // The child has been killed and reaped by now, so the lock must be free again although nobody
  // released it.
  auto mine = ReturnFileLock::acquire(target, &holder);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(ReturnFileLock::acquire(target), nullptr);  // held, also against this process
  mine.reset();
  // Releasing also removes the lock file, so no trace stays next to the return.
  EXPECT_FALSE(fs::exists(lockPathFor(target)));
  // The lock returned here is a temporary and is released at the end of this statement.
  EXPECT_NE(ReturnFileLock::acquire(target), nullptr);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

}  // namespace
}  // namespace ld
