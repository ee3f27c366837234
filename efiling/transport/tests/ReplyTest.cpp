/*
 * Runs replies through the parser and the handler and compares what reaches the filed return and
 * the user with expected values. A table of cases goes through WSResponseHandler::handleResponse
 * with a fake return, which keeps cells and system values in two maps, and a fake UI, which keeps
 * the shown texts in order. Further tests cover transactions that must be ignored and the parsed
 * record by itself. Options and language are shared by the process, so each test resets the
 * options before it parses or handles a reply.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TestOptions.h"
#include "efiling/transport/T2CIFResponse.h"
#include "engine/documents/MainUI.h"
#include "engine/functions/DocumentRoles.h"

namespace ld {
namespace {

using Cells = std::map<std::string, std::string>;

// A filed return that keeps what the handler writes.
class FakeReturn : public FiledReturn, public SystemValues {
public:
  Cells cells;  // "page/instance/cell" -> text
  std::map<std::string, std::string> system;
  void setInfoCell(const std::string& page, int instance, const std::string& cell, const std::string& text) override {
    // The key carries page and instance as well, for example EFileInformation/0/Efile_Status, so a
    // write to a wrong page or copy appears as a different key. A second write to the same cell
    // replaces the first.
    cells[page + "/" + std::to_string(instance) + "/" + cell] = text;
  }
  void setAppSystemValue(const std::string& name, const std::string& text) override { system[name] = text; }
  // The return is its own source for placeholders, so message texts are filled from systemText
  // below.
  SystemValues* placeholderSource() override { return this; }
  // The placeholder $VAR!TPName! ends up asking for Firstnames, which turns "Second for
  // $VAR!TPName!." into "Second for Acme Ltd." in the case with two errors. Other names give empty
  // text.
  std::string systemText(const std::string& name) override { return name == "Firstnames" ? "Acme Ltd" : ""; }
  Decimal systemValue(const std::string&) override { return Decimal(); }
  // Writes by this route are dropped; the tests compare the values that arrive through
  // setAppSystemValue.
  void setSystemValue(const std::string&, const std::optional<std::string>&) override {}
};

// Stands in for the message dialog and keeps each text in call order, so a test can tell that a
// text was shown exactly once.
class FakeUI : public MainUI {
public:
  std::vector<std::string> shown;
  void showTaxMessageDialog(const std::string& key, const std::vector<std::string>& args) override {
    // The outcome text is passed as the key itself, so there is nothing to insert into it.
    EXPECT_TRUE(args.empty());
    shown.push_back(key);
  }
};

// Wraps the inner elements in a SOAP envelope that declares the tgif prefix they use. The line
// breaks and indents between the elements are deliberate: the parser must keep such whitespace out
// of the values.
std::string soapReply(const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
         "  <soapenv:Body>\n    <tgif:fileReturnResponse xmlns:tgif=\"http://www.cra-arc.gc.ca/xmlns/tgif\">\n" +
         inner + "\n    </tgif:fileReturnResponse>\n  </soapenv:Body>\n</soapenv:Envelope>";
}

// Builds one error element with its text in both languages; the language option decides which of
// the two the handler reports.
std::string error(const std::string& code, const std::string& en, const std::string& fr) {
  return "<tgif:ErrorMessage>\n <tgif:ErrorCode>" + code + "</tgif:ErrorCode>\n <tgif:EnglishMessageText>" + en +
         "</tgif:EnglishMessageText>\n <tgif:FrenchMessageText>" + fr + "</tgif:FrenchMessageText>\n</tgif:ErrorMessage>";
}

// The values that precede a confirmation number or errors. There is no confirmation number here,
// so a case that adds none is a rejection.
const std::string kHead =
    "<tgif:TimestampDateTime>2014-03-01T10:11:12</tgif:TimestampDateTime>\n"
    "<tgif:BusinessNumber>123456789RC0001</tgif:BusinessNumber><tgif:EfilerId>AB123</tgif:EfilerId>";

const char* kPage = "EFileInformation/0/";

// One reply and all that it must leave behind: the page cells, the two system values and the text
// shown to the user.
struct Case {
  const char* name;
  const char* language;
  std::optional<std::string> reply;
  // False means that no cell at all may be written, which differs from cells written with empty
  // text. A SOAP fault does the former; a missing or unreadable reply does the latter.
  bool cellsWritten;
  Cells cells;            // without the page prefix
  const char* cifStatus;
  const char* confNumber;  // after the call; it starts as "OLD99"
  const char* shown;
};

// The status hangs on the length of the trimmed confirmation number: A1B2C has five characters and
// is accepted, 1234 has four and is rejected. Error texts replace the general rejection text when
// there are some, and are ignored on acceptance. A rejection leaves the earlier CIFConfNumber,
// OLD99, in place.
TEST(FilingReply, RecordedIntoTheFiledReturn) {
  // The cases keep c_str() pointers into these two strings, so both must stay alive and unchanged
  // as long as the table is used.
  const std::string accepted = "CIF Transmitted successfully";
  const std::string notAccepted = "CIF Generated but could not be transmitted/accepted successfully";
  // In the case of the reply that is cut off, the first 300 characters still hold the complete
  // confirmation number element, and the damage is in the closing tags after it. Its eight digits
  // would count as accepted if the parser used the readable part, so the expected rejection proves
  // that it discards the whole reply.
  const Case cases[] = {
      {"accepted, exactly five characters, errors ignored", "English",
       soapReply(kHead + "<tgif:ConfirmationNumber>A1B2C</tgif:ConfirmationNumber>" + error("1", "Warn.", "Avert.")),
       true,
       {{"Efile_Date", "2014-03-01T10:11:12"}, {"Efile_Status", "ACCEPTED"}, {"EFile_ConfirmationNumber", "A1B2C"},
        {"Efile_Errors", accepted}},
       "Accepted", "A1B2C", accepted.c_str()},
      {"a confirmation number of blanks is none", "English",
       soapReply(kHead + "<tgif:ConfirmationNumber>\n        </tgif:ConfirmationNumber>"), true,
       {{"Efile_Date", "2014-03-01T10:11:12"}, {"Efile_Status", "REJECTED"}, {"EFile_ConfirmationNumber", ""},
        {"Efile_Errors", notAccepted}},
       "Rejected", "OLD99", notAccepted.c_str()},
      {"blanks around the confirmation number are not part of it", "English",
       soapReply(kHead + "<tgif:ConfirmationNumber>\n  A1B2C\n</tgif:ConfirmationNumber>"), true,
       {{"Efile_Date", "2014-03-01T10:11:12"}, {"Efile_Status", "ACCEPTED"}, {"EFile_ConfirmationNumber", "A1B2C"},
        {"Efile_Errors", accepted}},
       "Accepted", "A1B2C", accepted.c_str()},
      {"short confirmation number", "English", soapReply(kHead + "<tgif:ConfirmationNumber>1234</tgif:ConfirmationNumber>"),
       true,
       {{"Efile_Date", "2014-03-01T10:11:12"}, {"Efile_Status", "REJECTED"}, {"EFile_ConfirmationNumber", "1234"},
        {"Efile_Errors", notAccepted}},
       "Rejected", "OLD99", notAccepted.c_str()},
      {"two errors in English, run together", "English",
       soapReply(kHead + error("100", "First error.", "Premi\xC3\xA8re.") + error("200", "Second for $VAR!TPName!.", "Deux.")),
       true,
       {{"Efile_Date", "2014-03-01T10:11:12"}, {"Efile_Status", "REJECTED"}, {"EFile_ConfirmationNumber", ""},
        {"Efile_Errors", "First error.Second for Acme Ltd."}},
       "Rejected", "OLD99", "First error.Second for Acme Ltd."},
      {"errors in French", "French",
       soapReply(kHead + error("100", "First error.", "Premi\xC3\xA8re erreur.") + error("200", "Second.", "Deuxi\xC3\xA8me.")),
       true,
       {{"Efile_Date", "2014-03-01T10:11:12"}, {"Efile_Status", "REJET\xC3\x89" "E"}, {"EFile_ConfirmationNumber", ""},
        {"Efile_Errors", "Premi\xC3\xA8re erreur.Deuxi\xC3\xA8me."}},
       "Rejected", "OLD99", "Premi\xC3\xA8re erreur.Deuxi\xC3\xA8me."},
      {"accepted in French", "French", soapReply("<tgif:ConfirmationNumber>ZX9876543</tgif:ConfirmationNumber>"), true,
       {{"Efile_Date", ""}, {"Efile_Status", "ACCEPT\xC3\x89"}, {"EFile_ConfirmationNumber", "ZX9876543"},
        {"Efile_Errors", accepted}},
       "Accepted", "ZX9876543", accepted.c_str()},
      {"SOAP fault leaves the page alone", "English",
       "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><soapenv:Fault>"
       "<faultcode>soapenv:Server</faultcode><faultstring>Authentication failed</faultstring></soapenv:Fault>"
       "</soapenv:Body></soapenv:Envelope>",
       false, {}, "Rejected", "OLD99", notAccepted.c_str()},
      {"not XML", "English", std::string("<html><body>Service Unavailable"), true,
       {{"Efile_Date", ""}, {"Efile_Status", "REJECTED"}, {"EFile_ConfirmationNumber", ""},
        {"Efile_Errors", notAccepted}},
       "Rejected", "OLD99", notAccepted.c_str()},
      {"a reply cut off is not trusted in part", "English",
       soapReply("<tgif:ConfirmationNumber>12345678</tgif:ConfirmationNumber>").substr(0, 300), true,
       {{"Efile_Date", ""}, {"Efile_Status", "REJECTED"}, {"EFile_ConfirmationNumber", ""},
        {"Efile_Errors", notAccepted}},
       "Rejected", "OLD99", notAccepted.c_str()},
      {"no reply at all", "English", std::nullopt, true,
       {{"Efile_Date", ""}, {"Efile_Status", "REJECTED"}, {"EFile_ConfirmationNumber", ""},
        {"Efile_Errors", notAccepted}},
       "Rejected", "OLD99", notAccepted.c_str()},
      {"document type declarations are refused", "English",
       "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY c \"12345678\">]><r><tgif:ConfirmationNumber>&c;"
       "</tgif:ConfirmationNumber></r>",
       true,
       {{"Efile_Date", ""}, {"Efile_Status", "REJECTED"}, {"EFile_ConfirmationNumber", ""},
        {"Efile_Errors", notAccepted}},
       "Rejected", "OLD99", notAccepted.c_str()},
      {"end tags in any case; fault start tag only exact", "English",
       "<SOAPENV:FAULT><TGIF:CONFIRMATIONNUMBER>QWERTY</TGIF:CONFIRMATIONNUMBER></SOAPENV:FAULT>", true,
       {{"Efile_Date", ""}, {"Efile_Status", "ACCEPTED"}, {"EFile_ConfirmationNumber", "QWERTY"},
        {"Efile_Errors", accepted}},
       "Accepted", "QWERTY", accepted.c_str()},
      {"ISO 8859-1 reply bytes", "French",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>" + error("7", "Bad.", "Donn\xE9" "e invalide.") + "</r>", true,
       {{"Efile_Date", ""}, {"Efile_Status", "REJET\xC3\x89" "E"}, {"EFile_ConfirmationNumber", ""},
        {"Efile_Errors", "Donn\xC3\xA9" "e invalide."}},
       "Rejected", "OLD99", "Donn\xC3\xA9" "e invalide."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The language set for the previous case would carry over otherwise. The options are reset
    // first, since the reset would come too late after the language is chosen.
    transporttest::resetOptions();
    transporttest::useLanguage(c.language);
    FakeReturn filed;
    filed.system["CIFConfNumber"] = "OLD99";
    FakeUI ui;
    TxRxTransaction t(kT2CIFTransaction, c.reply, &filed);
    // This date differs in form from the time stamps in the replies. The expected Efile_Date is
    // the reply's time stamp, or empty when it has none, so the transaction's date must not appear
    // in the cell.
    t.setTransactDate("2014/03/01");
    WSResponseHandler::handleResponse(t, &ui);
    Cells expected;
    if (c.cellsWritten)
      for (const auto& [k, v] : c.cells) expected[kPage + k] = v;
    // Comparing the whole map also catches a cell that was written but not expected.
    EXPECT_EQ(filed.cells, expected);
    EXPECT_EQ(filed.system["CIFStatus"], c.cifStatus);
    EXPECT_EQ(filed.system["CIFConfNumber"], c.confNumber);
    // A list with one element requires one dialog for each reply, including for a fault and for no
    // reply.
    EXPECT_EQ(ui.shown, std::vector<std::string>{c.shown});
  }
}

// The reply would be accepted, as 12345 has five characters. Silence therefore comes from the
// transaction alone: the first has another type, the second has no return to write into.
TEST(FilingReply, OnlyT2TransactionsWithAReturnAreHandled) {
  transporttest::resetOptions();
  FakeReturn filed;
  FakeUI ui;
  const std::string reply = soapReply("<tgif:ConfirmationNumber>12345</tgif:ConfirmationNumber>");
  WSResponseHandler::handleResponse(TxRxTransaction(1, reply, &filed), &ui);
  WSResponseHandler::handleResponse(TxRxTransaction(kT2CIFTransaction, reply, nullptr), &ui);
  EXPECT_TRUE(filed.cells.empty());
  EXPECT_TRUE(filed.system.empty());
  EXPECT_TRUE(ui.shown.empty());
}

TEST(FilingReply, ParsedRecord) {
  transporttest::resetOptions();
  // A value element met twice keeps the later text; whitespace between elements stays out.
  T2CIFResponseParser p(soapReply(kHead + "<tgif:EfilerId>ZZ999</tgif:EfilerId>\n" +
                                  error("E1", " spaced text ", "x") +
                                  "<tgif:ConfirmationNumber>\n  </tgif:ConfirmationNumber>"));
  T2CIFResponse r = p.parse();
  EXPECT_EQ(r.timeStamp(), "2014-03-01T10:11:12");
  EXPECT_EQ(r.businessNumber(), "123456789RC0001");
  // The head already gave AB123, and the second element replaced it.
  EXPECT_EQ(r.efilerID(), "ZZ999");
  ASSERT_EQ(r.errorMsgList().size(), 1u);
  EXPECT_EQ(r.errorMsgList()[0].code(), "E1");
  // The blanks belong to the message text and stay, unlike those around a confirmation number.
  EXPECT_EQ(r.errorMsgList()[0].formattedText(), " spaced text ");
  EXPECT_FALSE(r.soapFault());
  r.decideStatus();  // a confirmation number of blanks only: rejected
  EXPECT_EQ(r.transmStatus(), 1);
  // The description puts a comma and a blank after each message, also after the last. The blank
  // before the comma is the message's own.
  EXPECT_NE(r.debugDescription().find("EFiler ID:  ZZ999\n\nCIF Error Messages\n spaced text , "), std::string::npos);
  // A deeply nested reply is walked without recursion.
  std::string deep;
  // Opens 20000 elements around the number and closes them again below. A walk that called itself
  // for each level could run out of stack here.
  for (int i = 0; i < 20000; ++i) deep += "<a>";
  deep += "<tgif:ConfirmationNumber>98765</tgif:ConfirmationNumber>";
  for (int i = 0; i < 20000; ++i) deep += "</a>";
  EXPECT_EQ(T2CIFResponseParser(deep).parse().confirmationNumber(), "98765");
}

}  // namespace
}  // namespace ld
