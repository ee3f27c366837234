// The monkey: the main window offscreen, driven by random but plausible user actions drawn
// from a seed. Every action is printed as one line that `--replay` reads back, so a failing
// run can be cut down to the few lines that still fail. Every message box is answered, the
// save and open panels name files of a throwaway folder, and a periodic save, close and
// reopen checks that the values typed survive.
//   monkey --seed 7 --steps 2000 [--log run.txt] [--check-every 40]
//   monkey --replay run.txt
// A run stops at its first failure unless --keep-going is given.
// Exit status: 0 clean, 1 a value was lost or a check failed, 3 an action hung.
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "app/dialogs/T2IDController.h"
#include "app/dialogs/Localization.h"
#include "app/shell/MainController.h"
#include "app/shell/ReturnView.h"
#ifdef LD_MONKEY_PRINTING
#include "app/printing/PrintFormats.h"
#include "app/printing/ReturnPrinter.h"
#include "app/printing/TaxReturnViewForPrinting.h"
#endif
#include "engine/documents/FormCatalogue.h"
#include "engine/elements/FormDocElement.h"
#include "engine/elements/ViewSpec.h"
#include "engine/views/ControlViews.h"
#include "engine/views/PageView.h"
#include "engine/views/TaxCombo.h"
#include "forms/year/TaxYear.h"
#include "foundation/Environment.h"
#include "options/OptionsMgr.h"

namespace fs = std::filesystem;
using namespace ld;

