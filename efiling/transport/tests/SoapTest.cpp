/*
 * Checks the SOAP request for a T2 filing byte by byte. Two helpers build the expected envelope
 * and multipart message independently of CIFSOAP, and the tests compare them with what
 * soapMessageForXml returns. The last test covers t2FilingMessage, which makes the same message
 * but first requires complete credentials.
 */
#include <gtest/gtest.h>

#include <string>

#include "efiling/transport/CIFSOAP.h"

namespace ld {
namespace {

// The boundary without its dashes: a part opens with two dashes before it, and the message ends
// with two more after it.
const std::string kB = "----=_Part_1_4910333.4444905274";

// The closing envelope tag is left out here; expectedMessage appends it. User and password go in
// as given, so callers pass them already in capitals and escaped.
std::string expectedEnvelope(const std::string& user, const std::string& password) {
  return "<soap-env:Envelope  xmlns:soap-env=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soap-env:Header>"
         "<wsse:Security  xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/"
         "oasis-200401-wss-wssecurity-secext-1.0.xsd\">"
         "<wsse:UsernameToken><wsse:Username>" +
         user + "</wsse:Username><wsse:Password>" + password +
         "</wsse:Password></wsse:UsernameToken></wsse:Security></soap-env:Header>"
         "<soap-env:Body><tgif:fileReturn xmlns:tgif=\"http://www.cra-arc.gc.ca/xmlns/tgif\"/></soap-env:Body>";
}

std::string expectedMessage(const std::string& user, const std::string& password, const std::string& cor) {
  return "--" + kB + "\r\n" +
         "Content-Type:text/xml; charset=iso-8859-1\r\n"
         "Content-Transfer-Encoding:8bit\r\n"
         "Content-ID:<soapPart>\r\n"
         "\r\n" +
         expectedEnvelope(user, password) + "</soap-env:Envelope>\r\n" + "--" + kB + "\r\n" +
         "Content-Type:text/plain; charset=iso-8859-1\r\n"
         "\r\n" +
         cor + "\r\n" + "--" + kB + "--";
}

// The order of the two conversions shows in a&b<c>d: capitals first give A&B<C>D and then
// A&amp;B&lt;C&gt;D, whereas escaping first would turn the entity names into capitals as well.
// Accented letters are raised too, and quotes stay as they are.
TEST(CifSoap, MessageIsExactlyTheMultipartRequest) {
  const struct {
    const char* id;
    const char* password;
    const char* cor;
    const char* user;    // as written
    const char* secret;  // as written
  } cases[] = {
      {"AB123", "PASS123", "0001A1234\r\n9999\r\n", "AB123", "PASS123"},
      {"ab1c2", "pa55wrd", "X", "AB1C2", "PA55WRD"},            // lower case sent in capitals
      {"k9x1z", "a&b<c>d", "", "K9X1Z", "A&amp;B&lt;C&gt;D"},  // escaped after upper-casing
      {"", "", "T", "", ""},                                   // nothing is checked here
      {"\xC3\xA9t\xC3\xA9\x31", "\xC3\xA0\"'x", "T", "\xC3\x89T\xC3\x89\x31", "\xC3\x80\"'X"},
  };
  for (const auto& c : cases) {
    CIFSOAP soap(c.id, c.password);
    EXPECT_EQ(soap.soapMessageForXml(c.cor), expectedMessage(c.user, c.secret, c.cor)) << c.id;
  }
}

TEST(CifSoap, LinesAndEnd) {
  CIFSOAP soap("AB123", "PASS123");
  const std::string m = soap.soapMessageForXml("");
  // An empty ".cor" text: header line, empty line, line end of the empty text, delimiter.
  EXPECT_NE(m.find("Content-Type:text/plain; charset=iso-8859-1\r\n\r\n\r\n--" + kB + "--"), std::string::npos);
  // The 4 counts the two dashes on either side of the boundary, so nothing may follow the final
  // delimiter, not even a line end.
  EXPECT_EQ(m.substr(m.size() - kB.size() - 4), "--" + kB + "--");
  // Every line ends with CR LF; no bare LF; the envelope is one line.
  for (size_t i = 0; i < m.size(); ++i)
    if (m[i] == '\n') {
      ASSERT_TRUE(i > 0 && m[i - 1] == '\r') << i;
    }
  const auto env = m.find("<soap-env:Envelope");
  EXPECT_EQ(m.find("\r\n", env), m.find("</soap-env:Envelope>") + std::string("</soap-env:Envelope>").size());
  // Same input, same message; the object builds afresh each time.
  EXPECT_EQ(soap.soapMessageForXml(""), m);
  EXPECT_EQ(soap.soapMessageForXml("Z"), expectedMessage("AB123", "PASS123", "Z"));
  EXPECT_EQ(soap.boundryID(), kB);
}

// The number needs exactly five characters and the password exactly seven. An accented letter
// takes two bytes in UTF-8, so the last number has six bytes but still five characters and passes.
TEST(CifSoap, FilingMessageNeedsCompleteCredentials) {
  const struct {
    const char* number;
    const char* password;
    bool made;
  } cases[] = {
      {"AB123", "PASS123", true},   {"AB12", "PASS123", false},  {"AB1234", "PASS123", false},
      {"AB123", "PASS12", false},   {"AB123", "PASS1234", false}, {"", "", false},
      {"\xC3\x89" "B123", "P\xC3\x80SS123", true},  // characters, not bytes
  };
  for (const auto& c : cases) {
    std::string key;
    auto m = t2FilingMessage(c.number, c.password, "COR", &key);
    EXPECT_EQ(m.has_value(), c.made) << c.number << " " << c.password;
    // The key stays empty on success and names the message to show on refusal.
    EXPECT_EQ(key, c.made ? "" : "EfileInfoIncompleteMissing");
    if (m) {
      EXPECT_EQ(*m, CIFSOAP(c.number, c.password).soapMessageForXml("COR"));
    }
  }
}

}  // namespace
}  // namespace ld
