/*
 * Turns the reply to a T2 filing into an outcome, records it in the return and shows it to the
 * user. WSResponseHandler passes the transaction's reply to the parser, which fills a
 * T2CIFResponse from the XML elements. The record then derives its status from the confirmation
 * number and writes the information page, the system values and the dialog text from it. A missing
 * or malformed reply gives an empty record and so ends as a rejection. BaseResponse is a separate,
 * simpler record that chooses between two information pages.
 */
#include "efiling/transport/T2CIFResponse.h"

#include <cctype>
#include <iostream>

#include "efiling/transport/CRAWebService.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/documents/MainUI.h"
#include "engine/runtime/ServiceContainer.h"
#include "engine/runtime/TaxValue.h"
#include "options/OptionsMgr.h"
#include "xmldock/XMLWriter.h"
#include "xmldock/XmlParse.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// The reply as UTF-8: a reply declared ISO 8859-1, or not valid UTF-8, is read one
// character per byte.
std::string replyAsUtf8(const std::string& bytes) {
  // The XML declaration stands at the very start, so a short lower-cased prefix is enough to find
  // the encoding name in whatever case it was written.
  std::string head = bytes.substr(0, std::min<size_t>(bytes.size(), 256));
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool latin1 = false;
  if (head.compare(0, 5, "<?xml") == 0) {
    const auto end = head.find("?>");
    if (end != std::string::npos) {
      const std::string decl = head.substr(0, end);
      latin1 = decl.find("iso-8859-1") != std::string::npos || decl.find("iso8859-1") != std::string::npos ||
               decl.find("latin1") != std::string::npos;
    }
  }
  if (latin1 || !isValidUtf8(bytes)) return CRAWebService::latin1ToUtf8(bytes);
  return bytes;
}

std::string trimmedXmlSpace(const std::string& s) {
  const char* ws = " \t\r\n";
  const auto first = s.find_first_not_of(ws);
  if (first == std::string::npos) return std::string();
  // For " 12345" the first kept index is 1 and the last is 5, giving a length of 5.
  return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

}  // namespace

// ---- the filed return

void DocumentFiledReturn::setInfoCell(const std::string& page, int instance, const std::string& cell,
                                      const std::string& text) {
  if (!doc_.ifForm(page)) doc_.includePage(page);
  // Tested again because including the page may not have succeeded; a cell is written only when
  // the page is really there.
  if (!doc_.ifForm(page)) {
    logger("transport").warn("The page {} is not in the return; the filing outcome is not written into it.", page);
    return;
  }
  doc_.setCellValue(page, instance, cell, TaxValue::initString(text));
}

void DocumentFiledReturn::setAppSystemValue(const std::string& name, const std::string& text) {
  doc_.setAppSystemValue(name, text);
}

SystemValues* DocumentFiledReturn::placeholderSource() { return &doc_; }

// ---- the parser

bool T2CIFResponseParser::equalsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

