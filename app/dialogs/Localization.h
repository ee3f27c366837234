#pragma once
// Window texts and messages in the current language. Texts come from the per-language
// string tables "strings_English.txt" / "strings_French.txt" of the resource folder:
//   # comment
//   [Page]            texts of one window ("MainController", "ReturnView", ...)
//   id = text         "\n" in a text is a line break
// The messages are the page "TaxMessages". An id a table lacks is shown unchanged.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QString>

class QWidget;

namespace ld {

class StringTable {
public:
  // Parses a table's text; unreadable lines are skipped.
  static StringTable parse(const std::string& text);
  // The table of a language ("English" / "French") from the resource folder; empty when absent.
  static StringTable load(const std::string& language);

  std::optional<std::string> find(const std::string& page, const std::string& id) const;
  size_t size() const { return texts_.size(); }

private:
  std::map<std::pair<std::string, std::string>, std::string> texts_;
};

class TaxLocalization {
public:
  // The id's text in the page's table of the current language; the id itself when missing.
  static QString textForId(const std::string& id, const std::string& page);
  // The language's table, read once per language (reload() forgets them).
  static const StringTable& table(const std::string& language);
  static void reload();
};

inline QString tr2(const char* id, const char* page = "MainController") { return TaxLocalization::textForId(id, page); }

// Alerts by message id. Every alert goes through the answerer, so tests answer without a window.
class TaxMessageBox {
public:
  enum Code : int { OK = 1000, Cancel = 1001, DontSave = 1002 };
  enum class Kind { Message, Error, OkCancel, SaveQuestion, YesNo };

  struct Alert {
    Kind kind;
    QString text;  // what is shown (looked up, or the given text unchanged)
  };
  using Answerer = std::function<int(const Alert&)>;

  // The catalogue text of a message id, or the id itself.
  static QString textForMessageID(const std::string& id);
  static int showMessage(const std::string& idOrText);
  static int showError(const std::string& idOrText);
  // The message of `id`, then `detail` on a line of its own (a reason, a path, problems of a
  // file): the detail is shown as it stands, never looked up or used as a format.
  static int showErrorWithDetail(const std::string& id, const std::string& detail);
  static int showMessageWithDetail(const std::string& id, const std::string& detail);
  // A text already in the user's language, shown as it stands.
  static int showErrorText(const QString& text);
  static int showMessageWithCancel(const std::string& idOrText, bool showCancel);
  // Save / Don't save / Cancel for a changed return; `text` is already looked up.
  static int askSave(const QString& text);
  // A question with the buttons Yes (OK) and No (Cancel); the text as it stands.
  static int askYesNo(const QString& text, const QString& informative);

  // Null restores the real, modal message boxes.
  static void setAnswerer(Answerer a);
  static void setParentWindow(QWidget* w) { parent_ = w; }

private:
  static int run(Kind kind, const QString& text);
  static QString withDetail(const std::string& id, const std::string& detail);
  static Answerer answerer_;
  static int lastCode_;
  static QWidget* parent_;
};

}  // namespace ld
