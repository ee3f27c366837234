#pragma once
// Commands the shell offers but other libraries of the program carry out (printing, print
// formats, the filing web page, the page viewer, the steps mode). Each library sets its hook
// at start-up (main, or a test fixture); an unset hook leaves its command disabled.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTabWidget;
class QWidget;

namespace ld {

class DocumentImpl;

struct ShellHooks {
  // The print dialog for a return (modal). `currentForm` is the form shown, "" on the ID tab.
  std::function<void(QWidget* parent, DocumentImpl& doc, const std::string& currentForm)> printReturn;
  // Prints the given forms of a return at once with the default print format, no dialog.
  std::function<bool(QWidget* parent, DocumentImpl& doc, const std::vector<std::string>& forms)> printForms;
  // The paginated print view of a return (what printing would give).
  std::function<void(QWidget* parent, DocumentImpl& doc)> printPreview;
  // The print-format editor (modal).
  std::function<void(QWidget* parent)> editPrintFormats;
  // The tax authority's internet filing page for a return (web view or the desktop's browser);
  // the text is the path of the return's ".cor" file to upload there.
  std::function<void(QWidget* parent, DocumentImpl& doc, const std::string& corPath)> showFilingPage;
  // A window showing one page of a return on its own.
  std::function<void(QWidget* parent, DocumentImpl& doc, const std::string& page, int instance)> showPageViewer;
  // The personal filing information for a written EFILE or Quebec file (modal): true when
  // the user chose to connect.
  std::function<bool(QWidget* parent, DocumentImpl& doc, const std::string& path, bool isMrq)> showNetOrEfileInfo;

  // Steps mode switched on or off (the option is already stored); the steps views follow.
  std::function<void(QWidget* parent, bool steps)> stepsModeChanged;

  // The steps views: show (true) or take away (false) the section tabs of a return's window
  // in its tab view `tabs`. Unset: steps mode only puts the form tabs aside.
  std::function<void(QWidget* returnView, QTabWidget* tabs, DocumentImpl& doc, bool show)> stepSections;

  // A confirmation in the main window's status bar ("Saved /path/file.t213"); set by the main window.
  std::function<void(const std::string& text)> showStatus;

  static ShellHooks& shared() {
    static ShellHooks hooks;
    return hooks;
  }
};

}  // namespace ld