T2CIFResponse T2CIFResponseParser::parse() {
  T2CIFResponse record;
  // Without a reply the record stays empty, which decideStatus() later counts as a rejection.
  if (!respString_) return record;
  pugi::xml_document doc;
  std::string why;
  const std::string text = replyAsUtf8(*respString_);
  // A reply that is not well-formed (cut off, say) is not trusted in part: an empty record.
  if (!parseXmlText(doc, text, &why)) {
    logger("transport").warn("The filing reply is not XML: {}", why);
    return record;
  }

  std::string buffer;
  std::optional<EMessage> current;
  std::string code;
  std::string desc;
  auto startElement = [&](const std::string& name) {
    // Starting each element with an empty buffer keeps the line breaks and indents between
    // elements out of the next value.
    buffer.clear();
    if (name == "soapenv:Fault") record.setSoapFault(true);
    if (name == "tgif:ErrorMessage") {
      // Opens a new message and forgets the previous code and text, so that a message lacking one
      // of them does not inherit it.
      current.emplace(pugi::xml_node(), true, placeholders_);
      code.clear();
      desc.clear();
    }
  };
  auto is = [](const std::string& name, const char* what) { return equalsIgnoringCase(name, what); };
  auto elementVal = [&] {
    // A moved-from string has an unspecified value, so the buffer is cleared explicitly.
    std::string v = std::move(buffer);
    buffer.clear();
    return v;
  };
  auto endElement = [&](const std::string& name) {
    if (is(name, "tgif:ConfirmationNumber")) {
      // Blanks and line ends around the number are layout, not part of it: an element of
      // blanks alone carries no number and must not count as an acceptance.
      record.setConfirmationNumber(trimmedXmlSpace(elementVal()));
    } else if (is(name, "tgif:TimestampDateTime")) {
      record.setTimeStamp(elementVal());
    } else if (is(name, "tgif:BusinessNumber")) {
      record.setBusinessNumber(elementVal());
    } else if (is(name, "tgif:EfilerId")) {
      record.setEfilerID(elementVal());
    } else if (is(name, "tgif:ErrorCode")) {
      code = elementVal();
    } else if (is(name, "tgif:EnglishMessageText")) {
      // Of the two language versions only the one matching the current language is kept; the other
      // stays in the buffer until the next start tag clears it.
      if (OptionsMgr::isEnglish()) desc = elementVal();
    } else if (is(name, "tgif:FrenchMessageText")) {
      if (!OptionsMgr::isEnglish()) desc = elementVal();
    } else if (is(name, "tgif:ErrorMessage")) {
      // Start names are compared exactly but end names without regard to case, so there may be no
      // open message here. Code and text are joined only now, which makes the order of the child
      // elements irrelevant.
      if (current) {
        current->setCodeAndText(code, desc);
        record.errorMsgList().push_back(std::move(*current));
        current.reset();
      }
    }
  };

  // Walks the document in reading order without recursion, as start, text and end events.
  std::vector<pugi::xml_node> stack;
  pugi::xml_node n = doc.first_child();
  // For <a>x<b/></a> the events are start a, text x, start b, end b, end a. The explicit stack
  // holds the open ancestors, so deep nesting does not use up the call stack.
  while (n) {
    const pugi::xml_node_type t = n.type();
    if (t == pugi::node_pcdata || t == pugi::node_cdata) buffer += n.value();
    if (t == pugi::node_element) {
      startElement(n.name());
      if (n.first_child()) {
        stack.push_back(n);
        n = n.first_child();
        // The element's end event must wait until its children have been read; it is raised when
        // the stack is unwound below.
        continue;
      }
      endElement(n.name());
    }
    // Next node in reading order, closing the elements that end here.
    while (!n.next_sibling() && !stack.empty()) {
      n = stack.back();
      stack.pop_back();
      endElement(n.name());
    }
    n = n.next_sibling();
  }
  return record;
}

// ---- the record

void T2CIFResponse::decideStatus() {
  // Characters, not bytes, of the confirmation number.
  size_t chars = 0;
  if (confirmationNumber_)
    for (unsigned char c : *confirmationNumber_)
      if ((c & 0xC0) != 0x80) ++chars;
  // Five characters are the least that counts as a confirmation: "1234" or no number at all gives
  // 1, rejected.
  transmStatus_ = chars >= 5 ? 0 : 1;
}

std::string T2CIFResponse::statusText() const {
  const bool en = OptionsMgr::isEnglish();
  if (transmStatus_ == 0) return en ? "ACCEPTED" : "ACCEPT\xC3\x89";
  // The literal is split because "E" is a hex digit and would otherwise extend the \x89 escape.
  if (transmStatus_ == 1) return en ? "REJECTED" : "REJET\xC3\x89" "E";
  return "";
}

std::string T2CIFResponse::outcomeText() const {
  // Depends on decideStatus() having run. A rejection without any error messages falls back to a
  // general text, so the user does not get an empty dialog.
  if (transmStatus_ == 0) return kCIFAcceptedText;
  if (errorMsgList_.empty()) return kCIFNotAcceptedText;
  std::string out;
  for (const auto& m : errorMsgList_) out += m.formattedText();
  return out;
}

