/*
 * Reads per-language string tables and shows alerts whose texts come from them. A lookup goes
 * through the current language to a cached table, which is loaded on first use, and ends with the
 * id itself when there is no entry. The alert functions turn their arguments into a finished text
 * and a kind, then meet in run(), which asks either the installed answerer or a modal QMessageBox
 * and returns a code.
 */
#include "app/dialogs/Localization.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include <QMessageBox>
#include <QPushButton>

#include "foundation/Paths.h"
#include "options/OptionsMgr.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// The carriage return is included because getline leaves it on lines with Windows endings.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return std::string();
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Two sequences are replaced; a backslash before another character, or at the end, stays as
// written. An escaped backslash is consumed as a pair, so two backslashes followed by n give one
// backslash and the letter n, not a line break.
std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char n = s[i + 1];
      if (n == 'n') { out += '\n'; ++i; continue; }
      if (n == '\\') { out += '\\'; ++i; continue; }
    }
    out += s[i];
  }
  return out;
}

// The word becomes part of the resource name, as in "strings_French", so it must agree with the
// file names.
std::string currentLanguage() { return OptionsMgr::isEnglish() ? "English" : "French"; }

std::map<std::string, std::unique_ptr<StringTable>>& tables() {
  static std::map<std::string, std::unique_ptr<StringTable>> t;
  return t;
}

}  // namespace

StringTable StringTable::parse(const std::string& text) {
  StringTable t;
  std::istringstream in(text);
  std::string line, page;
  while (std::getline(in, line)) {
    const std::string l = trim(line);
    if (l.empty() || l[0] == '#') continue;
    // The two brackets differ, so a match has at least two characters and the length below cannot
    // wrap. "[]" gives an empty page name, and entries are then skipped until a named page begins.
    if (l.front() == '[' && l.back() == ']') {
      page = trim(l.substr(1, l.size() - 2));
      continue;
    }
    // The first equals sign splits the line: "a = b = c" gives the id "a" and the text "b = c".
    const auto eq = l.find('=');
    if (eq == std::string::npos || page.empty()) continue;
    const std::string id = trim(l.substr(0, eq));
    if (id.empty()) continue;
    // When an id occurs twice on a page, the later text wins.
    t.texts_[{page, id}] = unescape(trim(l.substr(eq + 1)));
  }
  return t;
}

StringTable StringTable::load(const std::string& language) {
  auto path = pathForResource("strings_" + language, "txt");
  if (!path) {
    logger("shell").warn("no string table for {} in {}", language, resourceFolder().string());
    // table() caches this empty result like a loaded one, so the file is not looked for again
    // until reload(), and ids are shown meanwhile.
    return StringTable();
  }
  std::ifstream in(*path);
  std::stringstream s;
  s << in.rdbuf();
  return parse(s.str());
}

std::optional<std::string> StringTable::find(const std::string& page, const std::string& id) const {
  auto it = texts_.find({page, id});
  if (it == texts_.end()) return std::nullopt;
  return it->second;
}

const StringTable& TaxLocalization::table(const std::string& language) {
  // A new language gets a null slot here, which the next line fills from the file.
  auto& t = tables()[language];
  if (!t) t = std::make_unique<StringTable>(StringTable::load(language));
  return *t;
}

// Destroys the tables, so a reference obtained earlier from table() must not be used after this
// call.
void TaxLocalization::reload() { tables().clear(); }

QString TaxLocalization::textForId(const std::string& id, const std::string& page) {
  auto text = table(currentLanguage()).find(page, id);
  return QString::fromStdString(text ? *text : id);
}

// ---- alerts ----------------------------------------------------------------------------

TaxMessageBox::Answerer TaxMessageBox::answerer_;
int TaxMessageBox::lastCode_ = 0;
QWidget* TaxMessageBox::parent_ = nullptr;

// A plain text passed instead of an id finds no entry and comes back unchanged; this lets
// showMessage and showError take either.
QString TaxMessageBox::textForMessageID(const std::string& id) { return TaxLocalization::textForId(id, "TaxMessages"); }

void TaxMessageBox::setAnswerer(Answerer a) { answerer_ = std::move(a); }

int TaxMessageBox::showMessage(const std::string& idOrText) { return run(Kind::Message, textForMessageID(idOrText)); }
int TaxMessageBox::showError(const std::string& idOrText) { return run(Kind::Error, textForMessageID(idOrText)); }
QString TaxMessageBox::withDetail(const std::string& id, const std::string& detail) {
  QString text = textForMessageID(id);
  // The size is passed along, so a zero byte inside the detail does not cut it short.
  if (!detail.empty()) text += "\n" + QString::fromUtf8(detail.data(), static_cast<qsizetype>(detail.size()));
  return text;
}
int TaxMessageBox::showErrorWithDetail(const std::string& id, const std::string& detail) {
  return run(Kind::Error, withDetail(id, detail));
}
int TaxMessageBox::showMessageWithDetail(const std::string& id, const std::string& detail) {
  return run(Kind::Message, withDetail(id, detail));
}
int TaxMessageBox::showErrorText(const QString& text) { return run(Kind::Error, text); }
int TaxMessageBox::showMessageWithCancel(const std::string& idOrText, bool showCancel) {
  return run(showCancel ? Kind::OkCancel : Kind::Message, textForMessageID(idOrText));
}
int TaxMessageBox::askSave(const QString& text) { return run(Kind::SaveQuestion, text); }
int TaxMessageBox::askYesNo(const QString& text, const QString& informative) {
  return run(Kind::YesNo, informative.isEmpty() ? text : text + "\n" + informative);
}

int TaxMessageBox::run(Kind kind, const QString& text) {
  int code = OK;
  // The answerer's code is returned as it is, without a check that it fits the kind of alert.
  if (answerer_) {
    code = answerer_(Alert{kind, text});
  } else {
    QMessageBox box(kind == Kind::Message ? QMessageBox::Information : QMessageBox::Warning, "Corvane", text,
                    QMessageBox::NoButton, parent_);
    box.setTextFormat(Qt::PlainText);  // texts from outside never format or mark up anything
    const char* okId = kind == Kind::SaveQuestion ? "Save" : kind == Kind::YesNo ? "YES" : "OK";
    QPushButton* ok = box.addButton(textForMessageID(okId), QMessageBox::AcceptRole);
    QPushButton* dontSave = nullptr;
    QPushButton* cancel = nullptr;
    if (kind == Kind::SaveQuestion) dontSave = box.addButton(textForMessageID("DontSave"), QMessageBox::DestructiveRole);
    if (kind == Kind::OkCancel || kind == Kind::SaveQuestion)
      cancel = box.addButton(textForMessageID("Cancel"), QMessageBox::RejectRole);
    // No is kept in the same variable as Cancel, so it also serves as the escape button and yields
    // the Cancel code below.
    if (kind == Kind::YesNo) cancel = box.addButton(textForMessageID("NO"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    // Escape then means Cancel or No. Message and Error have a single button, which Qt uses for
    // Escape by itself.
    if (cancel) box.setEscapeButton(cancel);
    box.exec();
    // dontSave is null for other kinds, and clickedButton() may be null as well; the second test
    // keeps two nulls from counting as DontSave. A box closed without a button gives Cancel when
    // it has such a button, otherwise OK.
    if (box.clickedButton() == dontSave && dontSave) code = DontSave;
    else if (cancel && (box.clickedButton() == cancel || !box.clickedButton())) code = Cancel;
    else code = OK;
    (void)ok;
  }
  lastCode_ = code;
  return code;
}

}  // namespace ld
