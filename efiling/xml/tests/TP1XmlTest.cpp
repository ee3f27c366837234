/*
 * Tests the numbering of TP1 documents and the documents themselves. The numbers come from a store
 * file reached through the static EDB calls, so the fixture points EDB at a temporary folder and
 * resets it around each test. A reset followed by a mount makes EDB read the file again, which is
 * how the tests imitate a new process. The document tests inherit this fixture because writing a
 * document also takes a number and stores a row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "FakeReturn.h"
#include "efiling/xml/TP1Xml.h"
#include "foundation/AtomicFile.h"

namespace ld {
namespace {

namespace fs = std::filesystem;

class MRQStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name make the folder unique, so test processes running side by
    // side do not share a store.
    dir = fs::temp_directory_path() /
          ("ld-mrq-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    EDB::setDatabaseFolder(dir.string());
    EDB::reset();
    ClassRegistry::shared().clear();
  }
  void TearDown() override {
    // EDB is static and outlives the fixture, so it must let go of the folder before the folder is
    // deleted.
    EDB::setDatabaseFolder(std::nullopt);
    EDB::reset();
    fs::remove_all(dir);
  }
  // The stored rows, as a new process would read them.
  std::vector<EDBRow> reread() {
    EDB::reset();
    EDB::mountDatabase();
    return EDB::rows();
  }
  // Makes the given number the newest row in the store; next() then has to count on from it.
  void storeLast(const std::string& number) {
    EDBRow row;
    row.setColumnValue("QuebecSequenceNo", number);
    EDB::mountDatabase();
    EDB::addRow(row);
    EDB::unmountDatabase();
  }
  // Builds a fresh return and writer for each call, so that counting on can come from the store
  // alone.
  std::string next(const std::string& preparer) {
    xmltest::FakeReturn ret;
    ret.texts["SIN"] = "046454286";
    TP1Settings s;
    s.preparerNumber = preparer;
    TP1Xml writer(&ret, s);
    return writer.NextMRQSequenceNumber();
  }

  fs::path dir;
};

TEST_F(MRQStoreTest, NumbersIncrementAndPersist) {
  EXPECT_EQ(EDB::databasePath(), (dir / "MRQ.edb").string());
  // Characters two to five of the preparer number come first, then a count of five digits: X1234Y
  // and count 1 give 123400001.
  EXPECT_EQ(next("X1234Y"), "123400001");
  auto rows = reread();
  ASSERT_EQ(rows.size(), 1u);
  // Asking for a number alone stores the row with its DCN still empty.
  EXPECT_EQ(rows[0].columnValues(),
            (std::map<std::string, std::string>{{"DCN", ""}, {"QuebecSequenceNo", "123400001"}, {"SIN", "046454286"}}));
  EXPECT_EQ(next("X1234Y"), "123400002");
  EDB::reset();  // a new process
  EXPECT_EQ(next("A9876"), "987600003");  // a new preparer number continues the count
  EXPECT_EQ(reread().size(), 3u);
}

TEST_F(MRQStoreTest, CounterFollowsTheLastRow) {
  struct Case {
    const char* last;
    const char* preparer;
    const char* expected;
  };
  // The count is the part after the first four characters. 99999 goes on to 100000, so five digits
  // are a minimum and the result grows to ten characters. A preparer number of four characters is
  // too short to give a prefix, and zeros stand there instead. A last number that is too short or
  // has a letter in its count starts again at 1.
  const std::vector<Case> cases = {
      {"123400041", "X1234", "123400042"}, {"123499999", "X1234", "1234100000"}, {"555500007", "1234", "000000008"},
      {"55550000x", "X1234", "123400001"}, {"555", "X1234", "123400001"},        {"", "", "000000001"},
  };
  // Rows pile up from case to case, so this also shows that just the last one is used.
  for (const auto& c : cases) {
    storeLast(c.last);
    EDB::reset();
    EXPECT_EQ(next(c.preparer), c.expected) << c.last;
  }
}

TEST_F(MRQStoreTest, CorruptStoreGivesFreshNumberKeptAside) {
  // Four kinds of damage: no header line, a field without an equals sign, an escape cut short, and
  // an unknown kind of record. The first text needs its length spelled out, since its leading zero
  // byte would otherwise end it.
  const std::vector<std::string> bad = {std::string("\x00\x01garbage", 9), "LedgerdeskMRQStore 1\nrow\tSIN\n",
                                        "LedgerdeskMRQStore 1\nrow\tSIN=%4\n", "LedgerdeskMRQStore 1\nother\tA=1\n"};
  for (const auto& text : bad) {
    ASSERT_TRUE(writeFileAtomically(dir / "MRQ.edb", text, 0600));
    EDB::reset();
    EXPECT_EQ(next("X1234"), "123400001");
    // The unreadable file is kept byte for byte under another name. Each round finds its own text
    // there, so a later bad file replaces the earlier one.
    EXPECT_EQ(*readWholeFile(dir / "MRQ.edb.bad"), text);
    EXPECT_EQ(reread().size(), 1u);  // the store is whole again
  }
}

TEST_F(MRQStoreTest, ValuesWithSeparatorsSurviveTheFile) {
  EDBRow row;
  // Equals sign, tab, line feed and percent sign all have a meaning in the store file, so the
  // value comes back intact only if they are escaped on writing.
  row.setColumnValue("SIN", "a=b\tc\n%d\xC3\xA9");
  EDB::mountDatabase();
  EDB::addRow(row);
  // Adding no row is allowed and leaves nothing in the store, hence the single row below.
  EDB::addRow(std::nullopt);
  EDB::unmountDatabase();
  auto rows = reread();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], row);
  EXPECT_TRUE(EDB::findRow("SIN", "a=b\tc\n%d\xC3\xA9").has_value());
  EXPECT_FALSE(EDB::findRow("SIN", "x").has_value());
}

TEST(TP1XmlTest, SerialNumberStartsWithPreparerNumber) {
  // The result has 13 characters: the preparer number, then the end of the serial number, filled
  // with the digit 1 on its left when it is too short. Three letters leave ten places, so nine
  // digits get one extra 1. A preparer number longer than 13 is cut.
  EXPECT_EQ(TP1Xml::serialNumberText("123456789", "ABC"), "ABC1123456789");
  EXPECT_EQ(TP1Xml::serialNumberText("1234567890", ""), "1111234567890");
  EXPECT_EQ(TP1Xml::serialNumberText("1234567890", "ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLM");
}

class TP1DocumentTest : public MRQStoreTest {};

TEST_F(TP1DocumentTest, DocumentIsWrittenBlockByBlock) {
  struct Case {
    const char* email;
    const char* eavis;
    const char* estc;
    bool written;
  };
  // The e-mail element needs an address and a non-zero EAvis or ESTC; either of the two is enough.
  const std::vector<Case> cases = {
      {"a&b@example.ca", "1", "0", true}, {"a&b@example.ca", "0", "2", true},
      {"a&b@example.ca", "0", "0", false}, {"", "1", "1", false}};
  int n = 0;
  for (const auto& c : cases) {
    xmltest::FakeReturn ret;
    ret.texts = {{"SIN", "046454286"}, {"ProductCode", "77"}, {"QuebecProApprovalNo", "RQ0123456"}};
    ret.setText("TP1_D", "EMail", c.email);
    ret.setNumber("TP1_D", "EAvis", c.eavis);
    ret.setNumber("TP1_D", "ESTC", c.estc);
    TP1Settings s;
    s.preparerNumber = "NP123";
    s.serialNumber = "1234567890";
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 113, 3 and 30 mean 2013-04-30.
    t.tm_year = 113;
    t.tm_mon = 3;
    t.tm_mday = 30;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    s.now = t;
    TP1Xml writer(&ret, s);
    const std::string text = writer.dotXmlString();
    ++n;
    // Each case writes one document into the same store, so the count equals n. Appending n to
    // fixed zeros works for up to nine cases.
    const std::string seq = std::string("P1230000") + std::to_string(n);
    EXPECT_EQ(writer.isgsControlNumber(), seq);
    // Checked with ASSERT because the expected text below cuts the DCN into 5 and 8 characters,
    // and substr throws when its start lies past the end.
    ASSERT_EQ(writer.dcn().size(), 13u);
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<ted:TP-1D versionSch\xC3\xA9ma=\"2012-11-12\" ann\xC3\xA9" "eImpot=\"2012\" "
              "xmlns:ted=\"http://www.revenuquebec.ca/T3\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xsi:schemaLocation=\"http://www.revenuquebec.ca/T3 TedSchemaTransmission_2012.xsd\">\n"
              "<Transmission>\n<IndProd>P</IndProd>\n<AdrEmet>NP123</AdrEmet>\n<AdrRQ>0440-ITED-233</AdrRQ>\n"
              "<DateTransm>2013-04-30</DateTransm>\n<HeureTransm>09:05:07</HeureTransm>\n<NoTransm>" + seq +
              "</NoTransm>\n<NoEmet>NP123</NoEmet>\n</Transmission>\n"
              "<Declaration noSeqDecl=\"0001\">\n<InfoDeclaration>\n<DateCreatDecl>2013-04-30</DateCreatDecl>\n"
              "<NoControleDecl>\n<NoPrep>" + writer.dcn().substr(0, 5) + "</NoPrep>\n<NoReper>" +
              writer.dcn().substr(5, 8) + "</NoReper>\n</NoControleDecl>\n"
              "<NoLogcl>07703</NoLogcl>\n<NoSerieLogcl>NP12334567890</NoSerieLogcl>\n"
              "<NoAutorLogcl>56</NoAutorLogcl>\n" +
              std::string(c.written ? "<AdrCourriel>a&amp;b@example.ca</AdrCourriel>\n" : "") +
              "</InfoDeclaration>\n</Declaration>\n</ted:TP-1D>")
        << c.email << c.eavis << c.estc;
  }
  // Every document's number went to the store with its DCN.
  auto rows = reread();
  ASSERT_EQ(rows.size(), cases.size());
  EXPECT_EQ(rows.back().elementValue("QuebecSequenceNo"), "P12300004");
}

TEST_F(TP1DocumentTest, ShortApprovalGivesEmptyElements) {
  xmltest::FakeReturn ret;
  // The approval number has 8 characters, one fewer than RQ0123456 in the test above, which gave
  // 56. Its element is still written, but empty.
  ret.texts = {{"QuebecProApprovalNo", "12345678"}};
  TP1Settings s;
  // An empty preparer number leaves AdrEmet empty, puts zeros before the count and fills the
  // serial number with 111.
  s.preparerNumber = "";
  s.serialNumber = "1234567890";
  TP1Xml writer(&ret, s);
  const std::string text = writer.dotXmlString();
  EXPECT_NE(text.find("<AdrEmet></AdrEmet>\n"), std::string::npos);
  EXPECT_NE(text.find("<NoTransm>000000001</NoTransm>\n"), std::string::npos);
  EXPECT_NE(text.find("<NoAutorLogcl></NoAutorLogcl>\n"), std::string::npos);
  EXPECT_NE(text.find("<NoSerieLogcl>1111234567890</NoSerieLogcl>\n"), std::string::npos);
}

}  // namespace
}  // namespace ld