std::string T2CIFResponse::debugDescription() const {
  auto v = [](const std::optional<std::string>& s) { return s ? *s : std::string("(null)"); };
  std::string out = "Confirmation Number:  " + v(confirmationNumber_) + "\n";
  out += "Transmission Date & Time:  " + v(timeStamp_) + "\n";
  out += "Business Number:  " + v(businessNumber_) + "\n";
  out += "EFiler ID:  " + v(efilerID_) + "\n\n";
  if (!errorMsgList_.empty()) {
    out += "CIF Error Messages\n";
    for (const auto& m : errorMsgList_) out += m.formattedText() + ", ";
  }
  return out;
}

void T2CIFResponse::updateInfoPageCell(const std::string& cell, const std::string& value) {
  // Uses currDoc_ unchecked; updateTaxDocWithTransact() sets and tests it before any call.
  currDoc_->setInfoCell(kEFileInformationPage, 0, cell, value);
}

void T2CIFResponse::updateHeaderValues() {
  if (transmStatus_ == 0) {
    currDoc_->setAppSystemValue("CIFStatus", "Accepted");
    currDoc_->setAppSystemValue("CIFConfNumber", confirmationNumber_.value_or(""));
  } else {
    // CIFConfNumber is left as it was on a rejection.
    currDoc_->setAppSystemValue("CIFStatus", "Rejected");
  }
}

void T2CIFResponse::updateTaxDocWithTransact(const TxRxTransaction& transaction, MainUI* ui) {
  currDoc_ = transaction.currDocument();
  if (!currDoc_) return;
  // Must come first, as the outcome text, the status cell and the header values all read the
  // status it sets.
  decideStatus();
  const std::string outcome = outcomeText();
  // After a SOAP fault the information page keeps its earlier contents, while the system values
  // and the dialog still report the rejection.
  if (!soapFault_) {
    updateInfoPageCell("Efile_Date", timeStamp_.value_or(""));
    updateInfoPageCell("Efile_Status", statusText());
    // An absent number is written as an empty text, which overwrites one left by an earlier
    // filing.
    updateInfoPageCell("EFile_ConfirmationNumber", confirmationNumber_.value_or(""));
    updateInfoPageCell("Efile_Errors", outcome);
  }
  updateHeaderValues();
  logger("transport").info("T2 filing {}{}", (transmStatus_ == 0 ? "accepted" : "rejected"), (soapFault_ ? " (SOAP fault)" : ""));
  if (ui) ui->showTaxMessageDialog(outcome, {});
}

// ---- the simpler record

void BaseResponse::updateInfoPageCell(const std::string& cell, const std::string& value) {
  if (!currDoc_) return;
  DocumentFiledReturn target(*currDoc_);
  if (currDoc_->provinceCode() == "13")
    target.setInfoCell("EFILEInfo_Quebec", 0, "EFILEQC" + (cell.size() > 5 ? cell.substr(5) : std::string()), value);
  else
    target.setInfoCell("EFILEInfo", 0, cell, value);
}

std::string BaseResponse::messageText(const std::string& text, const std::vector<EMessage>& list) {
  std::string out = text;
  // The blank line follows the last message as well.
  for (const auto& m : list) out += m.formattedText() + "\n\n";
  return out;
}

std::string BaseResponse::statusText() const {
  // Unlike T2CIFResponse, this record gives a text for a rejection only.
  if (transmStatus_ != 1) return std::string();
  return OptionsMgr::isEnglish() ? "REJECTED" : "REJET\xC3\x89" "E";
}

// ---- dispatch

void WSResponseHandler::handleResponse(const TxRxTransaction& transaction, MainUI* ui) {
  FiledReturn* doc = transaction.currDocument();
  // Transactions of other types, or without a document, are ignored without a message.
  if (!doc || transaction.transactType() != kT2CIFTransaction) return;
  T2CIFResponseParser parser(transaction.transactValue(), doc->placeholderSource());
  T2CIFResponse record = parser.parse();
  // Declared outside the block so that the shared pointer keeps the looked-up MainUI alive until
  // the update is finished. If none is registered, ui stays null and the dialog is skipped.
  std::shared_ptr<MainUI> service;
  if (!ui) {
    service = ServiceContainer::container().service<MainUI>("MainUI");
    ui = service.get();
  }
  record.updateTaxDocWithTransact(transaction, ui);
}

}  // namespace ld
