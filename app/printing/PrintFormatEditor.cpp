/*
 * Shows the print formats as an outline beside a table of the selected format's forms, and turns
 * clicks and edits into calls on a FormatterCollection. Selecting an outline row drives the rest:
 * the handler stores the format's name, sets the buttons and refills the table. Commands that
 * change the list rebuild the outline afterwards, because its rows refer to formats by position.
 * Edits reach the in-memory formats at once and set unsaved_, which a successful save clears and
 * closing consults. filling_ is raised while widgets are filled by code, so that their change
 * signals aren't taken for user edits.
 */
#include "app/printing/PrintFormatEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "app/printing/PrintTexts.h"
#include "app/dialogs/Localization.h"
#include "engine/views/ViewSupport.h"

namespace ld {

namespace {

QString t(const char* id) { return printText(kPrintFormatPage, id); }

constexpr int kGroupRole = Qt::UserRole;      // 1 user-defined, 0 predefined
constexpr int kIndexRole = Qt::UserRole + 1;  // index in its group; -1 for a group row
// Each string serves twice in the table's combo boxes: as the text id of the label shown and as
// the data stored in printChoice.
const char* const kChoices[] = {PrintFormat::kAlways, PrintFormat::kNever, PrintFormat::kIfSelected};

}  // namespace

PrintFormatEditor::PrintFormatEditor(QWidget* parent)
    : PrintFormatEditor(std::make_unique<FormatterCollection>(), parent) {}

PrintFormatEditor::PrintFormatEditor(std::unique_ptr<FormatterCollection> collection, QWidget* parent)
    : QDialog(parent), formatColl_(std::move(collection)) {
  setObjectName(kPrintFormatPage);
  setWindowTitle(t("windowTitle"));
  setSizeGripEnabled(false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);

  outline_ = new QTreeWidget(this);
  outline_->setObjectName("outLineView");
  outline_->setHeaderHidden(true);
  outline_->setColumnCount(1);
  outline_->setFixedWidth(220);
  // These triggers only start an edit on rows flagged editable, which reloadOutline grants to
  // user-defined formats alone.
  outline_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);

  name_ = new QLineEdit(this);
  name_->setObjectName("formatNameTxt");
  // The columns are province, form, print choice (a combo box set as cell widget) and copies; the
  // handlers and fillDetails address them by these fixed indexes.
  details_ = new QTableWidget(0, 4, this);
  details_->setObjectName("tbViewDetails");
  details_->setHorizontalHeaderLabels({t("Col1"), t("Col2"), t("Col3"), t("Col4")});
  details_->verticalHeader()->hide();
  details_->horizontalHeader()->setStretchLastSection(true);
  details_->setMinimumSize(440, 360);

  // The order must match the Button enum, since the loop index is cast to Button for the click and
  // button() uses the enum value as the array index.
  const char* ids[] = {"createNew", "copyBtn", "saveBtn", "deleteBtn", "renameBtn", "SelectAll"};
  auto* buttonRow = new QHBoxLayout;
  for (int i = 0; i < 6; ++i) {
    buttons_[i] = new QPushButton(t(ids[i]), this);
    buttons_[i]->setObjectName(ids[i]);
    // Without this, Enter in the name field could press one of the buttons, as a dialog does with
    // its auto-default buttons.
    buttons_[i]->setAutoDefault(false);
    buttonRow->addWidget(buttons_[i]);
    connect(buttons_[i], &QPushButton::clicked, this, [this, i] { btnClicked(static_cast<Button>(i)); });
  }

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(t("formatName"), this));
  nameRow->addWidget(name_);
  auto* right = new QVBoxLayout;
  right->addLayout(nameRow);
  right->addWidget(details_);
  auto* top = new QHBoxLayout;
  top->addWidget(outline_);
  top->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttonRow);
  // The window keeps its size.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Connected before the first reloadOutline, so that selecting the starting row below already
  // fills the name field and the table through outlineSelectionChanged.
  connect(outline_, &QTreeWidget::itemSelectionChanged, this, &PrintFormatEditor::outlineSelectionChanged);
  connect(outline_, &QTreeWidget::itemChanged, this, &PrintFormatEditor::outlineItemChanged);
  // textEdited reports typing only, so the setText calls made on selection or rename don't pass
  // through nameTextChanged.
  connect(name_, &QLineEdit::textEdited, this, &PrintFormatEditor::nameTextChanged);
  // Only the copies column holds typed values. Row r shows formatItems[r], so the row number is
  // the item index; a predefined format or a row beyond the items is ignored. The text is trimmed
  // before it is stored: " 2 " becomes "2", and a blank cell becomes no value.
  connect(details_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (filling_ || !item || item->column() != 3) return;
    auto f = formatColl_->isAlreadPresent(currentFormatName_);
    if (!f || !f->isUserDefined || item->row() >= static_cast<int>(f->formatItems.size())) return;
    const QString text = item->text().trimmed();
    f->formatItems[item->row()].copies = text.isEmpty() ? std::nullopt : std::optional<std::string>(text.toStdString());
    unsaved_ = true;
  });

  enableDisableButtons(false);
  reloadOutline("");
  // The first predefined format (outline row 1) starts selected.
  if (auto* pre = outline_->topLevelItem(0); pre && pre->childCount() > 0) outline_->setCurrentItem(pre->child(0));
  else if (auto* user = outline_->topLevelItem(1); user && user->childCount() > 0) outline_->setCurrentItem(user->child(0));
}

