/*
 * Exercises the client that posts a filing message over HTTPS and the handler that records the
 * reply. The first group builds clients and checks address, headers, body, labels and settings
 * without any server. The second group, built only with LD_HAVE_TEST_TLS, starts a local TLS
 * server, points the client at it through local(), and compares the bytes the server read with
 * what the client returned. The options are state shared by the whole process, so tests that build
 * a client reset them first, then set what they need.
 */
#include <gtest/gtest.h>

#include <clocale>

#include <map>
#include <string>
#include <vector>

#include "TestOptions.h"
#include "efiling/transport/CIFSOAP.h"
#include "efiling/transport/CRAWebService.h"
#include "efiling/transport/T2CIFResponse.h"
#include "engine/documents/MainUI.h"

#ifdef LD_HAVE_TEST_TLS
#include "TlsTestServer.h"
#endif

namespace ld {
namespace {

// Keeps label texts in the order they arrive, so a test can check the sequence as well as the last
// one. The lock covers the two writers; tests read the vectors without it, which is why they do so
// only after makeCall() has returned.
class Labels : public TransportProgress {
public:
  std::vector<std::string> top, bottom;
  std::mutex mu;
  void updateTopLabel(const std::string& t) override {
    std::lock_guard<std::mutex> l(mu);
    top.push_back(t);
  }
  void updateBottomLabel(const std::string& t) override {
    std::lock_guard<std::mutex> l(mu);
    bottom.push_back(t);
  }
};

// Gives the first header of exactly this name, case included. The marker text tells an absent
// header from one whose value is empty.
std::string header(const CRAWebService& ws, const std::string& name) {
  for (const auto& [n, v] : ws.headers())
    if (n == name) return v;
  return "<absent>";
}

// Keeps order and repeats, so comparing the result with a list also catches a header that is
// moved, doubled or extra.
std::vector<std::string> headerNames(const CRAWebService& ws) {
  std::vector<std::string> out;
  for (const auto& h : ws.headers()) out.push_back(h.first);
  return out;
}

TransportSettings settingsFor(const std::string& url) {
  TransportSettings s;
  s.endpoint = url;
  return s;
}

// Kinds 0, 1 and 2 are expected to have an empty body although text is passed in, so their
// Content-Length is "0". Kind 5 sends Latin-1: the accented letter becomes one byte and the euro
// sign a "?", 13 bytes in all. Kind 6 sends the UTF-8 text unchanged, 16 bytes. The length must
// therefore be counted on the encoded body, not on the input.
TEST(WebService, PreparedRequestOfEachKind) {
  transporttest::resetOptions();
  const std::string text = "<a>caf\xC3\xA9 \xE2\x82\xAC</a>";  // e acute (Latin-1) and the euro sign (not)
  const struct {
    int kind;
    const char* url;
    std::vector<std::string> names;
    std::string body;
  } cases[] = {
      {0, T1013_URL, {"Content-Type", "SOAPAction", "Content-Length"}, ""},
      {1, EOL_URL, {"Content-Type", "SOAPAction", "Content-Length"}, ""},
      {2, EOLPLUS_URL, {"Content-Type", "SOAPAction", "Content-Length"}, ""},
      {5, T2CIF_URL,
       {"SOAPAction", "Content-Type", "Cache-Control", "Pragma", "Accept", "MIME-Version", "User-Agent",
        "Content-Length"},
       "<a>caf\xE9 ?</a>"},
      {6, TP1_URL, {"Content-Type", "SOAPAction", "Content-Length", "Accept"}, text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CRAWebService ws(c.kind, text, nullptr, TransportSettings());
    EXPECT_TRUE(ws.prepared());
    EXPECT_EQ(ws.wsUrlString(), c.url);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(ws.wsUrlString().rfind("https://", 0), 0u);
    EXPECT_EQ(headerNames(ws), c.names);
    EXPECT_EQ(ws.body(), c.body);
    EXPECT_EQ(header(ws, "Content-Length"), std::to_string(c.body.size()));
  }
  CRAWebService t2(5, "x", nullptr, TransportSettings());
  EXPECT_EQ(header(t2, "Content-Type"),
            "multipart/related; boundary=\"----=_Part_1_4910333.4444905274\"; type=\"text/xml\"; start=\"<soapPart>\"");
  EXPECT_EQ(header(t2, "Accept"), "text/xml, image/gif, image/jpeg, *; q=.2, */*; q=.2 ");
  // The trailing space is part of the value: 51 characters and the space make 52. Trimming the
  // header would break this check.
  EXPECT_EQ(header(t2, "Accept").size(), 52u);
  EXPECT_EQ(header(t2, "SOAPAction"), "fileReturn");
  EXPECT_EQ(header(t2, "User-Agent"), "Jakarta Commons-HttpClient/3.1");
  CRAWebService tp1(6, "x", nullptr, TransportSettings());
  EXPECT_EQ(header(tp1, "SOAPAction"), TP1_SOAP_ACTION);
  EXPECT_EQ(header(tp1, "Content-Type"), "text/xml; charset=utf-8");
}

TEST(WebService, RefusesWhatItCannotSendSafely) {
  transporttest::resetOptions();
  const struct {
    int kind;
    const char* endpoint;
  } cases[] = {{3, ""}, {4, ""}, {9, ""}, {5, "http://127.0.0.1:9/plain"}, {5, "ftp://127.0.0.1/x"}};
  // Kinds 3, 4 and 9 are refused with no endpoint set, and kind 5 is refused for an address that
  // is not https. A refused call still sets the bottom label once but never reaches "Done", unlike
  // a call that fails later, during the handshake or the wait.
  for (const auto& c : cases) {
    Labels labels;
    CRAWebService ws(c.kind, "body", &labels, settingsFor(c.endpoint));
    EXPECT_FALSE(ws.makeCall().has_value()) << c.kind << c.endpoint;
    EXPECT_FALSE(ws.lastError().empty());
    EXPECT_EQ(labels.bottom, std::vector<std::string>{"Transmitting/Receiving Data"});
  }
}

TEST(WebService, Encodings) {
  // Every byte value survives the round trip through the reply text.
  std::string all;
  // The counter is an int because a one-byte counter could not reach 256 and the loop would not
  // end. The text starts with a zero byte, so the conversions must go by length and not stop at a
  // terminator.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(CRAWebService::latin1Strict(CRAWebService::latin1ToUtf8(all)), all);
  // The lossy form puts one "?" for a whole valid character outside Latin-1, whether it takes
  // three bytes or four, but one for each byte of the overlong pair. The strict form gives no
  // value in all these cases. The literal "a...\xAC" "b" is split because the b would otherwise be
  // read as a further hex digit.
  const struct {
    const char* in;
    const char* lossy;
    std::optional<std::string> strict;
  } cases[] = {
      {"abc", "abc", "abc"},
      {"\xC3\xA9\xC3\xBF", "\xE9\xFF", std::string("\xE9\xFF")},
      {"a\xE2\x82\xAC" "b", "a?b", std::nullopt},
      {"a\xF0\x9F\x98\x80", "a?", std::nullopt},
      {"bad\xC3", "bad?", std::nullopt},       // cut sequence
      {"\xC0\xAF", "??", std::nullopt},        // overlong form
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CRAWebService::latin1Lossy(c.in), c.lossy) << c.in;
    EXPECT_EQ(CRAWebService::latin1Strict(c.in), c.strict) << c.in;
  }
}

TEST(WebService, LabelsFollowTheLanguage) {
  // The bottom label turns French only for kind 6; kind 5 keeps the English text in both
  // languages, while its top label does change.
  const struct {
    const char* language;
    int kind;
    const char* top;
    const char* bottom;
  } cases[] = {
      {"English", 5, "Communicating With CRA Server", "Transmitting/Receiving Data"},
      {"French", 5, "Communiquer avec l'ARC serveur", "Transmitting/Receiving Data"},
      {"English", 6, "Communicating with Revenue Quebec Server", "Transmitting/Receiving Data"},
      {"French", 6, "Communiquer avec Revenu Qu\xC3\xA9" "bec Serveur", "Transmission / r\xC3\xA9" "ception de donn\xC3\xA9" "es"},
  };
  for (const auto& c : cases) {
    transporttest::resetOptions();
    transporttest::useLanguage(c.language);
    CRAWebService ws(c.kind, "", nullptr, TransportSettings());
    EXPECT_EQ(ws.topLabelText(), c.top);
    EXPECT_EQ(ws.bottomLabelText(), c.bottom);
  }
}

TEST(WebService, SettingsComeFromTheOptions) {
  // Timeouts are given in seconds as text, so "2.5" must come out as 2500 ms. The other timeout is
  // deliberately not a number.
  transporttest::resetOptions({{kOptT2FilingURL, PlistValue("https://127.0.0.1:9/t2")},
                               {kOptT2FilingCAFile, PlistValue("/tmp/ca.pem")},
                               {kOptT2FilingConnectTimeout, PlistValue("2.5")},
                               {kOptT2FilingTimeout, PlistValue("soon")}});
  TransportSettings s = TransportSettings::fromOptions();
  EXPECT_EQ(s.endpoint, "https://127.0.0.1:9/t2");
  EXPECT_EQ(s.caFile, "/tmp/ca.pem");
  EXPECT_EQ(s.connectTimeout, std::chrono::milliseconds(2500));
  EXPECT_EQ(s.totalTimeout, TransportSettings().totalTimeout);  // not a number: the default
  // Without a settings argument the client takes its settings from the options, which is what the
  // next checks rely on.
  CRAWebService t2(5, "", nullptr);
  EXPECT_EQ(t2.wsUrlString(), "https://127.0.0.1:9/t2");
  CRAWebService eol(1, "", nullptr);  // the setting is the T2 filing service's only
  EXPECT_EQ(eol.wsUrlString(), EOL_URL);
  transporttest::resetOptions();
  // Built the same way after the reset, the client is back at the built-in address, so the earlier
  // option is not remembered between clients.
  CRAWebService ws(5, "", nullptr);
  EXPECT_EQ(ws.wsUrlString(), T2CIF_URL);
}

// An address or certificate file of the preferences in place of the built-in ones is listed
// for the user; the built-in address itself is not.
TEST(WebService, CustomTargetsAreListed) {
  struct Case {
    std::string endpoint, caFile;
    std::vector<std::string> listed;
  };
  // When both are custom the address comes first and the certificate file second; the comparison
  // depends on that order. Giving the built-in address explicitly counts the same as leaving it
  // empty.
  const Case cases[] = {
      {"", "", {}},
      {T2CIF_URL, "", {}},
      {"https://filing.example.ca/t2", "", {"https://filing.example.ca/t2"}},
      {"", "/home/u/ca.pem", {"/home/u/ca.pem"}},
      {"https://x.example", "/ca.pem", {"https://x.example", "/ca.pem"}},
  };
  for (const Case& c : cases) {
    TransportSettings s;
    s.endpoint = c.endpoint;
    s.caFile = c.caFile;
    EXPECT_EQ(s.customTargets(), c.listed) << c.endpoint << " " << c.caFile;
  }
}

// With a decimal comma in force, a parser that follows the locale would stop at the point in "2.5"
// and give 2000 ms instead of 2500.
TEST(WebService, TimeoutSettingsIgnoreTheProcessLocale) {
  // A null argument only asks for the current locale. The answer is copied because a later
  // setlocale() call may overwrite the buffer it points to.
  const std::string old = std::setlocale(LC_ALL, nullptr);
  // A failed setlocale() changes nothing, so skipping here leaves no locale to restore.
  if (!std::setlocale(LC_ALL, "fr_CA.UTF-8")) GTEST_SKIP() << "no locale with a decimal comma installed";
  transporttest::resetOptions({{kOptT2FilingConnectTimeout, PlistValue("2.5")}});
  const TransportSettings s = TransportSettings::fromOptions();
  // The locale belongs to the whole process, so it is put back as soon as the settings are read,
  // before other tests can see it.
  std::setlocale(LC_ALL, old.c_str());
  transporttest::resetOptions();
  EXPECT_EQ(s.connectTimeout, std::chrono::milliseconds(2500));
}

#ifdef LD_HAVE_TEST_TLS

using transporttest::TestCertificates;
using transporttest::TlsTestServer;

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would go on. It also declares certs in the test's own
// scope.
#define REQUIRE_CERTS()                                        \
  const TestCertificates& certs = TestCertificates::get();     \
  if (!certs.ok) GTEST_SKIP() << certs.why;

// Trusts the test CA so that the server's certificate can be verified. The default total of 20 s
// is longer than the server's own 15 s limit, so an unanswered call with these defaults is ended
// by the server first.
TransportSettings local(const TlsTestServer& server, std::chrono::milliseconds total = std::chrono::milliseconds(20000)) {
  TransportSettings s;
  s.endpoint = server.url();
  s.caFile = TestCertificates::get().caFile;
  s.connectTimeout = std::chrono::milliseconds(5000);
  s.totalTimeout = total;
  return s;
}

// Stores cells by cell name alone, leaving out page and instance, so a second write to the same
// name replaces the first.
class FakeReturn : public FiledReturn {
public:
  std::map<std::string, std::string> cells, system;
  void setInfoCell(const std::string&, int, const std::string& cell, const std::string& text) override {
    cells[cell] = text;
  }
  void setAppSystemValue(const std::string& name, const std::string& text) override { system[name] = text; }
};

// Records the message key or text as given and ignores the arguments, so a test sees which message
// was chosen and how many were shown.
class FakeUI : public MainUI {
public:
  std::vector<std::string> shown;
  void showTaxMessageDialog(const std::string& key, const std::vector<std::string>&) override {
    shown.push_back(key);
  }
};

TEST(WebServiceHttps, RequestBytesAndHeaders) {
  REQUIRE_CERTS();
  transporttest::resetOptions();
  TlsTestServer server(certs.serverCert, certs.serverKey, TlsTestServer::httpResponse("<r/>"));
  ASSERT_TRUE(server.ok());
  // The credentials go in as lower case and are expected in upper case in the body. The text holds
  // one letter that Latin-1 has and one sign it lacks, so both conversions show up in the sent
  // bytes.
  const std::string message = CIFSOAP("ab123", "secr3t!").soapMessageForXml("0001caf\xC3\xA9\r\n0002\xE2\x82\xAC");
  Labels labels;
  CRAWebService ws(5, message, &labels, local(server));
  EXPECT_EQ(ws.makeCall(), "<r/>");
  // This waits for the server to end, so it must come after the call; asked earlier, it would wait
  // for a request that had not been sent.
  const std::string req = server.request();
  const auto headEnd = req.find("\r\n\r\n");
  ASSERT_NE(headEnd, std::string::npos);
  // Two of the four bytes are kept so that the last header still ends in a line break and the
  // search below can match it like the others. The body starts after all four.
  const std::string head = req.substr(0, headEnd + 2);
  const std::string body = req.substr(headEnd + 4);
  EXPECT_EQ(head.substr(0, head.find("\r\n")), "POST /ebci/tgif/t2ws/services/T2FileReturnService HTTP/1.1");
  EXPECT_EQ(body, CRAWebService::latin1Lossy(message));
  EXPECT_NE(body.find("0001caf\xE9\r\n0002?"), std::string::npos);
  EXPECT_NE(body.find("<wsse:Password>SECR3T!</wsse:Password>"), std::string::npos);
  EXPECT_EQ(head.find("SECR3T"), std::string::npos);  // never in the URL or a header
  // With an Expect header, the client could hold the body back until an interim answer came.
  EXPECT_EQ(head.find("Expect:"), std::string::npos);
  size_t last = 0;
  for (const auto& [name, value] : ws.headers()) {
    // The leading line break ties the match to the start of a line, so a name inside another
    // header's value does not count. Each position must lie beyond the previous one, which proves
    // the order, and a second search from just after the match finds repeats.
    const auto at = head.find("\r\n" + name + ": " + value + "\r\n");
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_GT(at, last) << name;  // in the order of the kind
    last = at;
    EXPECT_EQ(head.find("\r\n" + name + ":", at + 1), std::string::npos) << name << " twice";
  }
  EXPECT_EQ(header(ws, "Content-Length"), std::to_string(body.size()));
  EXPECT_EQ(labels.top, std::vector<std::string>{"Communicating With CRA Server"});
  EXPECT_EQ(labels.bottom, (std::vector<std::string>{"Transmitting/Receiving Data", "Done"}));
}

// The inner text goes in unescaped, so it may be markup. Its elements can use the tgif prefix
// because the wrapper declares it.
std::string soapReply(const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
         "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
         "<tgif:fileReturnResponse xmlns:tgif=\"http://www.cra-arc.gc.ca/xmlns/tgif\">" +
         inner + "</tgif:fileReturnResponse></soapenv:Body></soapenv:Envelope>";
}

// Carries both languages in one message, so the test can tell which one the handler picked.
std::string error(const std::string& en, const std::string& fr) {
  return "<tgif:ErrorMessage><tgif:ErrorCode>42</tgif:ErrorCode><tgif:EnglishMessageText>" + en +
         "</tgif:EnglishMessageText><tgif:FrenchMessageText>" + fr +
         "</tgif:FrenchMessageText></tgif:ErrorMessage>";
}

TEST(WebServiceHttps, EachReplyKindIsRecorded) {
  REQUIRE_CERTS();
  const std::string notAccepted = kCIFNotAcceptedText;
  // An eight-character confirmation number is accepted and one of three is not. A SOAP fault shows
  // the dialog but writes no cell, while a body that is not XML does both.
  const struct {
    const char* name;
    const char* language;
    std::string body;
    int status;
    const char* cifStatus;
    const char* shown;
    const char* errorsCell;  // "" when the page is not written
  } cases[] = {
      {"accepted", "English",
       soapReply("<tgif:TimestampDateTime>2014-03-01</tgif:TimestampDateTime>"
                 "<tgif:ConfirmationNumber>CN123456</tgif:ConfirmationNumber>"),
       200, "Accepted", kCIFAcceptedText, kCIFAcceptedText},
      {"short confirmation number", "English", soapReply("<tgif:ConfirmationNumber>C12</tgif:ConfirmationNumber>"),
       200, "Rejected", kCIFNotAcceptedText, kCIFNotAcceptedText},
      {"errors in English", "English", soapReply(error("Line 100 missing.", "Ligne 100 manquante.")), 200,
       "Rejected", "Line 100 missing.", "Line 100 missing."},
      {"errors in French", "French", soapReply(error("Line 100 missing.", "Ligne 100 manquante.")), 200,
       "Rejected", "Ligne 100 manquante.", "Ligne 100 manquante."},
      {"SOAP fault", "English",
       "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
       "<soapenv:Fault><faultcode>soapenv:Client</faultcode></soapenv:Fault></soapenv:Body></soapenv:Envelope>",
       500, "Rejected", kCIFNotAcceptedText, ""},
      {"not XML", "English", "Service Temporarily Unavailable", 503, "Rejected", kCIFNotAcceptedText,
       kCIFNotAcceptedText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    transporttest::resetOptions();
    transporttest::useLanguage(c.language);
    // A server answers one connection at most, so every case needs its own.
    TlsTestServer server(certs.serverCert, certs.serverKey, TlsTestServer::httpResponse(c.body, c.status));
    ASSERT_TRUE(server.ok());
    CRAWebService ws(5, CIFSOAP("AB123", "PASS123").soapMessageForXml("cor"), nullptr, local(server));
    const std::optional<std::string> reply = ws.makeCall();
    EXPECT_EQ(reply, c.body);  // the body whatever the HTTP status
    FakeReturn filed;
    FakeUI ui;
    WSResponseHandler::handleResponse(TxRxTransaction(kT2CIFTransaction, reply, &filed), &ui);
    // Indexing the map yields an empty text for a name that was never set, so an unwritten status
    // fails the comparison instead of throwing.
    EXPECT_EQ(filed.system["CIFStatus"], c.cifStatus);
    EXPECT_EQ(ui.shown, std::vector<std::string>{c.shown});
    if (*c.errorsCell)
      EXPECT_EQ(filed.cells["Efile_Errors"], c.errorsCell);
    else
      EXPECT_TRUE(filed.cells.empty());
  }
}

TEST(WebServiceHttps, ReplyBytesComeBackUnchanged) {
  REQUIRE_CERTS();
  transporttest::resetOptions();
  const struct {
    // The length 5 is given because the text holds a zero byte; without it only the first three
    // bytes would be taken. The bytes are not valid UTF-8 either, so any decoding on the way would
    // change them.
    std::string body;
  } cases[] = {{""}, {std::string("\x80\xA9\xFF\x00z", 5)}};
  for (const auto& c : cases) {
    TlsTestServer server(certs.serverCert, certs.serverKey, TlsTestServer::httpResponse(c.body));
    ASSERT_TRUE(server.ok());
    CRAWebService ws(5, "x", nullptr, local(server));
    EXPECT_EQ(ws.makeCall(), std::optional<std::string>(c.body));  // empty: a reply, not none
  }
}

TEST(WebServiceHttps, BadCertificatesFail) {
  REQUIRE_CERTS();
  transporttest::resetOptions();
  // The self-signed certificate names the right host and the wrong-host one has the right issuer,
  // so issuer and host checks are tested apart.
  const struct {
    const char* name;
    std::string cert, key;
  } cases[] = {
      {"untrusted issuer", certs.selfSignedCert, certs.selfSignedKey},
      {"another host's certificate", certs.wrongHostCert, certs.wrongHostKey},
      {"an expired certificate", certs.expiredCert, certs.expiredKey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The server offers a reply with a good confirmation number, so a client that skipped the
    // certificate check would return a value and fail the test.
    TlsTestServer server(c.cert, c.key, TlsTestServer::httpResponse(soapReply(
                                            "<tgif:ConfirmationNumber>CN123456</tgif:ConfirmationNumber>")));
    ASSERT_TRUE(server.ok());
    Labels labels;
    CRAWebService ws(5, CIFSOAP("AB123", "PASS123").soapMessageForXml("cor"), &labels, local(server));
    EXPECT_FALSE(ws.makeCall().has_value());
    EXPECT_FALSE(ws.lastError().empty());
    EXPECT_EQ(server.request(), "");  // nothing of the request left the client
    EXPECT_EQ(labels.bottom.back(), "Done");
  }
}

// A reply larger than any filing reply is not held: the call fails and says why.
TEST(WebServiceHttps, OversizedReplyFails) {
  REQUIRE_CERTS();
  transporttest::resetOptions();
  // One byte over the limit is the smallest body that must be refused.
  TlsTestServer server(certs.serverCert, certs.serverKey,
                       TlsTestServer::httpResponse(std::string(kMaxReplyBytes + 1, 'x')));
  ASSERT_TRUE(server.ok());
  CRAWebService ws(5, "x", nullptr, local(server));
  EXPECT_FALSE(ws.makeCall().has_value());
  EXPECT_NE(ws.lastError().find("larger than 4 MB"), std::string::npos) << ws.lastError();
}

TEST(WebServiceHttps, TimeOutAndCancelEndTheWait) {
  REQUIRE_CERTS();
  transporttest::resetOptions();
  {
    TlsTestServer server(certs.serverCert, certs.serverKey, std::nullopt);
    ASSERT_TRUE(server.ok());
    Labels labels;
    // The client's 1 s limit is far below the server's 15 s, so the wait ends by the client's
    // time-out and not because the server closes. The check on the error text confirms the cause.
    CRAWebService ws(5, "x", &labels, local(server, std::chrono::milliseconds(1000)));
    EXPECT_FALSE(ws.makeCall().has_value());
    EXPECT_NE(ws.lastError().find("timed out"), std::string::npos) << ws.lastError();
    EXPECT_EQ(labels.bottom.back(), "Done");
  }
  {
    // The call runs off the caller's thread; the caller may stop it.
    TlsTestServer server(certs.serverCert, certs.serverKey, std::nullopt);
    ASSERT_TRUE(server.ok());
    CRAWebService ws(5, "x", nullptr, local(server));
    ASSERT_TRUE(ws.start());
    // The server never answers, so the first call is still pending here and the second start must
    // be refused.
    EXPECT_FALSE(ws.start());  // one call at a time
    ws.cancel();
    // Cancelling only asks the call to end; the state and reply are read after wait(), when the
    // call is over.
    ws.wait();
    EXPECT_FALSE(ws.isExecuting());
    EXPECT_FALSE(ws.reply().has_value());
  }
}

#else

// Keeps the suite's name in the test results as skipped, so a build without the library does not
// look like a full pass.
TEST(WebServiceHttps, Skipped) { GTEST_SKIP() << "OpenSSL (libssl-dev) is not installed; the HTTPS tests are skipped"; }

#endif

}  // namespace
}  // namespace ld
