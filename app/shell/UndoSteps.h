#pragma once
// The Undo and Redo of one return's window: cell edits, check boxes, radio buttons, pick-list
// choices, overrides, and forms and copies added or removed. Each step holds what the cells
// were before and after, taken through the return's elements, and is named for the Edit
// menu ("Typing in Line300").
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "engine/documents/DocumentImpl.h"

namespace ld {

class BaseDocElement;
class PageDocument;

// What a cell holds, as a step restores it.
struct CellState {
  std::string page, element;
  int instance = 0;
  TaxValuePtr value;     // the stored value (nil for none)
  bool overridden = false;
  int comboIndex = -2;   // a pick list's selected entry; -2 for another kind of cell
  std::optional<ElementData> comboChoice;  // a pick list's choice as the saved file keeps it
  bool operator==(const CellState& o) const;
};

class UndoSteps {
public:
  explicit UndoSteps(DocumentImpl& doc) : doc_(doc) {}

  // What the form and copy commands do again for a step (the window's own commands, without
  // their questions).
  struct FormCommands {
    std::function<bool(const std::string& form)> addForm;
    std::function<bool(const std::string& form)> removeForm;
    std::function<bool(const std::string& form, int instance)> addCopy;
    std::function<bool(const std::string& form, int instance)> removeCopy;
  };
  void setFormCommands(FormCommands c) { commands_ = std::move(c); }

  // A cell's state now; the cells of its radio group with it.
  std::vector<CellState> cellStates(PageDocument& page, const std::string& element) const;
  // A change of cells between two states taken of them; nothing when nothing changed.
  void noteCellChange(std::vector<CellState> before, std::vector<CellState> after);
  // Forms and copies (the values of what is removed are kept to come back with it).
  void noteFormAdded(const std::string& form);
  void noteFormsRemoved(const std::vector<std::string>& forms, std::vector<CellState> values,
                        const std::map<std::string, int>& copies);
  void noteCopyAdded(const std::string& form, int instance);
  void noteCopyRemoved(const std::string& form, int instance, std::vector<CellState> values);
  // The user-entered values (and overrides) of every copy of a form.
  std::vector<CellState> formValues(const std::string& form) const;

  // "Typing in Line300", "Adding Form S8"; empty when there is none.
  QString undoName() const;
  QString redoName() const;
  bool undo();
  bool redo();
  void clear();

private:
  enum class Kind { Cells, FormAdded, FormsRemoved, CopyAdded, CopyRemoved };
  struct Step {
    Kind kind = Kind::Cells;
    QString name;
    std::vector<CellState> before, after;
    std::vector<std::string> forms;
    std::map<std::string, int> copies;
    int instance = 0;
  };
  void push(Step s);
  bool apply(const Step& s, bool forward);
  void restore(const std::vector<CellState>& cells);
  BaseDocElement* cell(const CellState& c) const;

  DocumentImpl& doc_;
  FormCommands commands_;
  std::vector<Step> done_, undone_;
  bool applying_ = false;
};

}  // namespace ld