namespace {

using Words = std::vector<std::string>;

// ---- the action lines ----------------------------------------------------------------------

// A text as one word: bytes outside printable ASCII, '%' and space as %XX; "%" alone is empty.
std::string encode(const std::string& s) {
  // A lone "%" can stand for the empty text because a real '%' is written "%25". Without it an
  // empty argument would vanish when the line is split, and the later words would move up one
  // place.
  if (s.empty()) return "%";
  std::string out;
  for (unsigned char c : s) {
    // Works on bytes, not characters: "a b" becomes "a%20b" and a UTF-8 "é" becomes "%C3%A9".
    // Bytes that are not valid UTF-8 pass through the log unharmed too. The buffer holds '%', two
    // digits and the end mark.
    if (c <= 0x20 || c >= 0x7f || c == '%') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string decode(const std::string& s) {
  if (s == "%") return {};
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Both digits are tested before stoi, which would otherwise throw. A '%' without two hex
    // digits after it, as in a line written by hand, is kept as it is.
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string join(const Words& w) {
  std::string out;
  for (const auto& x : w) out += (out.empty() ? "" : " ") + x;
  return out;
}

// Splits at runs of white space, so it undoes join as long as no word is empty or holds a space;
// encode sees to that for free text.
Words split(const std::string& line) {
  Words w;
  std::istringstream in(line);
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

// Types a text as key presses: printable ASCII as keys, anything else as the text of a key
// event (what an input method sends), so accents and control characters arrive as typed.
void typeInto(QWidget* w, const QString& text) {
  for (const QChar ch : text) {
    const ushort u = ch.unicode();
    if (u >= 0x20 && u < 0x7f) {
      QTest::keyClick(w, static_cast<char>(u));
    } else {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(w, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(w, &release);
    }
  }
}

// ---- the world -----------------------------------------------------------------------------

struct CellKey {
  std::string form, page;
  int instance;
  std::string cell;
  bool operator<(const CellKey& o) const {
    // Ordered by all four fields, so the same cell in two copies of a page makes two separate
    // keys.
    return std::tie(form, page, instance, cell) < std::tie(o.form, o.page, o.instance, o.cell);
  }
};

// State shared by the driver loop, the message box answerer and the panels. An action sets the
// answers and the path first and then triggers the window, which asks for them while the action is
// still running. draw picks a line from the state, run carries it out, and check compares a return
// before and after reopening.
struct Monkey {
  MainController* window = nullptr;
  std::string work;  // the folder of saved returns and PDF files
  // Put back to OK by the main loop before every step, so a "cancel" lasts for one action.
  int answer = TaxMessageBox::OK;        // what every question of the running action gets
  // Not reset between steps: it keeps the last choice made by close, quit or check.
  int saveAnswer = TaxMessageBox::DontSave;  // what "save changes?" gets
  std::optional<std::string> panelPath;  // what the save and open panels answer
  std::vector<std::string> savedFiles;   // names saved so far (without folder)
  // The bool carries nothing; the inner maps serve as sets of keys. A document gets a new id when
  // it is reopened, so check copies its entries over to the new one.
  std::map<std::string, std::map<CellKey, bool>> touched;  // per document id: cells acted on
  std::map<std::string, std::map<std::string, bool>> touchedId;  // per document id: identification fields
  std::vector<std::string> alerts;
  int failures = 0;
  bool keepGoing = false;

  ReturnView* view() const { return window->currentTaxReturnView(); }

  // Counts and prints but does not stop the action; the main loop looks at failures before the
  // next step. std::endl flushes, so the line is out even if the program crashes soon after.
  void fail(const std::string& what) {
    ++failures;
    std::cout << "FAIL " << what << std::endl;
  }

  // No value reads as "<nil>", which keeps it apart from a stored empty text; check later treats
  // the two as equal.
  static std::string value(ReturnView& v, const std::string& page, int inst, const std::string& cell) {
    auto val = v.document().cellValueInCopy(page, inst, cell);
    return val && !val->isNil() ? val->stringValue() : std::string("<nil>");
  }

  // Brings the page on screen as a user would: form tab, then copy, then page. It therefore
  // changes the window even when a later step of the caller gives up. Null means the form, tab or
  // copy is not there now.
  PageView* pageOf(ReturnView& v, const std::string& form, const std::string& page, int inst) {
    if (!v.selectFormInTabs(form)) return nullptr;
    FormTab* tab = v.formTab(form);
    if (!tab) return nullptr;
    FormDocElement* f = v.document().findForm(form);
    if (!f || inst >= f->instanceCount()) return nullptr;
    if (tab->currentInstance() != inst) tab->showInstance(inst);
    tab->showPage(page);
    return tab->pageView(page);
  }

  void closePopups() {
    // Closing a submenu can uncover its parent, so this goes on until no popup is left. The limit
    // of 20 ends the loop when a popup refuses to close.
    for (int i = 0; i < 20; ++i)
      if (QWidget* w = QApplication::activePopupWidget()) w->close();
      else break;
    if (TaxComboWindowController::exists() && TaxComboWindowController::shared().isShown())
      TaxComboWindowController::shared().hide();
  }

  // Set by main, which also calls it for the first window. It must be set before a "quit" line is
  // run.
  std::function<void()> restart;  // a new main window in place of the closed one

  // ---- running one action line; false when it could not apply (the state differs)
  bool run(const Words& w);

  // ---- drawing one action line from the state
  Words draw(std::mt19937& rng);

  // The save, close and reopen check of the current return.
  void check(const std::string& name);
};

std::string fileIn(const Monkey& m, const std::string& name) { return m.work + "/" + name + ".t213"; }

// Dispatches on the first word. False means that the line does not fit the present state; the main
// loop ignores it and goes on, which lets a replay be cut down line by line even when later lines
// lose the form or return they were drawn for.
bool Monkey::run(const Words& w) {
  if (w.empty()) return true;
  const std::string& c = w[0];
  ReturnView* v = view();
  // Missing words read as empty text or 0, so a shortened line cannot index past its end.
  auto arg = [&](size_t i) { return i < w.size() ? w[i] : std::string(); };
  auto num = [&](size_t i) { return i < w.size() ? std::atoi(w[i].c_str()) : 0; };
  // A menu action that is missing or disabled is one the user could not choose either, so it
  // counts as not applicable.
  auto act = [&](const char* name) {
    QAction* a = window->action(name);
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
  };
  if (c == "new") return act("newReturn");
  if (c == "open") {
    // The path must be in place before the action is triggered, since the panel is asked during
    // the trigger.
    panelPath = fileIn(*this, arg(1));
    window->setOpenPanel([this](const std::string&, bool) { return panelPath; });
    return act("openReturn");
  }
  if (c == "save" || c == "saveas") {
    panelPath = fileIn(*this, arg(1));
    const bool done = act(c == "save" ? "saveReturn" : "saveReturnAs");
    // A name is listed once, and only when its file is really there, so that open and rollforward
    // are drawn for files that exist.
    if (done && std::find(savedFiles.begin(), savedFiles.end(), arg(1)) == savedFiles.end() && fs::exists(*panelPath))
      savedFiles.push_back(arg(1));
    return done;
  }
  if (c == "close") {
    const std::string how = arg(1);
    // OK stands for saving here. A missing or unknown word means closing without saving.
    saveAnswer = how == "save" ? int(TaxMessageBox::OK) : how == "cancel" ? int(TaxMessageBox::Cancel)
                                                                           : int(TaxMessageBox::DontSave);
    panelPath = fileIn(*this, arg(2).empty() ? "closed" : arg(2));
    return act("closeReturn");
  }
  if (c == "select") {
    const auto& views = window->taxReturnsViewControllers();
    if (views.empty()) return false;
    // Taken modulo the number of open returns, so the line stays usable when fewer are open:
    // "select 3" with two returns picks index 1.
    window->selectReturn(views[static_cast<size_t>(num(1)) % views.size()]->documentID());
    return true;
  }
  if (c == "zoomin") return act("zoomIn");
  if (c == "zoomout") return act("zoomOut");
  if (c == "actualsize") return act("actualSize");
  if (c == "lang") return act("toggleLanguage");
  if (c == "diagpane") return act("showDiagnostics");
  if (c == "overrides") return act("removeAllOverrides");
  if (c == "about") return act("about");
  if (c == "printform") {
    window->setFileOpener([](const std::string&) {});
    return act("printForm");
  }
  if (c == "quit") {
    // Quit and start the program's window again.
    saveAnswer = arg(1) == "cancel" ? int(TaxMessageBox::Cancel) : int(TaxMessageBox::DontSave);
    // A cancelled quit leaves the window as it was. After restart the old window is destroyed and
    // v with it, so the action must end here.
    if (!window->close()) return false;
    restart();
    return true;
  }
  if (c == "rollforward") {
    panelPath = fileIn(*this, arg(1));
    window->setOpenPanel([this](const std::string&, bool) { return panelPath; });
    return act("rollForward");
  }
  if (c == "cor") return v && window->createCorFile().has_value();
  if (c == "gifi") {
    // A GIFI file of the given text, imported through the menu.
    const std::string path = work + "/import.gifi";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the import reads it.
    std::ofstream(path, std::ios::binary) << decode(arg(1));
    // The path is captured by value because the panel function stays set after this action has
    // returned.
    window->setGifiPanel([path](const std::string&) { return std::optional<std::string>(path); });
    return act("importGIFI");
  }
#ifdef LD_MONKEY_PRINTING
  if (c == "printall") {
    // Every loaded form, all pages and copies, to one PDF file.
    if (!v) return false;
    // An earlier "type ... open" may have left an edit in progress; it is committed first so that
    // the print includes it.
    v->commitEditing();
    std::vector<std::string> forms;
    for (const auto& [name, _] : v->document().loadedForms()) forms.push_back(name);
    ReturnPrinter::setFileOpener([](const std::string&) {});
    auto printing = ReturnPrinter::viewForForms(v->document(), forms, nullptr, FormatterCollection::printSequence());
    if (!printing) return false;
    const auto job = ReturnPrinter::printReturn(*printing, true, "monkey_all");
    if (job.outcome == ReturnPrinter::Outcome::Failed) std::cout << "NOTE printing the whole return failed" << std::endl;
    else std::cout << "  printed " << (job.path.empty() ? "nothing" : job.path) << std::endl;
    return true;
  }
#endif
  if (c == "check") {
    if (!v) return false;
    check(arg(1));
    return true;
  }
  // Every action below works on the current return.
  if (!v) return false;
  if (c == "tab") return v->selectFormInTabs(arg(1));
  if (c == "page") return pageOf(*v, arg(1), arg(2), num(3)) != nullptr;
  if (c == "addform") return v->addForm(arg(1));
  if (c == "removeform") {
    // The answer to the confirmation has to be set before the action that raises the question.
    answer = arg(2) == "cancel" ? int(TaxMessageBox::Cancel) : int(TaxMessageBox::OK);
    if (!v->selectFormInTabs(arg(1))) return false;
    return act("removeForm");
  }
  if (c == "addcopy" || c == "removecopy") {
    answer = arg(2) == "cancel" ? int(TaxMessageBox::Cancel) : int(TaxMessageBox::OK);
    if (!v->selectFormInTabs(arg(1))) return false;
    FormTab* tab = v->formTab(arg(1));
    auto* b = tab ? tab->findChild<QPushButton*>(c == "addcopy" ? "addCopy" : "removeCopy") : nullptr;
    // click() also works on a hidden button, so visibility is tested here: a user could not press
    // it.
    if (!b || !b->isEnabled() || !b->isVisible()) return false;
    b->click();
    return true;
  }
  if (c == "province") {
    answer = arg(2) == "cancel" ? int(TaxMessageBox::Cancel) : int(TaxMessageBox::OK);
    v->setProvinceOfReturn(num(1));
    return true;
  }
  if (c == "diag") {
    v->refreshDiagnostics();
    QTreeWidget* pane = v->diagnosticsPane();
    if (!pane || pane->topLevelItemCount() == 0) return false;
    // Activates the entry as a double click would. The list was refreshed just above, and the
    // modulo keeps the number valid: 12 with 5 entries takes entry 2.
    Q_EMIT pane->itemActivated(pane->topLevelItem(num(1) % pane->topLevelItemCount()), 0);
    return true;
  }
  if (c == "id") {
    T2IDController* tab = v->identificationTab();
    QLineEdit* f = tab ? tab->field(arg(1)) : nullptr;
    if (!f || !f->isEnabled()) return false;
    f->setFocus();
    f->selectAll();
    const QString text = QString::fromUtf8(decode(arg(2)));
    // Short texts go in key by key, as a user types them. Texts of 40 characters and more, up to
    // the 3000 of the longest edge text, are inserted in one go.
    if (text.size() < 40) typeInto(f, text); else f->insert(text);
    // insert and synthetic keys do not end the editing by themselves, so the signal that normally
    // follows Return or loss of focus is sent by hand.
    Q_EMIT f->editingFinished();
    touchedId[v->documentID()][arg(1)] = true;
    return true;
  }
  // Cell actions: <action> FORM PAGE INSTANCE CELL ...
  if (c == "type" || c == "click" || c == "combo") {
    PageView* p = pageOf(*v, arg(1), arg(2), num(3));
    ControlView* control = p ? p->controlFor(arg(4)) : nullptr;
    if (!control || !control->isEnabled()) return false;
    // Noted before the action is tried. A refused edit does no harm, as check compares what the
    // cell holds before and after, not what was typed.
    touched[v->documentID()][CellKey{arg(1), arg(2), num(3), arg(4)}] = true;
    if (c == "type") {
      if (!p->beginEditing(arg(4))) return false;
      const QString text = QString::fromUtf8(decode(arg(5)));
      if (QPlainTextEdit* multi = p->multiLineEditor(); multi && p->activeEditor() == multi) {
        // The selected text is replaced by what is typed, so the old value does not mix with the
        // new one.
        multi->selectAll();
        if (text.size() < 40) typeInto(multi, text); else multi->insertPlainText(text);
      } else if (QLineEdit* e = p->editor()) {
        e->selectAll();
        if (text.size() < 40) typeInto(e, text); else e->insert(text);
      }
      // The field is left by Tab, by the commit of a click elsewhere, or not at all ("open":
      // the next action finds the edit in progress).
      if (arg(6) == "tab" && p->activeEditor()) QTest::keyClick(p->activeEditor(), Qt::Key_Tab);
      else if (arg(6) != "open") p->commitEditing();
      // An edit left open has not reached the document yet, so there is no stored value to
      // compare.
      if (arg(6) != "open") {
        // A plain whole number typed into a cell that stored nothing is worth a look.
        const std::string typed = decode(arg(5));
        // Plain means one to nine digits without a leading zero: "1000" counts, while "0", "-1"
        // and "1,000" do not.
        const bool plain = !typed.empty() && typed.size() < 10 &&
                           typed.find_first_not_of("0123456789") == std::string::npos && typed[0] != '0';
        const std::string got = value(*v, arg(2), num(3), arg(4));
        if (plain && (got.empty() || got == "<nil>" || got == "0"))
          std::cout << "NOTE typed " << typed << " into " << arg(2) << "[" << arg(3) << "]." << arg(4) << ", it holds '"
                    << encode(got) << "'" << std::endl;
      }
      return true;
    }
    if (c == "click") {
      control->activate();
      return true;
    }
    const int k = num(5);
    if (auto* tc = dynamic_cast<TaxComboView*>(control)) {
      tc->activate();
      auto& popup = TaxComboWindowController::shared();
      if (!popup.isShown()) return false;
      // Moves down 0 to 24 entries and takes the one reached: 30 gives 5 presses.
      for (int i = 0; i < k % 25; ++i) QTest::keyClick(popup.searchField(), Qt::Key_Down);
      QTest::keyClick(popup.searchField(), Qt::Key_Return);
      closePopups();
      return true;
    }
    if (auto* cv = dynamic_cast<ComboView*>(control)) {
      QMenu* menu = p->showComboMenu(cv);
      if (!menu) return false;
      std::vector<QAction*> leaves;
      // Gathers the entries of the menu and its submenus in one flat list, so a single number can
      // choose among them all: 37 with 5 entries triggers entry 2. It is a std::function because
      // it calls itself.
      std::function<void(QMenu*)> collect = [&](QMenu* m) {
        for (QAction* a : m->actions())
          if (a->menu()) collect(a->menu());
          else if (!a->isSeparator()) leaves.push_back(a);
      };
      collect(menu);
      if (!leaves.empty()) leaves[static_cast<size_t>(k) % leaves.size()]->trigger();
      closePopups();
      return true;
    }
    return false;
  }
  // "printall" also ends up here, with a return open, in a build without LD_MONKEY_PRINTING.
  std::cout << "unknown action: " << join(w) << std::endl;
  return false;
}

// Saves the current return under the name, closes it, opens the file and compares three things:
// the cells acted on, the identification fields acted on and the number of copies of each form. It
// needs an open return, which run has tested. When the name or business number clashes with
// another open return it ends without a verdict.
void Monkey::check(const std::string& name) {
  ReturnView* v = view();
  v->commitEditing();
  const std::string path = fileIn(*this, name);
  if (window->isFileOfAnotherReturn(path)) return;
  // A file whose business number is that of another open return opens as that return.
  const std::string bn = v->document().systemText("BN");
  for (ReturnView* other : window->taxReturnsViewControllers())
    if (other != v && !bn.empty() && other->document().systemText("BN") == bn) return;
  panelPath = path;
  // Called directly instead of through the menu, because the outcome is needed.
  const SaveResult r = window->saveDocumentAs();
  if (r.outcome != SaveOutcome::Saved) {
    fail("check " + name + ": save as did not save");
    return;
  }
  if (std::find(savedFiles.begin(), savedFiles.end(), name) == savedFiles.end()) savedFiles.push_back(name);
  const std::string id = v->documentID();
  std::map<CellKey, std::string> before;
  // Only copies that still exist are read; a cell whose copy was removed after it was touched has
  // nothing to compare.
  for (const auto& [k, _] : touched[id]) {
    FormDocElement* f = v->document().findForm(k.form);
    if (f && k.instance < f->instanceCount()) before[k] = value(*v, k.page, k.instance, k.cell);
  }
  // What the identification fields show, then what the return holds (the fields read again).
  std::map<std::string, QString> idBefore;
  for (const auto& [prop, _] : touchedId[id])
    if (QLineEdit* f = v->identificationTab()->field(prop)) idBefore[prop] = f->text();
  // The shown texts were taken first, because refresh overwrites the fields with what the return
  // holds.
  v->identificationTab()->refresh();
  for (auto& [prop, shown] : idBefore) {
    const QString held = v->identificationTab()->field(prop)->text();
    // "  spaced  " is held as "spaced", which is no loss; the held text becomes what is expected
    // after reopening.
    if (held == shown.trimmed()) {  // the fields store their text trimmed
      shown = held;
      continue;
    }
    const std::string what = "identification " + prop + " shows '" + encode(shown.toStdString()) +
                             "' but the return holds '" + encode(held.toStdString()) + "'";
    // A date that is not one is refused (the identification checks say so).
    if (prop == "fromFiscal" || prop == "fromTo") std::cout << "NOTE " << what << std::endl;
    else fail("check " + name + ": " + what);
    // From here on the held text is expected, so a mismatch reported now is not reported a second
    // time after reopening.
    shown = held;
  }
  std::map<std::string, int> copies;
  // Forms whose pages are still to come have no copies and are not saved.
  for (const auto& [form, f] : v->document().loadedForms())
    if (f->instanceCount() > 0) copies[form] = f->instanceCount();

  // Emptied so that whatever is found after closing was asked by the close itself.
  alerts.clear();
  // Should the question come up all the same, the file is not written again, so the comparison
  // still tests the save made above.
  saveAnswer = TaxMessageBox::DontSave;
  // Once this succeeds, v belongs to a closed return; the rest works from the copied texts and
  // counts and from the view of the reopened one.
  if (!window->closeTaxDocument()) {
    fail("check " + name + ": the saved return would not close");
    return;
  }
  if (!alerts.empty()) fail("check " + name + ": closing a just-saved return asked: " + alerts.front());
  if (!window->openFile(path, false)) {
    fail("check " + name + ": the saved file did not open");
    return;
  }
  ReturnView* again = view();
  const std::string newId = again->documentID();
  std::map<std::string, int> copiesAfter;
  for (const auto& [form, f] : again->document().loadedForms())
    if (f->instanceCount() > 0) copiesAfter[form] = f->instanceCount();
  if (copies != copiesAfter) {
    std::string diff;
    // Forms from before are listed as " S1:2->1" or " S1:2->gone", and those that appeared as "
    // S1:new(1)".
    for (const auto& [form, n] : copies)
      if (!copiesAfter.count(form) || copiesAfter[form] != n)
        diff += " " + form + ":" + std::to_string(n) + "->" + (copiesAfter.count(form) ? std::to_string(copiesAfter[form]) : "gone");
    for (const auto& [form, n] : copiesAfter)
      if (!copies.count(form)) diff += " " + form + ":new(" + std::to_string(n) + ")";
    fail("check " + name + ": forms or copies differ after reopening:" + diff);
  }
  for (const auto& [k, want] : before) {
    FormDocElement* f = again->document().findForm(k.form);
    // A missing copy gives "<no copy>", which blank does not accept, so it fails even when the
    // cell held nothing before.
    const std::string got = f && k.instance < f->instanceCount() ? value(*again, k.page, k.instance, k.cell) : "<no copy>";
    // An empty text and no value read the same to the user.
    auto blank = [](const std::string& t) { return t.empty() || t == "<nil>"; };
    if (got != want && !(blank(got) && blank(want)))
      fail("check " + name + ": " + k.page + "[" + std::to_string(k.instance) + "]." + k.cell + " was '" +
           encode(want) + "', reopened '" + encode(got) + "'");
  }
  for (const auto& [prop, want] : idBefore) {
    QLineEdit* f = again->identificationTab()->field(prop);
    if (f && f->text() != want)
      fail("check " + name + ": identification " + prop + " was '" + encode(want.toStdString()) + "', reopened '" +
           encode(f->text().toStdString()) + "'");
  }
  std::cout << "  checked " << before.size() << " cells, " << idBefore.size() << " identification fields, "
            << copies.size() << " forms" << std::endl;
  // Carries the history over to the new id, so later checks go on covering cells typed before this
  // one.
  touched[newId] = touched[id];
  touchedId[newId] = touchedId[id];
}

// ---- drawing actions -----------------------------------------------------------------------

const std::vector<std::string>& edgeTexts() {
  // Odd numbers, dates, codes, markup, control characters, bytes that are not UTF-8 and very long
  // texts. Some literals are split after an escape because a hex escape takes in every hex digit
  // that follows: the "a" of "al" would otherwise become part of \xa9.
  static const std::vector<std::string> t = {
      "", "-", ",", ".", "1e999", "-1e999", "1e-999", "0", "-0", "00000", "1", "-1", "1000", "1,000", "1 000,50",
      "1,234,567.89", "999999999999999999999999999999", "-999999999999999999999", "0.000000000001", "12.345.678",
      "NaN", "inf", "--5", "5-", "(100)", "$100", "100%", "+7", "2013-06-30", "20130630", "20121301", "99999999",
      "Montr\xc3\xa9" "al", "\xc3\x89" "cole \xc3\xa0 \xc3\xa7" "a", "\xe2\x82\xac" "100", "\xf0\x9f\x92\xb0",
      "\xff\xfe", "a\tb", "line1\nline2", "\x01\x02\x1b", "%s%n%d", "<T2>&amp;</T2>", "\"quoted\"", "'", "\\",
      "123456789RC0001", "K1A 0B1", "H0H0H0", "  spaced  ", std::string(300, '9'), std::string(3000, 'A'),
      "0x1F", "1/2", "12:30", "Y", "N", "1.5e3"};
  return t;
}

std::string randomText(std::mt19937& rng) {
  const auto& edges = edgeTexts();
  std::uniform_int_distribution<int> pick(0, 9);
  // Six in ten texts come from the edge list. Of the remaining four, 60 percent are amounts and
  // the rest random characters: about 24 and 16 in a hundred overall.
  if (pick(rng) < 6) return edges[std::uniform_int_distribution<size_t>(0, edges.size() - 1)(rng)];
  // A plausible amount, or a random mix of keyboard characters.
  if (pick(rng) < 6) {
    std::string s = std::to_string(std::uniform_int_distribution<long long>(-100000000, 100000000)(rng));
    if (pick(rng) < 3) s += "." + std::to_string(std::uniform_int_distribution<int>(0, 99)(rng));
    return s;
  }
  static const std::string chars = "0123456789.,- abcxyzABC\xc3\xa9\xc3\xa8$%()/";
  std::string s;
  const int n = std::uniform_int_distribution<int>(1, 30)(rng);
  for (int i = 0; i < n; ++i) {
    size_t at = std::uniform_int_distribution<size_t>(0, chars.size() - 1)(rng);
    // A hit on any byte of an accented letter goes to the first byte of "é", so the two bytes
    // taken below form one whole character.
    if (static_cast<unsigned char>(chars[at]) >= 0x80) at = chars.find("\xc3\xa9");  // whole characters only
    s += static_cast<unsigned char>(chars[at]) >= 0x80 ? chars.substr(at, 2) : chars.substr(at, 1);
  }
  return s;
}

// The list must not be empty, since size() - 1 would wrap. The reference points into the list, so
// for a braced list the value has to be copied within the same statement, as the callers do.
template <class T>
const T& oneOf(std::mt19937& rng, const std::vector<T>& v) {
  return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)];
}

// Reads the state and the generator but changes nothing in the window. Whatever the choice depends
// on is written into the line, so a replay needs no random numbers.
Words Monkey::draw(std::mt19937& rng) {
  auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  ReturnView* v = view();
  // Without a return, and once in 200 draws with one, the choice is among actions that need no
  // open return. It is always "new" while nothing has been saved.
  if (!v || roll(200) == 0) {
    const int r = roll(10);
    if (r < 5 || savedFiles.empty()) return {"new"};
    if (r < 8) return {"open", oneOf(rng, savedFiles)};
    if (r < 9) return {"lang"};
    return {"select", std::to_string(roll(4))};
  }
  // The limits climb, so the gap between two neighbours is the weight in a thousand: "close" runs
  // from 38 to 47, ten in a thousand. A line whose condition fails falls through to the next one:
  // while nothing is saved, 8 to 15 become "save".
  const int r = roll(1000);
  if (r < 8) return {"new"};
  if (r < 16 && !savedFiles.empty()) return {"open", oneOf(rng, savedFiles)};
  if (r < 30) return {"save", "r" + std::to_string(roll(6))};
  if (r < 38) return {"saveas", "r" + std::to_string(roll(6))};
  // The words in braces are evaluated from left to right, so the generator is used in a fixed
  // order. Six file names in all make it common to write over an earlier file.
  if (r < 48) return {"close", oneOf<std::string>(rng, {"dontsave", "save", "cancel"}), "r" + std::to_string(roll(6))};
  if (r < 56) return {"select", std::to_string(roll(4))};
  if (r < 64) return {oneOf<std::string>(rng, {"zoomin", "zoomout", "actualsize"})};
  if (r < 70) return {"lang"};
  if (r < 72) return {"printform"};
  if (r < 74) return {"printall"};
  if (r < 78) return {"diagpane"};
  if (r < 80) return {"overrides"};
  if (r < 90) return {"diag", std::to_string(roll(50))};
  if (r < 96) return {"province", std::to_string(roll(14)), roll(4) ? "ok" : "cancel"};
  if (r < 100 && !savedFiles.empty()) return {"rollforward", oneOf(rng, savedFiles)};
  if (r < 102) return {"quit", roll(3) ? "dontsave" : "cancel"};
  if (r < 104) return {"cor"};
  // Up to five lines: one in four is free text, the others a number from 1000 to 9999, a comma or
  // tab, and a text. About one line in five ends with a carriage return and line feed. The whole
  // file travels as one encoded word.
  if (r < 108) {
    std::string text;
    const int lines = roll(6);
    for (int i = 0; i < lines; ++i) {
      const int k = roll(4);
      text += k == 0 ? randomText(rng) : std::to_string(1000 + roll(9000)) + (k == 1 ? "," : "\t") + randomText(rng);
      text += roll(5) ? "\n" : "\r\n";
    }
    return {"gifi", encode(text)};
  }
  if (r < 130) {
    QListWidget* list = v->formManagerList();
    if (!list || list->count() == 0) return {"diag", "0"};
    return {"addform", list->item(roll(list->count()))->data(Qt::UserRole).toString().toStdString()};
  }
  const auto allForms = v->tabFormNames();
  if (allForms.empty()) return {"new"};
  std::string form = oneOf(rng, allForms);
  // Of all forms with a tab, only those that already have page views offer cells to act on; if
  // there are none, the first choice stands.
  if (r >= 180) {  // cell actions go to forms with pages shown
    std::vector<std::string> shown;
    for (const auto& n : allForms)
      if (FormTab* t = v->formTab(n); t && !t->pageViews().empty()) shown.push_back(n);
    if (!shown.empty()) form = oneOf(rng, shown);
  }
  if (r < 145) return {"removeform", form, roll(4) ? "ok" : "cancel"};
  if (r < 160) return {"addcopy", form};
  if (r < 168) return {"removecopy", form, roll(4) ? "ok" : "cancel"};
  if (r < 180) return {"tab", form};
  if (r < 230) {
    T2IDController* tab = v->identificationTab();
    std::vector<std::string> props;
    if (tab)
      for (QLineEdit* e : tab->findChildren<QLineEdit*>())
        if (!e->objectName().isEmpty() && tab->field(e->objectName().toStdString()) == e)
          props.push_back(e->objectName().toStdString());
    // Only fields that field() finds again by their object name were gathered, so run can reach
    // them from the line. With none, the draw goes on to the page and cell actions.
    if (!props.empty()) return {"id", oneOf(rng, props), encode(randomText(rng))};
  }
  FormTab* tab = v->formTab(form);
  FormDocElement* f = v->document().findForm(form);
  if (!tab || !f) return {"tab", form};
  // Another copy is shown through a logged action, so a replay sees the same pages.
  const int inst = tab->currentInstance();
  if (f->instanceCount() > 1 && roll(4) == 0) {
    const int other = roll(f->instanceCount());
    if (other != inst && !tab->currentPage().empty()) return {"page", form, tab->currentPage(), std::to_string(other)};
  }
  const auto pages = tab->pageViews();
  if (pages.empty()) return {"tab", form};
  PageView* p = oneOf(rng, pages);
  std::string pageName;
  for (PageView* pv : pages)
    if (pv == p) pageName = pv->spec().pageName;
  if (r < 260) return {"page", form, pageName, std::to_string(inst)};
  // Disabled controls are left out, as run would refuse them.
  std::vector<ControlView*> entries, buttons, combos;
  for (const auto& ctl : p->controls()) {
    if (!ctl->isEnabled()) continue;
    switch (ctl->spec().kind) {
      case ViewKind::UserEntry: entries.push_back(ctl.get()); break;
      case ViewKind::CheckBox:
      case ViewKind::RadioButton: buttons.push_back(ctl.get()); break;
      case ViewKind::ComboBox:
      case ViewKind::AppComboBox: combos.push_back(ctl.get()); break;
      default: break;
    }
  }
  // 0 and 1 click a button, 2 opens a combo, the rest type. A kind that the page lacks passes its
  // share down to the next.
  const int which = roll(10);
  auto cell = [&](const char* verb, ControlView* ctl) {
    return Words{verb, form, pageName, std::to_string(inst), ctl->spec().elementName};
  };
  if (which < 2 && !buttons.empty()) return cell("click", oneOf(rng, buttons));
  if (which < 3 && !combos.empty()) {
    Words w = cell("combo", oneOf(rng, combos));
    // Any number will do, since run reduces it to the entries there are.
    w.push_back(std::to_string(roll(40)));
    return w;
  }
  if (entries.empty()) return {"page", form, pageName, std::to_string(inst)};
  Words w = cell("type", oneOf(rng, entries));
  w.push_back(encode(randomText(rng)));
  // Half the edits are left by Tab and a fifth stay open. The rest get no word, which run takes as
  // a commit.
  const int leave = roll(10);
  if (leave < 5) w.push_back("tab");
  else if (leave < 7) w.push_back("open");
  return w;
}

// ---- the process ---------------------------------------------------------------------------

std::atomic<long long> gStepStarted{0};
// Atomic, like gStepStarted, because the watchdog thread reads them while the main thread writes.
// A start time of 0 means that no step is running.
std::atomic<long long> gStep{-1};
std::string gCurrent;  // the running action's line (read by the watchdog only after a long wait)

// The steady clock does not jump when the system time is set, so such a change cannot pass for a
// hang.
long long nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int usage() {
  std::cerr << "usage: monkey [--seed N] [--steps N] [--check-every N] [--log FILE] [--hang SECONDS] [--keep-going] [--trace]\n"
               "       monkey --replay FILE   (the action lines of a run's log)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned seed = 1;
  long steps = 1000;
  int checkEvery = 50;
  int hangSeconds = 120;
  bool keepGoing = false;
  bool trace = false;  // the open returns after every action
  std::string logPath, replayPath;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--seed") seed = static_cast<unsigned>(std::stoul(next()));
    else if (a == "--steps") steps = std::stol(next());
    else if (a == "--check-every") checkEvery = std::stoi(next());
    else if (a == "--log") logPath = next();
    else if (a == "--replay") replayPath = next();
    else if (a == "--hang") hangSeconds = std::stoi(next());
    else if (a == "--keep-going") keepGoing = true;
    else if (a == "--trace") trace = true;
    else return usage();
  }

  // A throwaway home, as the program's tests have.
  std::string pattern = "/tmp/corvane-monkey-XXXXXX";
  // mkdtemp writes the name it chose over the X's, so the string must be writable and holds the
  // real folder afterwards.
  if (!::mkdtemp(pattern.data())) return 2;
  const std::string home = pattern;
  for (const char* sub : {"config", "data", "Documents", "returns"}) fs::create_directories(fs::path(home) / sub);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  ::setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
  if (!environmentSetting("RESOURCES")) ::setenv("CORVANE_RESOURCES", LD_MONKEY_RESOURCES, 1);
  // Needed before QApplication is made. A platform that is already set stays, so a run can be
  // watched on a real display.
  if (!::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::cout << "home " << home << " seed " << seed << std::endl;

  // Qt gets arguments of its own, not the monkey's options, and keeps referring to them, so they
  // must live as long as app.
  int qargc = 1;
  char name[] = "corvane_monkey";
  char* qargv[] = {name, nullptr};
  QApplication app(qargc, qargv);
  OptionsMgr::resetForTesting();
  OptionsMgr::initialize();
  OptionsMgr::setLanguage("English");
  registerTaxYear();

  Monkey m;
  m.work = home + "/returns";
  m.keepGoing = keepGoing;
  // Every box is answered at once and recorded in alerts, where check looks for questions it did
  // not expect. The text is cut to 120 characters and encoded to stay on one line.
  TaxMessageBox::setAnswerer([&m](const TaxMessageBox::Alert& a) {
    m.alerts.push_back(a.text.toStdString());
    std::cout << "  alert " << int(a.kind) << ": " << encode(a.text.left(120).toStdString()) << std::endl;
    return a.kind == TaxMessageBox::Kind::SaveQuestion ? m.saveAnswer : m.answer;
  });
  std::unique_ptr<MainController> window;
  m.restart = [&] {
    // The old window is destroyed before the new one is built; assigning directly would have both
    // alive for a moment.
    window.reset();
    window = std::make_unique<MainController>();
    m.window = window.get();
    // The panels read panelPath when they are asked, so an action has only to set it beforehand.
    // They are set again for every new window, since they belong to the window.
    window->setSavePanel([&m](const std::string&, const std::string&) { return m.panelPath; });
    window->setOpenPanel([&m](const std::string&, bool) { return m.panelPath; });
    window->setFileOpener([](const std::string&) {});
    window->setGifiPanel([](const std::string&) { return std::optional<std::string>(); });
    window->setInternetCheck([] { return false; });
    window->setProgramLauncher([](const std::string&) { return false; });
  };
  m.restart();

  // Any window that would wait for the user is noted and closed.
  QTimer modals;
  QObject::connect(&modals, &QTimer::timeout, [] {
    // The timer also fires inside the event loop of a modal window, which is how it can close one
    // that is holding up the running action.
    if (QWidget* w = QApplication::activeModalWidget()) {
      std::cout << "  modal window closed: " << w->metaObject()->className() << " '"
                << w->windowTitle().toStdString() << "'" << std::endl;
      w->close();
    }
  });
  modals.start(300);

  // A step that does not end in time is a hang: say which, and stop.
  std::thread([hangSeconds] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const long long started = gStepStarted.load();
      // With the default of 120, a step is given up once more than 120 whole seconds have passed.
      // Between steps started is 0 and nothing is measured.
      if (started && nowSeconds() - started > hangSeconds) {
        std::cout << "HANG step " << gStep.load() << ": " << gCurrent << std::endl;
        // _exit runs no destructors or exit handlers, which might wait for the stuck main thread,
        // so output has to be flushed by hand.
        std::cout.flush();
        ::_exit(3);
      }
    }
  }).detach();

  std::ofstream log;
  if (!logPath.empty()) log.open(logPath);
  std::vector<Words> replay;
  if (!replayPath.empty()) {
    std::ifstream in(replayPath);
    for (std::string line; std::getline(in, line);) {
      // A run's output lines "STEP n: action" or bare action lines.
      if (line.rfind("STEP ", 0) == 0) line = line.substr(line.find(':') + 1);
      else if (line.empty() || line[0] == ' ' || line[0] == '#' || line.rfind("home ", 0) == 0) continue;
      Words w = split(line);
      if (!w.empty() && w[0] != "FAIL" && w[0] != "HANG" && w[0] != "done") replay.push_back(w);
    }
    // The file sets the length of a replay and --steps is ignored; a file without action lines
    // runs nothing.
    steps = static_cast<long>(replay.size());
  }

  // The generator's sequence is fixed by the standard but the distributions are not, so a seed
  // repeats a run with the same standard library; the log replays without it.
  std::mt19937 rng(seed);
  int checks = 0;
  for (long step = 0; step < steps && (m.failures == 0 || m.keepGoing); ++step) {
    // With --check-every 50, steps 49, 99 and 149 are checks named c0, c1 and c2, and step 199
    // uses c0 again. A check that falls due with no return open is replaced by a drawn action.
    Words w;
    if (!replay.empty()) w = replay[static_cast<size_t>(step)];
    else if (checkEvery > 0 && step % checkEvery == checkEvery - 1 && m.view()) w = {"check", "c" + std::to_string(checks++ % 3)};
    else w = m.draw(rng);
    gCurrent = join(w);
    // Written and flushed before the action runs, so after a crash the last line names the action
    // that caused it.
    std::cout << "STEP " << step << ": " << gCurrent << std::endl;
    if (log.is_open()) log << gCurrent << std::endl;
    gStep = step;
    // Set after gCurrent and gStep, so the watchdog finds them filled in once it sees a start
    // time.
    gStepStarted = nowSeconds();
    m.answer = TaxMessageBox::OK;
    m.run(w);
    // Work the action left in the event queue is done now, while the watchdog still counts it as
    // part of this step.
    QApplication::processEvents();
    m.closePopups();
    if (trace) {
      std::cout << "  open:";
      for (ReturnView* rv : m.window->taxReturnsViewControllers())
        std::cout << " " << rv->documentID() << "@"
                  << fs::path(MainController::documents()->fileName(rv->document()).value_or("-")).filename().string();
      std::cout << std::endl;
    }
    gStepStarted = 0;
  }

  m.saveAnswer = TaxMessageBox::DontSave;
  m.answer = TaxMessageBox::OK;
  // Closes what is left without saving, so the answers above must be set first. The answerer is
  // removed only after the window is gone, as closing may still ask.
  window->closeAll();
  window.reset();
  TaxMessageBox::setAnswerer(nullptr);
  std::error_code ec;
  // After a failure the folder stays, so the saved files can be looked at; its path was printed at
  // the start.
  if (m.failures == 0) fs::remove_all(home, ec);
  std::cout << "done: " << (m.failures ? "FAILED" : "clean") << std::endl;
  return m.failures ? 1 : 0;
}
