#pragma once
// Filing a return through the tax authority's own web pages. The pages open in the desktop's
// web browser; this window shows what they ask for (business number, its extension, the tax
// year end, the web access code, the preparer's EFILE number) and where the ".cor" file to
// upload lies. The EFILE password is never shown, put into an address or handed to a page.
#include <functional>
#include <string>

#include <QDialog>
#include <QUrl>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ld {

class DocumentImpl;

class CIFDialogController : public QDialog {
  Q_OBJECT
public:
  CIFDialogController(DocumentImpl* doc, const std::string& filePath, QWidget* parent = nullptr);

  const std::string& filePath() const { return filePath_; }
  const std::string& webAccessCode() const { return webAccessCode_; }

  // What the filing pages ask for, read from the return on each use.
  std::string BN() const;
  std::string BNExt() const;
  std::string taxYrEnd() const;  // "yyyy mm dd"
  std::string taxYrEndYear() const;
  std::string taxYrEndMonth() const;
  std::string taxYrEndDay() const;
  std::string transmitterEfileNo() const;

  // The start page of the corporation internet filing site; the host is the setting
  // "CIFFilingHost" when it is a plain https address, else the tax authority's own.
  static QUrl filingPageUrl();
  static QUrl filingPageUrlFor(const std::string& hostSetting);
  // The warning the dialog shows when the filing page is not the CRA's; empty when it is.
  static QString customHostNotice(const QUrl& page);
  // Opens the filing page in the browser; false when the desktop could not.
  bool openFilingPage();
  // Replaces the desktop's browser (tests).
  static void setUrlOpener(std::function<bool(const QUrl&)> opener);

private:
  void refresh();

  DocumentImpl* retDoc_ = nullptr;
  std::string filePath_;
  std::string webAccessCode_;
  QLabel* explanation_ = nullptr;
  QLineEdit* bn_ = nullptr;
  QLineEdit* bnExt_ = nullptr;
  QLineEdit* year_ = nullptr;
  QLineEdit* month_ = nullptr;
  QLineEdit* day_ = nullptr;
  QLineEdit* wac_ = nullptr;
  QLineEdit* efileNo_ = nullptr;
  QLineEdit* filePathTxt_ = nullptr;
  QLabel* customHost_ = nullptr;
  QPushButton* open_ = nullptr;
  QPushButton* folder_ = nullptr;
};

}  // namespace ld
