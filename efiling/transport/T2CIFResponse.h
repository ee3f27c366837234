#pragma once
// The reply of a T2 filing: the transaction that carries it, its parser, its record and the
// handler that records the outcome into the return that was filed (four cells of the page
// "EFileInformation", the system values "CIFStatus" and "CIFConfNumber") and shows it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "efiling/mapping/EMessage.h"

namespace ld {

class DocumentImpl;
class MainUI;
class SystemValues;

inline constexpr int kT2CIFTransaction = 5;
inline constexpr char kEFileInformationPage[] = "EFileInformation";
inline constexpr char kCIFAcceptedText[] = "CIF Transmitted successfully";
inline constexpr char kCIFNotAcceptedText[] = "CIF Generated but could not be transmitted/accepted successfully";

// What the reply handling writes into the return that was filed.
class FiledReturn {
public:
  virtual ~FiledReturn() = default;
  // A cell of a page's copy, as a string value marked overridden.
  virtual void setInfoCell(const std::string& page, int instance, const std::string& cell,
                           const std::string& text) = 0;
  virtual void setAppSystemValue(const std::string& name, const std::string& text) = 0;
  // Where "$VAR!" placeholders of the reply's messages are read (none: generic texts).
  virtual SystemValues* placeholderSource() { return nullptr; }
};

// A return document as the filed return. The e-filing information page is included when
// the return lacks it, so the outcome is never lost.
class DocumentFiledReturn : public FiledReturn {
public:
  explicit DocumentFiledReturn(DocumentImpl& doc) : doc_(doc) {}
  void setInfoCell(const std::string& page, int instance, const std::string& cell, const std::string& text) override;
  void setAppSystemValue(const std::string& name, const std::string& text) override;
  SystemValues* placeholderSource() override;

private:
  DocumentImpl& doc_;
};

class TxRxTransaction {
public:
  // The reply bytes as received, or none.
  TxRxTransaction(int type, std::optional<std::string> value, FiledReturn* doc)
      : transactValue_(std::move(value)), currDocument_(doc), transactType_(type) {}
  void setTransactDate(const std::string& date) { transactDate_ = date; }
  const std::optional<std::string>& transactValue() const { return transactValue_; }
  FiledReturn* currDocument() const { return currDocument_; }
  int transactType() const { return transactType_; }

private:
  std::string transactDate_;
  std::optional<std::string> transactValue_;
  FiledReturn* currDocument_;
  int transactType_;
};

class T2CIFResponse {
public:
  // Records the outcome into the transaction's return and shows it through ui (may be none).
  void updateTaxDocWithTransact(const TxRxTransaction& transaction, MainUI* ui);
  // The outcome text of the reply, once transmStatus is known.
  std::string outcomeText() const;
  std::string statusText() const;
  std::string debugDescription() const;
  std::string description() const { return debugDescription(); }
  bool accepted() const { return transmStatus_ == 0; }

  const std::optional<std::string>& confirmationNumber() const { return confirmationNumber_; }
  void setConfirmationNumber(std::optional<std::string> v) { confirmationNumber_ = std::move(v); }
  const std::optional<std::string>& timeStamp() const { return timeStamp_; }
  void setTimeStamp(std::optional<std::string> v) { timeStamp_ = std::move(v); }
  const std::optional<std::string>& businessNumber() const { return businessNumber_; }
  void setBusinessNumber(std::optional<std::string> v) { businessNumber_ = std::move(v); }
  const std::optional<std::string>& efilerID() const { return efilerID_; }
  void setEfilerID(std::optional<std::string> v) { efilerID_ = std::move(v); }
  const std::vector<EMessage>& errorMsgList() const { return errorMsgList_; }
  std::vector<EMessage>& errorMsgList() { return errorMsgList_; }
  bool soapFault() const { return soapFault_; }
  void setSoapFault(bool b) { soapFault_ = b; }
  int transmStatus() const { return transmStatus_; }
  // Sets transmStatus from the confirmation number (5 characters or more: accepted).
  void decideStatus();

private:
  void updateInfoPageCell(const std::string& cell, const std::string& value);
  void updateHeaderValues();

  std::optional<std::string> confirmationNumber_;
  std::optional<std::string> timeStamp_;
  std::optional<std::string> businessNumber_;
  std::optional<std::string> efilerID_;
  std::vector<EMessage> errorMsgList_;
  bool soapFault_ = false;
  int transmStatus_ = -1;
  FiledReturn* currDoc_ = nullptr;
};

class T2CIFResponseParser {
public:
  // The reply bytes as received, or none. Messages fill their
  // placeholders from `placeholders` (may be none).
  explicit T2CIFResponseParser(std::optional<std::string> respString, SystemValues* placeholders = nullptr)
      : respString_(std::move(respString)), placeholders_(placeholders) {}
  // Always a record; empty when the reply is missing, is not well-formed XML or holds a
  // document type declaration.
  T2CIFResponse parse();

  static bool equalsIgnoringCase(const std::string& a, const std::string& b);

private:
  std::optional<std::string> respString_;
  SystemValues* placeholders_;
};

// A simpler reply record that writes into the pages "EFILEInfo" or, for a Quebec return,
// "EFILEInfo_Quebec". It records nothing of a reply by itself.
class BaseResponse {
public:
  explicit BaseResponse(DocumentImpl* currDoc) : currDoc_(currDoc) {}
  std::string debugDescription() const { return std::string(); }
  // Province code "13": page "EFILEInfo_Quebec", cell "EFILEQC" + the name less its first
  // five characters; otherwise page "EFILEInfo" and the name as given.
  void updateInfoPageCell(const std::string& cell, const std::string& value);
  // The text, then each message's formatted text, each followed by two line feeds.
  static std::string messageText(const std::string& text, const std::vector<EMessage>& list);
  std::string statusText() const;
  bool soapFault() const { return soapFault_; }
  void setSoapFault(bool b) { soapFault_ = b; }
  int transmStatus() const { return transmStatus_; }
  void setTransmStatus(int s) { transmStatus_ = s; }

private:
  bool soapFault_ = false;
  DocumentImpl* currDoc_;
  int transmStatus_ = 0;
};

class WSResponseHandler {
public:
  // Parses the reply and records it into the transaction's return; the outcome is shown
  // through ui, or the service "MainUI" when ui is none.
  static void handleResponse(const TxRxTransaction& transaction, MainUI* ui = nullptr);
};

}  // namespace ld