PrintFormatEditor::~PrintFormatEditor() = default;

QPushButton* PrintFormatEditor::button(Button b) const { return buttons_[static_cast<int>(b)]; }

// Switches only the two commands that need a name not yet in use, CreateNew and Rename; the other
// buttons are set by their own rules.
void PrintFormatEditor::enableDisableButtons(bool enable) {
  button(Button::CreateNew)->setEnabled(enable);
  button(Button::Rename)->setEnabled(enable);
}

// Finds the format behind an outline row from the group and index stored on it. No item, a group
// row (index -1) and an index past the group's end all give null. The index is a position at the
// time of the last reloadOutline, so adding or deleting a format calls for a rebuild before rows
// are read again.
PrintFormatPtr PrintFormatEditor::formatOf(QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  const int index = item->data(0, kIndexRole).toInt();
  const auto& group = formatColl_->group(item->data(0, kGroupRole).toInt() == 1);
  if (index < 0 || index >= static_cast<int>(group.size())) return nullptr;
  return group[index];
}

// Rebuilds the whole outline, which destroys the old items, so no QTreeWidgetItem pointer may be
// kept across the call. An empty or unknown name leaves nothing selected.
void PrintFormatEditor::reloadOutline(const std::string& select) {
  filling_ = true;
  outline_->clear();
  QTreeWidgetItem* toSelect = nullptr;
  // Predefined comes first, so top-level item 0 is that group and item 1 the user-defined one; the
  // constructor and the Delete command rely on these positions.
  for (bool user : {false, true}) {
    auto* group = new QTreeWidgetItem(outline_, {t(user ? FormatterCollection::kUserDefined : FormatterCollection::kPreDefined)});
    group->setData(0, kGroupRole, user ? 1 : 0);
    group->setData(0, kIndexRole, -1);
    // Enabled but not selectable, so a group heading can't become the selected format.
    group->setFlags(Qt::ItemIsEnabled);
    const auto& formats = formatColl_->group(user);
    for (int i = 0; i < static_cast<int>(formats.size()); ++i) {
      auto* item = new QTreeWidgetItem(group, {qs(formats[i]->formatName)});
      item->setData(0, kGroupRole, user ? 1 : 0);
      item->setData(0, kIndexRole, i);
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (user) flags |= Qt::ItemIsEditable;  // a predefined format keeps its name
      item->setFlags(flags);
      if (!select.empty() && formats[i]->formatName == select) toSelect = item;
    }
    group->setExpanded(true);
  }
  filling_ = false;
  // filling_ must be down by now, or outlineSelectionChanged would return early. Selecting an item
  // raises the signal that runs it; with nothing to select it is called directly, to clear the
  // table and the row state.
  if (toSelect) outline_->setCurrentItem(toSelect);
  else outlineSelectionChanged();
}

// Walks group rows too, but formatOf gives null for them. Setting the current item then updates
// the name field and table as a click would.
bool PrintFormatEditor::selectFormat(const std::string& name) {
  for (QTreeWidgetItemIterator it(outline_); *it; ++it)
    if (auto f = formatOf(*it); f && f->formatName == name) {
      outline_->setCurrentItem(*it);
      return true;
    }
  return false;
}

