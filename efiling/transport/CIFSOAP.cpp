/*
 * Builds the text of a T2 filing request from an EFILE number, a password and the ".cor" text. The
 * free functions check the credential lengths, then a short-lived CIFSOAP object assembles the
 * message in soapMsgString_ and hands back a copy. The object wipes its password and message on
 * destruction, because both hold the secret. The text stays UTF-8 here although its part headers
 * declare iso-8859-1; CRAWebService converts it before sending.
 */
#include "efiling/transport/CIFSOAP.h"

#include "options/OptionsMgr.h"


namespace ld {

namespace {

// Clears a secret before its memory is released.
void wipe(std::string& s) {
  if (!s.empty()) {
    // Writing through a volatile pointer keeps the compiler from dropping the zeroing as a dead
    // store.
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  }
  s.clear();
}

// Upper case of UTF-8 text: ASCII letters and the Latin-1 letters U+00E0..U+00FE (but
// U+00F7) become capitals; every other character is kept as it is.
std::string upperCased(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < in.size()) {
      unsigned char d = static_cast<unsigned char>(in[i + 1]);
      // U+00E0..U+00FE are C3 A0..C3 BE; their capitals are C3 80..C3 9E.
      if (d >= 0xA0 && d <= 0xBE && d != 0xB7) d = static_cast<unsigned char>(d - 0x20);
      out += static_cast<char>(c);
      out += static_cast<char>(d);
      // Skips the second byte, already written above. For example "é" (C3 A9) becomes "É" (C3 89).
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

CIFSOAP::CIFSOAP(std::string efileID, std::string efilePassword)
    : efileID_(std::move(efileID)), efilePassword_(std::move(efilePassword)) {}

CIFSOAP::~CIFSOAP() {
  wipe(efilePassword_);
  wipe(soapMsgString_);
}

std::string CIFSOAP::credentialText(const std::string& value) {
  // Capitals come before escaping, since entity names are case-sensitive: "a&b" gives "A&amp;B",
  // whereas the other order would give "A&AMP;B".
  std::string up = upperCased(value);
  std::string out;
  out.reserve(up.size());
  for (char c : up) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  wipe(up);
  return out;
}

void CIFSOAP::prepareSOAPMessageForXml(const std::string& cor) {
  // The message is built by appending, so the previous one must be emptied first.
  wipe(soapMsgString_);
  std::string& m = soapMsgString_;
  const std::string& B = boundryID_;
  m += "--" + B + nL_;
  m += "Content-Type:text/xml; charset=iso-8859-1" + nL_;
  m += "Content-Transfer-Encoding:8bit" + nL_;
  m += "Content-ID:<soapPart>" + nL_;
  m += nL_;
  m += "<soap-env:Envelope  xmlns:soap-env=\"";
  m += kSoapEnvelopeNamespace;
  m += "\">";
  m += "<soap-env:Header>";
  m += "<wsse:Security  xmlns:wsse=\"";
  m += kWsseNamespace;
  m += "\">";
  m += "<wsse:UsernameToken>";
  m += "<wsse:Username>" + credentialText(efileID_) + "</wsse:Username>";
  std::string password = credentialText(efilePassword_);
  m += "<wsse:Password>";
  m += password;
  m += "</wsse:Password>";
  wipe(password);
  m += "</wsse:UsernameToken></wsse:Security></soap-env:Header><soap-env:Body>";
  m += "<tgif:fileReturn xmlns:tgif=\"";
  m += kTgifNamespace;
  m += "\"/>";
  m += "</soap-env:Body>";
  m += "</soap-env:Envelope>" + nL_;
  m += "--" + B + nL_;
  m += "Content-Type:text/plain; charset=iso-8859-1" + nL_;
  m += nL_;
  m += cor;
  m += nL_;
  // The trailing "--" marks the end of the multipart message; without it a receiver would expect
  // another part.
  m += "--" + B + "--";
}

std::string CIFSOAP::soapMessageForXml(const std::string& cor) {
  prepareSOAPMessageForXml(cor);
  return soapMsgString_;
}

namespace {

size_t characters(const std::string& s) {
  size_t n = 0;
  // Counts the bytes that are not UTF-8 continuation bytes, so "é" counts as one character.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::optional<std::string> t2FilingMessage(const std::string& efileNumber, const std::string& password,
                                           const std::string& cor, std::string* messageKey) {
  // Lengths are taken from the raw values, before escaping, so "&" counts as one character.
  if (characters(efileNumber) != 5 || characters(password) != 7) {
    if (messageKey) *messageKey = "EfileInfoIncompleteMissing";
    return std::nullopt;
  }
  // The temporary wipes its own message at the end of this statement; the returned copy is
  // unaffected.
  return CIFSOAP(efileNumber, password).soapMessageForXml(cor);
}

std::optional<std::string> t2FilingMessage(const std::string& cor, std::string* messageKey) {
  std::string password = OptionsMgr::preparerPassword();
  auto m = t2FilingMessage(OptionsMgr::preparerEfileNumber(), password, cor, messageKey);
  wipe(password);
  return m;
}

}  // namespace ld
