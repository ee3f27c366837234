#pragma once
// The T2 filing request: a MIME multipart/related message whose first part is the SOAP
// envelope (a WS-Security username token with the EFILE number and password, and the empty
// fileReturn call) and whose second part is the ".cor" text.
#include <optional>
#include <string>

namespace ld {

// Namespaces written into the envelope.
inline constexpr char kSoapEnvelopeNamespace[] = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr char kWsseNamespace[] =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
inline constexpr char kTgifNamespace[] = "http://www.cra-arc.gc.ca/xmlns/tgif";
// The MIME boundary of every message; the transport's Content-Type names the same one.
inline constexpr char kCifSoapBoundary[] = "----=_Part_1_4910333.4444905274";

class CIFSOAP {
public:
  // Neither is checked here; the length rules are the caller's.
  CIFSOAP(std::string efileID, std::string efilePassword);
  ~CIFSOAP();
  CIFSOAP(const CIFSOAP&) = delete;
  CIFSOAP& operator=(const CIFSOAP&) = delete;

  // The whole message for the ".cor" text (a copy; every call builds afresh).
  std::string soapMessageForXml(const std::string& cor);
  void prepareSOAPMessageForXml(const std::string& cor);
  const std::string& boundryID() const { return boundryID_; }

  // Upper case (ASCII and Latin-1 letters of UTF-8 text), then "&", "<", ">" escaped.
  static std::string credentialText(const std::string& value);

private:
  std::string efileID_;
  std::string efilePassword_;
  std::string soapMsgString_;
  std::string nL_ = "\r\n";
  std::string boundryID_ = kCifSoapBoundary;
};

// The request of a T2 filing with the preparer's EFILE number and password of the options
// (the password from the credential store). None, with *messageKey set to
// "EfileInfoIncompleteMissing", unless the number has exactly 5 characters and the
// password exactly 7.
std::optional<std::string> t2FilingMessage(const std::string& cor, std::string* messageKey = nullptr);
// The same with the credentials given.
std::optional<std::string> t2FilingMessage(const std::string& efileNumber, const std::string& password,
                                           const std::string& cor, std::string* messageKey = nullptr);

}  // namespace ld