void PrintFormatEditor::clearSelection() {
  outline_->setCurrentItem(nullptr);
  outline_->clearSelection();
}

// selectAllSelects_ says what the next click will do, and the label has to change together with
// it.
void PrintFormatEditor::resetSelectAll() {
  selectAllSelects_ = true;
  button(Button::SelectAll)->setText(t("SelectAll"));
}

// Brings the name field, buttons, table and the collection's current format in line with the
// selected row. With no format selected the table is emptied through isRowSelected_, while
// currentFormatName_ keeps its last value.
void PrintFormatEditor::outlineSelectionChanged() {
  if (filling_) return;
  enableDisableButtons(false);
  const auto selected = outline_->selectedItems();
  QTreeWidgetItem* item = selected.isEmpty() ? nullptr : selected.front();
  if (item && item->data(0, kIndexRole).toInt() < 0) return;  // a group
  PrintFormatPtr f = formatOf(item);
  if (!f) {
    selectedRow_ = -1;
    isRowSelected_ = false;
    isCurrentRowDeleteable_ = false;
    resetSelectAll();
    fillDetails();
    return;
  }
  // The suffix is for display only; currentFormatName_ below keeps the plain name for lookups in
  // the collection.
  name_->setText(f->isUserDefined ? qs(f->formatName) : qs(f->formatName) + "(ReadOnly)");
  name_->setReadOnly(!f->isUserDefined);
  currentFormatName_ = f->formatName;
  int row = 0;
  // Counts rows in display order, group headings included: with two predefined formats, the first
  // of them is row 1 and the first user-defined one is row 4.
  for (QTreeWidgetItemIterator it(outline_); *it && *it != item; ++it) ++row;
  selectedRow_ = row;
  isRowSelected_ = row >= 0;
  isCurrentRowDeleteable_ = f->isUserDefined;
  formatColl_->setCurrentFormat(f);
  button(Button::Delete)->setEnabled(isCurrentRowDeleteable_);
  button(Button::Copy)->setEnabled(true);
  fillDetails();
}

// Rebuilds the table from the format named by currentFormatName_, or leaves it without rows when
// none is selected or found. Row r must keep showing formatItems[r], as the edit handlers use the
// row as index.
void PrintFormatEditor::fillDetails() {
  filling_ = true;
  details_->clearContents();
  PrintFormatPtr f = isRowSelected_ ? formatColl_->isAlreadPresent(currentFormatName_) : nullptr;
  const int n = f ? static_cast<int>(f->formatItems.size()) : 0;
  details_->setRowCount(n);
  const bool editable = f && f->isUserDefined;
  for (int r = 0; r < n; ++r) {
    const PrintFormatItem& it = f->formatItems[r];
    auto* prov = new QTableWidgetItem(qs(FormatterCollection::imageKeyForProvince(it.province)));
    prov->setFlags(Qt::ItemIsEnabled);
    auto* form = new QTableWidgetItem(qs(it.formName));
    form->setFlags(Qt::ItemIsEnabled);
    auto* copies = new QTableWidgetItem(qs(it.copies.value_or("")));
    copies->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
    details_->setItem(r, 0, prov);
    details_->setItem(r, 1, form);
    details_->setItem(r, 3, copies);
    auto* choice = new QComboBox;
    for (const char* c : kChoices) choice->addItem(t(c), QString::fromLatin1(c));
    const int at = choice->findData(qs(it.printChoice));
    // A stored choice outside kChoices is appended and selected, so opening the format shows it
    // instead of altering it. With the three known choices it lands at index 3, which is count() -
    // 1.
    if (at < 0) choice->addItem(qs(it.printChoice), qs(it.printChoice));
    choice->setCurrentIndex(at < 0 ? choice->count() - 1 : at);
    choice->setEnabled(editable);
    const std::string formatName = f->formatName;
    // Connected after setCurrentIndex above, so that showing the stored choice doesn't count as an
    // edit.
    connect(choice, &QComboBox::currentIndexChanged, this, [this, choice, formatName, r](int) {
      auto fmt = formatColl_->isAlreadPresent(formatName);
      if (fmt && fmt->isUserDefined && r < static_cast<int>(fmt->formatItems.size())) {
        fmt->formatItems[r].printChoice = choice->currentData().toString().toStdString();
        unsaved_ = true;
      }
    });
    details_->setCellWidget(r, 2, choice);
  }
  filling_ = false;
}

