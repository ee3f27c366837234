/*
 * Shows the values a user has to copy into the CRA's web filing pages and opens those pages in the
 * browser. The constructor builds the fields, then refresh() fills them from the return, the
 * options and the file path. The page address comes from a setting that must pass a strict test,
 * otherwise the built-in host is used; a host other than the CRA's puts a red notice in the
 * dialog. Addresses are opened through one replaceable function, which the page button and the
 * folder button share.
 */
#include "app/dialogs/CIFDialogController.h"

#include <filesystem>
#include <iostream>

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/DialogTexts.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/views/ViewSupport.h"
#include "options/OptionsMgr.h"
#include "foundation/Log.h"

namespace ld {

namespace {

constexpr char kPage[] = "CIFDialog";
constexpr char kDefaultHost[] = "https://apps.cra-arc.gc.ca";
constexpr char kStartPath[] = "/ebci/tgif/t2if/connecting-e.jsp";

// One opener for the whole process. While it is empty, the callers below test it as false and use
// QDesktopServices.
std::function<bool(const QUrl&)>& urlOpener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

// Registers both languages before each lookup, so DialogTexts has something to fall back on when
// the installed provider lacks the id.
QString text(const char* id, const char* english, const char* french) {
  DialogTexts::addBuiltIn(kPage, id, english, french);
  return qs(DialogTexts::text(id, kPage));
}

QLineEdit* readOnly(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  return e;
}

}  // namespace

// The return is kept as a plain pointer that the dialog does not own, so it must stay alive while
// the values are read. Null is accepted: the values taken from the return are then empty.
CIFDialogController::CIFDialogController(DocumentImpl* doc, const std::string& filePath, QWidget* parent)
    : QDialog(parent), retDoc_(doc), filePath_(filePath) {
  setObjectName("CIFDialog");
  setWindowTitle(text("title", "Corporation Internet Filing", "Transmission par Internet des déclarations des sociétés"));
  auto* layout = new QVBoxLayout(this);
  explanation_ = new QLabel(this);
  explanation_->setWordWrap(true);
  explanation_->setText(text(
      "explanation",
      "The filing pages open in your web browser. Enter the values below where the pages ask for them and upload "
      "the .cor file shown. Your EFILE password is not shown here: type it on the filing page yourself.",
      "Les pages de transmission s'ouvrent dans votre navigateur. Entrez-y les valeurs ci-dessous et téléversez le "
      "fichier .cor indiqué. Votre mot de passe TED n'est pas affiché ici : tapez-le vous-même sur la page."));
  layout->addWidget(explanation_);
  auto* form = new QFormLayout;
  bn_ = readOnly(this, "clientBase");
  bnExt_ = readOnly(this, "clientExt");
  year_ = readOnly(this, "clientYyyy");
  month_ = readOnly(this, "clientMm");
  day_ = readOnly(this, "clientDd");
  // The only field the user can edit; the other values are for copying.
  wac_ = new QLineEdit(this);
  wac_->setObjectName("clientWac");
  efileNo_ = readOnly(this, "clientIdentNbr");
  filePathTxt_ = readOnly(this, "filePathTxt");
  auto* date = new QHBoxLayout;
  date->addWidget(year_);
  date->addWidget(month_);
  date->addWidget(day_);
  form->addRow(text("bn", "Business number:", "Numéro d'entreprise :"), bn_);
  form->addRow(text("bnExt", "Program account:", "Compte de programme :"), bnExt_);
  form->addRow(text("taxYearEnd", "Tax year end (year, month, day):", "Fin de l'année d'imposition (année, mois, jour) :"),
               date);
  form->addRow(text("webAccessCode", "Web access code:", "Code d'accès Web :"), wac_);
  form->addRow(text("efileNumber", "EFILE number:", "Numéro TED :"), efileNo_);
  form->addRow(text("corFile", ".cor file:", "Fichier .cor :"), filePathTxt_);
  layout->addLayout(form);
  // A filing page other than the CRA's (from the preferences) is shown before anything opens.
  customHost_ = new QLabel(this);
  customHost_->setObjectName("customFilingHost");
  customHost_->setWordWrap(true);
  customHost_->setStyleSheet("color: #b00000; font-weight: bold");
  layout->addWidget(customHost_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  open_ = buttons->addButton(text("openPage", "Open the Filing Page", "Ouvrir la page de transmission"),
                             QDialogButtonBox::ActionRole);
  open_->setObjectName("openFilingPage");
  folder_ = buttons->addButton(text("showFolder", "Show the File's Folder", "Afficher le dossier du fichier"),
                               QDialogButtonBox::ActionRole);
  folder_->setObjectName("showFolder");
  layout->addWidget(buttons);
  // Close has the reject role and ends the dialog through this signal. The two added buttons have
  // the action role, so clicking them leaves the dialog open.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(open_, &QPushButton::clicked, this, [this] { openFilingPage(); });
  connect(folder_, &QPushButton::clicked, this, [this] {
    const QString dir = qs(std::filesystem::path(filePath_).parent_path().string());
    const QUrl url = QUrl::fromLocalFile(dir);
    // The installed opener decides when there is one, otherwise the desktop does; a failure is
    // logged and the dialog stays as it is.
    if (urlOpener() ? !urlOpener()(url) : !QDesktopServices::openUrl(url)) logger("dialogs").warn("cannot show {}", ss(dir));
  });
  // textEdited fires for the user's typing but not for setText, so refresh() can write the field
  // without changing webAccessCode_ in return.
  connect(wac_, &QLineEdit::textEdited, this, [this](const QString& t) { webAccessCode_ = ss(t); });
  // Comes last because it writes to every field created above.
  refresh();
}

void CIFDialogController::refresh() {
  bn_->setText(qs(BN()));
  bnExt_->setText(qs(BNExt()));
  year_->setText(qs(taxYrEndYear()));
  month_->setText(qs(taxYrEndMonth()));
  day_->setText(qs(taxYrEndDay()));
  wac_->setText(qs(webAccessCode_));
  efileNo_->setText(qs(transmitterEfileNo()));
  filePathTxt_->setText(qs(filePath_));
  const QString notice = customHostNotice(filingPageUrl());
  customHost_->setText(notice);
  customHost_->setVisible(!notice.isEmpty());
}

QString CIFDialogController::customHostNotice(const QUrl& page) {
  // QUrl lowercases host names when it parses them, so a setting written in capitals still
  // matches.
  if (page.host() == QUrl(kDefaultHost).host()) return QString();
  const QString where = page.scheme() + "://" + page.host();
  // The marker %1 is filled in after the lookup, so a text supplied by the provider must contain
  // it too, or the notice will not name the host.
  return text("customHost",
              "The filing page set in the preferences is not the CRA's: %1. Check that you trust it before you "
              "type anything there.",
              "La page de transmission indiquée dans les préférences n'est pas celle de l'ARC : %1. Vérifiez que vous "
              "vous y fiez avant d'y taper quoi que ce soit.")
      .arg(where);
}

std::string CIFDialogController::BN() const { return retDoc_ ? retDoc_->systemText("BN") : std::string(); }

std::string CIFDialogController::BNExt() const {
  if (!retDoc_) return {};
  auto v = retDoc_->cellValueInCopy("T2_1", 0, "RCTSub");
  // A cell that is missing or nil gives an empty field; the pointer is tested before it is used.
  return v && !v->isNil() ? v->stringValue() : std::string();
}

std::string CIFDialogController::taxYrEnd() const { return retDoc_ ? retDoc_->systemText("fFYEnd") : std::string(); }

std::string CIFDialogController::taxYrEndYear() const {
  const std::string t = taxYrEnd();
  // The parts are cut by position: "2023 06 30" gives "2023". Five characters are required, so the
  // year must be followed by something; "2023" alone gives an empty text.
  return t.size() >= 5 ? t.substr(0, 4) : std::string();
}

std::string CIFDialogController::taxYrEndMonth() const {
  const std::string t = taxYrEnd();
  // "2023 06 30" gives "06" from positions 5 and 6. Eight characters are required, so "2023 06",
  // with seven, gives an empty text.
  return t.size() >= 8 ? t.substr(5, 2) : std::string();
}

std::string CIFDialogController::taxYrEndDay() const {
  const std::string t = taxYrEnd();
  // The length must be exactly ten: "2023 06 30" gives "30" from position 8. With any other length
  // the day stays empty, even where the year and month can be cut.
  return t.size() == 10 ? t.substr(8, 2) : std::string();
}

std::string CIFDialogController::transmitterEfileNo() const { return OptionsMgr::preparerEfileNumber(); }

QUrl CIFDialogController::filingPageUrl() { return filingPageUrlFor(OptionsMgr::appConstantValue("CIFFilingHost")); }

QUrl CIFDialogController::filingPageUrlFor(const std::string& hostSetting) {
  QUrl host(qs(hostSetting));
  // Only a plain https address serves: no user, no query, no path of its own.
  const bool plain = host.isValid() && host.scheme() == "https" && !host.host().isEmpty() && host.userInfo().isEmpty() &&
                     !host.hasQuery() && !host.hasFragment() && (host.path().isEmpty() || host.path() == "/");
  // A setting that fails any part of the test is dropped as a whole, not repaired. An empty
  // setting fails too, as does one with the scheme "http" or a path such as "/files".
  if (!plain) host = QUrl(kDefaultHost);
  // Set after the choice of host, so the configured host and the default one both lead to the same
  // start page. A lone "/" from the setting is overwritten here.
  host.setPath(kStartPath);
  return host;
}

bool CIFDialogController::openFilingPage() {
  const QUrl url = filingPageUrl();
  // With the desktop's own opener, true means that the request was handed over, not that the page
  // has loaded.
  const bool opened = urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
  if (!opened) logger("dialogs").warn("cannot open {} in the browser", ss(url.toString()));
  return opened;
}

// An empty function brings the desktop back. The replacement also receives the local folder
// address from the folder button, not just web pages.
void CIFDialogController::setUrlOpener(std::function<bool(const QUrl&)> opener) { urlOpener() = std::move(opener); }

}  // namespace ld