// A non-empty name that differs from the current one enables CreateNew and Rename and disables
// Copy. With "Mine" selected, typing "Mine2" does so; going back to "Mine", or emptying the field,
// reverses it.
void PrintFormatEditor::nameTextChanged() {
  const std::string text = name_->text().toStdString();
  const bool changed = !text.empty() && text != currentFormatName_;
  enableDisableButtons(changed);
  button(Button::Copy)->setEnabled(!changed);
}

// Handles a rename typed directly into the outline. A row's text, data and flags all raise this
// signal, hence the filling_ test while rows are being built.
void PrintFormatEditor::outlineItemChanged(QTreeWidgetItem* item, int) {
  if (filling_) return;
  PrintFormatPtr f = formatOf(item);
  if (!f) return;
  const std::string wanted = item->text(0).toStdString();
  if (wanted == f->formatName) return;
  // The same check as the rename button: names stay unique.
  const std::string old = f->formatName;
  if (wanted.empty() || !formatColl_->renameFormat(old, wanted)) {
    // Putting the old name back raises itemChanged again; filling_ makes that nested call return
    // at once.
    filling_ = true;
    item->setText(0, qs(old));
    filling_ = false;
    return;
  }
  unsaved_ = true;
  if (currentFormatName_ == old) {
    currentFormatName_ = wanted;
    name_->setText(qs(wanted));
  }
}

// Runs one command against the collection and refreshes what it changed. Save is the only one that
// works with an empty name field.
void PrintFormatEditor::btnClicked(Button b) {
  const std::string text = name_->text().toStdString();
  if (b != Button::Save && text.empty()) return;
  switch (b) {
    case Button::CreateNew:
      if (formatColl_->addNewFormat(text, true)) {
        unsaved_ = true;
        reloadOutline(text);
      }
      break;
    case Button::Copy:
      if (formatColl_->copyFormat(currentFormatName_)) unsaved_ = true;
      // Runs even if the copy was refused: when "Copy of X" already exists, that earlier copy gets
      // selected.
      reloadOutline("Copy of " + currentFormatName_);
      break;
    case Button::Save:
      // A failed save leaves unsaved_ set, so closing still asks.
      if (formatColl_->saveFormatCollection()) unsaved_ = false;
      else printAlert(t("saveFailed"));
      break;
    case Button::Delete:
      if (formatColl_->deleteFormat(text)) {
        unsaved_ = true;
        name_->clear();
        selectedRow_ = -1;
        isRowSelected_ = false;
        isCurrentRowDeleteable_ = false;
        resetSelectAll();
        currentFormatName_.clear();
        reloadOutline("");
        // reloadOutline("") selects nothing, so the first predefined format is chosen here, as at
        // start-up.
        if (auto* pre = outline_->topLevelItem(0); pre && pre->childCount() > 0) outline_->setCurrentItem(pre->child(0));
      }
      break;
    case Button::Rename:
      if (formatColl_->renameFormat(currentFormatName_, text)) {
        unsaved_ = true;
        currentFormatName_ = text;
        reloadOutline(text);
      }
      break;
    case Button::SelectAll:
      if (auto f = formatColl_->isAlreadPresent(currentFormatName_); f && f->isUserDefined) unsaved_ = true;
      formatColl_->selectUnselectAll(currentFormatName_, selectAllSelects_);
      // Flipped after use: the first click selects, and the label then offers the opposite for the
      // second.
      selectAllSelects_ = !selectAllSelects_;
      button(Button::SelectAll)->setText(t(selectAllSelects_ ? "SelectAll" : "UnSelectAll"));
      fillDetails();
      break;
  }
}

// Escape and the window's close button both arrive here through QDialog. Cancel keeps the window
// open, OK saves first, and any other answer closes and drops the edits.
void PrintFormatEditor::reject() {
  if (unsaved_) {
    const int answer = TaxMessageBox::askSave(t("saveChangesQuestion"));
    if (answer == TaxMessageBox::Cancel) return;
    if (answer == TaxMessageBox::OK) {
      if (!formatColl_->saveFormatCollection()) {
        printAlert(t("saveFailed"));
        return;  // the edits stay in the window
      }
      unsaved_ = false;
    }
  }
  QDialog::reject();
}

}  // namespace ld
