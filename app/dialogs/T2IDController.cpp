/*
 * Builds the form for a return's identification data and keeps its controls in step with a
 * T2IDModel. The constructor adds the rows, fills the choice boxes, connects them and ends with a
 * refresh. A committed edit goes from the control to a model setter, then usually to showChecks,
 * which re-marks the fields, or to refresh, which rewrites the controls from the model first.
 * While refresh runs, refreshing_ is up so that handlers do not write its values back. touched_
 * and refused_ hold what the model does not: the controls the user has used, and the date texts it
 * refused.
 */
#include "app/dialogs/T2IDController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/dialogs/DialogTexts.h"
#include "helperkit/DateConversions.h"
#include "options/OptionLists.h"
#include "options/OptionNames.h"
#include "options/OptionsMgr.h"
#include "options/ProvinceCodeMapping.h"

namespace ld {

namespace {
// Both the registration and the lookup in text() use this page name, so the two must stay the
// same.
constexpr char kPage[] = "T2IDController";

QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QString& s) { return s.toStdString(); }

// The code is kept as the item's data and goes to the model; the two names are only shown, so
// switching language never changes the stored country.
struct CountryItem {
  const char* code;
  const char* english;
  const char* french;
};
// The order here is the order in the box. A stored code that is not listed selects the first
// entry, because refresh falls back to index 0.
const CountryItem kCountries[] = {
    {"CA", "Canada", "Canada"},           {"US", "United States", "États-Unis"},
    {"GB", "United Kingdom", "Royaume-Uni"}, {"FR", "France", "France"},
    {"DE", "Germany", "Allemagne"},       {"MX", "Mexico", "Mexique"},
    {"CN", "China", "Chine"},             {"JP", "Japan", "Japon"},
};

struct Label {
  const char* id;
  const char* english;
  const char* french;
};
// The idError entries are looked up through T2IDModel::errorTextId, so their ids must match what
// it returns. %1 to %4 are filled by QString::arg at the point of use and must appear in both
// languages.
const Label kLabels[] = {
    {"corpNameTxt", "Corporation name", "Nom de la société"},
    {"addressLine1Txt", "Address", "Adresse"},
    {"addressLine2Txt", "Address (line 2)", "Adresse (ligne 2)"},
    {"cityTxt", "City", "Ville"},
    {"countryTxt", "Country", "Pays"},
    {"provinceAddressTxt", "Province or state", "Province ou État"},
    {"postalCodeTxt", "Postal code", "Code postal"},
    {"zipCodeTxt", "Zip code", "Code ZIP"},
    {"emailTxt", "E-mail", "Courriel"},
    {"phoneTxt", "Telephone", "Téléphone"},
    {"faxTxt", "Fax", "Télécopieur"},
    {"provinceOfReturnTxt", "Province of return", "Province de la déclaration"},
    {"companyTypeTxt", "Type of corporation", "Type de société"},
    {"federalBusNoMainTxt", "Business number", "Numéro d'entreprise"},
    {"federalBusNoRCTxt", "Account (RC)", "Compte (RC)"},
    {"albertaCANTxt", "Alberta account number", "Numéro de compte de l'Alberta"},
    {"ontarioCTNTxt", "Ontario account number", "Numéro de compte de l'Ontario"},
    {"quebecNEQTxt", "Quebec enterprise number", "Numéro d'entreprise du Québec"},
    {"fromFiscalTxt", "Fiscal period from (YYYYMMDD)", "Exercice du (AAAAMMJJ)"},
    {"fromToTxt", "to (YYYYMMDD)", "au (AAAAMMJJ)"},
    {"langOfReturnTxt", "Language of return", "Langue de la déclaration"},
    {"isCorpNameChangedTxt", "Name changed since last year", "Nom changé depuis l'an dernier"},
    {"isCorpAmendedTxt", "Amended return", "Déclaration modifiée"},
    {"isItTaxPlannerTxt", "Tax-planning return", "Déclaration de planification"},
    {"idErrorCorpName", "Corporation name: enter the corporation's name.", "Nom de la société : entrez le nom de la société."},
    {"idErrorAddress", "Address: enter the address.", "Adresse : entrez l'adresse."},
    {"idErrorCity", "City: enter the city.", "Ville : entrez la ville."},
    {"idErrorPostalCode", "Postal code: enter a postal code of the province (A1A 1A1).",
     "Code postal : entrez un code postal de la province (A1A 1A1)."},
    {"idErrorProvOfAddress", "Province or state: choose the province or state of the address.",
     "Province ou État : choisissez la province ou l'État de l'adresse."},
    {"idErrorProvOfRet", "Province of return: choose the province of return.",
     "Province de la déclaration : choisissez la province de la déclaration."},
    {"idErrorCorpType", "Type of corporation: choose the type of corporation.",
     "Type de société : choisissez le type de société."},
    {"idErrorFedBusNo", "Business number: enter the nine digits of a valid business number (the last one is a check digit).",
     "Numéro d'entreprise : entrez les neuf chiffres d'un numéro d'entreprise valide (le dernier est un chiffre de contrôle)."},
    {"idErrorFiscalYear", "Fiscal period: enter a period of at most 371 days, ending after it starts.",
     "Exercice : entrez un exercice d'au plus 371 jours, finissant après son début."},
    {"dateNotADate", "%1: \"%2\" is not a date; type it as YYYYMMDD.", "%1 : « %2 » n'est pas une date; tapez-la sous la forme AAAAMMJJ."},
    {"dateOutOfRange", "%1: %2 is outside the dates this field allows, %3 to %4.",
     "%1 : %2 est hors des dates permises, du %3 au %4."},
    {"filedPeriods", "This version files fiscal periods starting on or after %1 and ending on or before %2: a return outside them cannot be filed with it.",
     "Cette version produit les exercices commençant le %1 ou après et se terminant le %2 ou avant : une déclaration hors de ces dates ne peut pas être produite avec elle."},
    {"English", "English", "Anglais"},
    {"French", "French", "Français"},
};

// Looks the text up afresh on each call, which is what lets retranslate pick up a new language.
// The built-in texts must be registered before the first lookup.
QString text(const char* id) {
  // A function-local static runs its initializer once, on the first call, so the table is
  // registered a single time however many forms are opened.
  static bool registered = [] {
    for (const auto& l : kLabels) DialogTexts::addBuiltIn(kPage, l.id, l.english, l.french);
    return true;
  }();
  (void)registered;
  return qs(DialogTexts::text(id, kPage));
}
}  // namespace

T2IDController::T2IDController(IdentificationStore& store, QWidget* parent, int yearOfReturn)
    : QWidget(parent), model_(store, yearOfReturn) {
  setObjectName("T2IDController");
  auto* outer = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto* inner = new QWidget(scroll);
  form_ = new QFormLayout(inner);
  scroll->setWidget(inner);
  outer->addWidget(scroll);

  // Creates only the empty box and its row. Items and signal connections come later in the
  // constructor, once all the boxes exist.
  auto addChoice = [this](const std::string& property, const char* label) {
    auto* c = new QComboBox(this);
    c->setObjectName(qs(property));
    choices_[property] = c;
    form_->addRow(text(label), c);
    labels_.push_back({c, label});
    return c;
  };

  // Added first, so it holds row 0 of the form; the error labels below are inserted from row 1 on
  // that assumption.
  validity_ = new QLabel(this);
  validity_->setObjectName("fiscalPeriodValidity");
  validity_->setWordWrap(true);
  validity_->setStyleSheet("color: #8a4b00; font-weight: bold");
  validity_->hide();
  form_->addRow(validity_);
  // Passes no setter because setCorpName takes an optional string, which does not fit addField's
  // setter type. The handler that follows does the commit instead.
  addField("corpName", "corpNameTxt", nullptr);
  connect(fields_["corpName"], &QLineEdit::editingFinished, this, [this] {
    if (refreshing_) return;
    fields_["corpName"]->setModified(false);
    touched_.insert(fields_["corpName"]);
    std::string t = ss(fields_["corpName"]->text());
    // An emptied name is stored as no value rather than as an empty string; refresh turns no value
    // back into an empty field.
    model_.setCorpName(t.empty() ? std::nullopt : std::optional<std::string>(t));
    showChecks();
  });
  addField("addressLine1", "addressLine1Txt", &T2IDModel::setAddressLine1);
  addField("addressLine2", "addressLine2Txt", &T2IDModel::setAddressLine2);
  addField("city", "cityTxt", &T2IDModel::setCity);
  addChoice("country", "countryTxt");
  addChoice("provinceAddress", "provinceAddressTxt");
  addField("postalCode", "postalCodeTxt", &T2IDModel::setPostalCode);
  addField("zipCode", "zipCodeTxt", &T2IDModel::setZipCode);
  addField("email", "emailTxt", &T2IDModel::setEmail);
  addField("phone", "phoneTxt", &T2IDModel::setPhone);
  addField("fax", "faxTxt", &T2IDModel::setFax);
  addChoice("provinceOfReturn", "provinceOfReturnTxt");
  addChoice("companyType", "companyTypeTxt");
  addField("federalBusNoMain", "federalBusNoMainTxt", &T2IDModel::setFederalBusNoMain);
  addField("federalBusNoRC", "federalBusNoRCTxt", &T2IDModel::setFederalBusNoRC);
  addField("albertaCAN", "albertaCANTxt", &T2IDModel::setAlbertaCAN);
  addField("ontarioCTN", "ontarioCTNTxt", &T2IDModel::setOntarioCTN);
  addField("quebecNEQ", "quebecNEQTxt", &T2IDModel::setQuebecNEQ);
  addField("fromFiscal", "fromFiscalTxt", &T2IDModel::setFromFiscal);
  addField("fromTo", "fromToTxt", &T2IDModel::setFromTo);
  // Eight characters are exactly one YYYYMMDD date, such as 20240331.
  fields_["fromFiscal"]->setMaxLength(8);
  fields_["fromTo"]->setMaxLength(8);
  addChoice("isLangOfRetEnglish", "langOfReturnTxt");
  addFlag("isCorpNameChanged", "isCorpNameChangedTxt", &T2IDModel::setIsCorpNameChanged);
  addFlag("isCorpAmended", "isCorpAmendedTxt", &T2IDModel::setIsCorpAmended);
  addFlag("isItTaxPlanner", "isItTaxPlannerTxt", &T2IDModel::setIsItTaxPlanner);

  // One label per check, indexed by the check's number. Check 0 goes to row 1 and check 1 to row
  // 2, pushing the corporation name and the rows after it down.
  for (int c = 0; c < T2IDModel::kCheckCount; ++c) {
    errors_[c] = new QLabel(text(T2IDModel::errorTextId(static_cast<T2IDModel::Check>(c))), this);
    errors_[c]->setObjectName(qs(T2IDModel::errorTextId(static_cast<T2IDModel::Check>(c))));
    errors_[c]->setStyleSheet("color: #b00020");
    errors_[c]->setWordWrap(true);
    // Above the fields, where they show without scrolling.
    form_->insertRow(1 + c, errors_[c]);
  }

  fillChoices();
  // Connected before the handlers below because Qt calls slots in the order of connection: the box
  // must already count as touched when those handlers reach showChecks. The init-capture copies
  // the pointer out of the structured binding.
  for (auto& [property, box] : choices_)
    connect(box, &QComboBox::activated, this, [this, box = box] { touched_.insert(box); });
  // Needs a full refresh, not just showChecks: the list of address provinces follows the country,
  // and the postal code and zip code fields have to be enabled or disabled again.
  connect(choices_["country"], &QComboBox::activated, this, [this](int i) {
    model_.setCountry(ss(choices_["country"]->itemData(i).toString()));
    refresh();
  });
  connect(choices_["provinceAddress"], &QComboBox::activated, this, [this](int i) {
    model_.setProvinceAddress(ss(choices_["provinceAddress"]->itemData(i).toString()));
    showChecks();
  });
  connect(choices_["provinceOfReturn"], &QComboBox::activated, this, [this](int i) {
    model_.setProvinceOfReturn(ss(choices_["provinceOfReturn"]->itemData(i).toString()));
    showChecks();
  });
  // Stores the shown text, not item data as the country and province boxes do. refresh finds the
  // entry again by way of the type's code.
  connect(choices_["companyType"], &QComboBox::activated, this, [this](int i) {
    model_.setCompanyType(ss(choices_["companyType"]->itemText(i)));
    showChecks();
  });
  // Relies on fillChoices adding English first: index 0 means English and index 1 French.
  connect(choices_["isLangOfRetEnglish"], &QComboBox::activated, this,
          [this](int i) { model_.setIsLangOfRetEnglish(i == 0); });

  model_.setDocProps();
  refresh();

  preferenceObserver_ = ScopedObserver(NotificationCenter::defaultCenter(), kPreferenceChangeEvt, nullptr,
                                       [this](const Notification&) {
                                         // AutoConnection runs retranslate at once when the
                                         // notification arrives on this widget's thread and queues
                                         // it otherwise, since widgets may only be changed on
                                         // their own thread.
                                         QMetaObject::invokeMethod(this, [this] { retranslate(); },
                                                                   Qt::AutoConnection);
                                       });
}

// Changes texts in place, so the fields and their connections survive a language change.
// fillChoices empties the boxes and loses their selection, so refresh has to come after it.
void T2IDController::retranslate() {
  for (auto& [w, id] : labels_) {
    // A check box carries its own text and has an empty label column; for other controls the text
    // sits in the form's label.
    if (auto* b = qobject_cast<QCheckBox*>(w)) {
      b->setText(text(id.c_str()));
    } else if (auto* l = qobject_cast<QLabel*>(form_->labelForField(w))) {
      l->setText(text(id.c_str()));
    }
  }
  for (int c = 0; c < T2IDModel::kCheckCount; ++c)
    errors_[c]->setText(text(T2IDModel::errorTextId(static_cast<T2IDModel::Check>(c))));
  // Empty date fields show their format in grey.
  for (const char* date : {"fromFiscal", "fromTo"})
    if (auto it = fields_.find(date); it != fields_.end()) it->second->setPlaceholderText(OptionsMgr::isEnglish() ? "YYYYMMDD" : "AAAAMMJJ");
  fillChoices();
  refresh();
}

// Items carry the abbreviation, which the model stores as the English name.
void T2IDController::fillProvinceList(QComboBox* box, bool provinces, bool states) {
  box->clear();
  // The blank first item means nothing is chosen. Its data is empty too, and other methods count
  // on it being index 0.
  box->addItem(QString(), QString());
  if (provinces)
    for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 19}) {
      std::string shown = ProvinceCodeMapping::getFullProvNameFromOurCode(code);
      std::string abbr = ProvinceCodeMapping::getShortProvNameFromOurCode(code);
      // Shows the abbreviation when the mapping has no full name, so that no entry appears blank.
      box->addItem(qs(shown.empty() ? abbr : shown), qs(abbr));
    }
  if (states)
    for (int code = 101; code <= 159; ++code) {
      std::string abbr = ProvinceCodeMapping::getShortProvNameFromOurCode(code);
      // Codes in this range without an abbreviation are gaps and get no item.
      if (abbr.empty()) continue;
      std::string shown = ProvinceCodeMapping::getFullProvNameFromOurCode(code);
      box->addItem(qs(shown.empty() ? abbr : shown), qs(abbr));
    }
}

// Canadian provinces for Canada, states for the United States, nothing to choose elsewhere;
// a stored province of another list still shows.
void T2IDController::fillProvincesOfAddress() {
  // An empty country counts as Canada. The list is rebuilt only when the country differs from the
  // one it was last filled for; otherwise only the selection is set.
  QComboBox* box = choices_["provinceAddress"];
  const std::string country = model_.country().empty() ? "CA" : model_.country();
  if (country != provincesCountry_) {
    // Restores the earlier value instead of clearing the flag, because this also runs inside
    // refresh. Setting it to false here would end refresh's guard halfway, and its later
    // setChecked calls would write to the model.
    const bool wasRefreshing = refreshing_;
    refreshing_ = true;
    fillProvinceList(box, country == "CA", country == "US");
    provincesCountry_ = country;
    refreshing_ = wasRefreshing;
  }
  const std::string stored = model_.provinceAddressCode();
  // An empty code or "0" stands for no province and adds nothing. With country US and a stored
  // Canadian province, findData gives -1 and that province is appended as an extra item.
  if (!stored.empty() && stored != "0" && box->findData(qs(stored)) < 0) {
    std::string shown = ProvinceCodeMapping::getProvinceFullName(stored);
    box->addItem(qs(shown.empty() ? stored : shown), qs(stored));
  }
  const int i = box->findData(qs(stored));
  box->setCurrentIndex(i < 0 ? 0 : i);
}

// Adds a line edit with its row and records it for lookup and retranslation. With a null setter
// only the typing signal is connected, and the caller must handle the commit.
QLineEdit* T2IDController::addField(const std::string& property, const char* label,
                                    void (T2IDModel::*set)(const std::string&)) {
  auto* f = new QLineEdit(this);
  f->setObjectName(qs(property));
  fields_[property] = f;
  form_->addRow(text(label), f);
  labels_.push_back({f, label});
  connect(f, &QLineEdit::textEdited, this, &T2IDController::edited);
  if (set)
    connect(f, &QLineEdit::editingFinished, this, [this, f, set] {
      // refresh can disable the field that has the focus, and losing the focus may emit
      // editingFinished; such a signal is no edit by the user.
      if (refreshing_) return;
      // Marks the edit as committed, so that hasUncommittedEdit no longer reports it and
      // commitEditing does not emit for it again.
      f->setModified(false);
      touched_.insert(f);
      const QString typed = f->text().trimmed();
      (model_.*set)(ss(typed));
      // A refused date stays as typed, marked, until it is mended.
      if (f == fields_["fromFiscal"] || f == fields_["fromTo"]) {
        // Must be read after the setter has run, since it tells how the model took the value just
        // passed.
        const std::string& refusal = f == fields_["fromFiscal"] ? model_.fromRefusal() : model_.toRefusal();
        // An accepted date drops any earlier refused text; otherwise the next refresh would put
        // the old text back over the good date.
        if (refusal.empty()) refused_.erase(f);
        else refused_[f] = typed;
        // Shows the date as the model now holds it, or the refused text again, and validates the
        // period anew.
        refresh();
        return;
      }
      showChecks();
    });
  return f;
}

// The form's label column stays empty because the check box shows the text itself.
QCheckBox* T2IDController::addFlag(const std::string& property, const char* label, void (T2IDModel::*set)(bool)) {
  auto* b = new QCheckBox(text(label), this);
  b->setObjectName(qs(property));
  flags_[property] = b;
  form_->addRow(QString(), b);
  labels_.push_back({b, label});
  connect(b, &QCheckBox::toggled, this, [this, set](bool on) {
    // toggled is also emitted when code calls setChecked, as refresh does, so without this test
    // loading the form would call the setter.
    if (refreshing_) return;
    (model_.*set)(on);
    showChecks();
  });
  return b;
}

// Rebuilds the boxes in the current language. Clearing them drops their selection, so callers
// follow up with refresh.
void T2IDController::fillChoices() {
  bool english = OptionsMgr::isEnglish();
  QComboBox* country = choices_["country"];
  country->clear();
  for (const auto& c : kCountries) country->addItem(english ? c.english : c.french, c.code);

  auto addProvinces = [](QComboBox* box, bool) { fillProvinceList(box, true, false); };
  addProvinces(choices_["provinceOfReturn"], false);
  // Matches no country code, which forces fillProvincesOfAddress to rebuild the list. The country
  // itself may be unchanged, but the names must appear in the new language.
  provincesCountry_ = std::string("?");  // a std::string: GCC 12 falsely warns -Wrestrict on a literal here
  fillProvincesOfAddress();

  QComboBox* type = choices_["companyType"];
  type->clear();
  // The blank item keeps index 0 for no type, so a real type always has an index above 0.
  type->addItem(QString());
  for (const auto& t : CompanyTypeMapping::companyTypesOptions()) type->addItem(qs(t));

  QComboBox* lang = choices_["isLangOfRetEnglish"];
  lang->clear();
  lang->addItem(text("English"));
  lang->addItem(text("French"));
}

// Typing sets a line edit's modified flag; a commit or a setText clears it. Boxes and flags need
// no such test, as they write to the model at once.
bool T2IDController::hasUncommittedEdit() const {
  for (const auto& [property, f] : fields_)
    if (f->isModified()) return true;
  return false;
}

// Emits the same signal as leaving the field, so the usual handlers do the work and a command
// cannot bypass them.
void T2IDController::commitEditing() {
  // A field left by a command (Save, Close, a menu) rather than by the focus still writes.
  for (const auto& [property, f] : fields_)
    if (f->isModified()) Q_EMIT f->editingFinished();
}

void T2IDController::refresh() {
  // Raised for the whole fill and lowered before the checks are shown; an early return in between
  // would leave the handlers switched off.
  refreshing_ = true;
  // setText clears the modified flag and does not emit textEdited, so filling a field does not
  // look like typing.
  auto set = [this](const char* p, const std::string& v) { fields_[p]->setText(qs(v)); };
  set("corpName", model_.corpName().value_or(""));
  set("addressLine1", model_.addressLine1());
  set("addressLine2", model_.addressLine2());
  set("city", model_.city());
  set("postalCode", model_.postalCodeInUse() ? model_.postalCode() : std::string());
  set("zipCode", model_.zipCode());
  set("email", model_.email());
  set("phone", model_.phone());
  set("fax", model_.fax());
  set("federalBusNoMain", model_.federalBusNoMain());
  set("federalBusNoRC", model_.federalBusNoRC());
  set("albertaCAN", model_.albertaCAN());
  set("ontarioCTN", model_.ontarioCTN());
  set("quebecNEQ", model_.quebecNEQ());
  set("fromFiscal", model_.fromFiscal());
  set("fromTo", model_.fromTo());
  for (auto& [w, typed] : refused_)
    if (auto* line = qobject_cast<QLineEdit*>(w)) line->setText(typed);
  // Must run before the province is selected below, or a new country's list would not yet contain
  // it.
  fillProvincesOfAddress();
  // Exactly one of the postal code and zip code fields is enabled at a time.
  fields_["postalCode"]->setEnabled(model_.postalCodeInUse());
  fields_["zipCode"]->setEnabled(!model_.postalCodeInUse());

  // A value not in the box selects index 0, which is blank for provinces but Canada for the
  // country box.
  auto selectByData = [](QComboBox* box, const std::string& abbr) {
    int i = box->findData(qs(abbr));
    box->setCurrentIndex(i < 0 ? 0 : i);
  };
  selectByData(choices_["country"], model_.country());
  selectByData(choices_["provinceAddress"], model_.provinceAddressCode());
  selectByData(choices_["provinceOfReturn"], model_.provinceOfReturnCode());
  // Goes through the code so that a type stored in one language can be found among the texts now
  // shown. An unknown type, with no positive code or no matching item, selects the blank entry.
  int code = CompanyTypeMapping::companyTypeCodeFromCoType(model_.companyType());
  int ti = choices_["companyType"]->findText(qs(CompanyTypeMapping::companyTypeFromCompTypeCode(code)));
  choices_["companyType"]->setCurrentIndex(code > 0 && ti > 0 ? ti : 0);
  choices_["isLangOfRetEnglish"]->setCurrentIndex(model_.isLangOfRetEnglish() ? 0 : 1);
  flags_["isCorpNameChanged"]->setChecked(model_.isCorpNameChanged());
  flags_["isCorpAmended"]->setChecked(model_.isCorpAmended());
  flags_["isItTaxPlanner"]->setChecked(model_.isItTaxPlanner());
  refreshing_ = false;
  // Has to precede showChecks, which only reads the results through isValid.
  model_.revalidate();
  showChecks();
}

// Names the controls to mark when a check fails. The fiscal period has two, in the order in which
// their problems are considered; each other check has one. at() is used because operator[] does
// not work on a const map and would insert unknown names.
std::vector<QWidget*> T2IDController::widgetsOf(T2IDModel::Check c) const {
  auto f = [this](const char* p) -> QWidget* { return fields_.at(p); };
  auto b = [this](const char* p) -> QWidget* { return choices_.at(p); };
  switch (c) {
    case T2IDModel::Name: return {f("corpName")};
    case T2IDModel::Address: return {f("addressLine1")};
    case T2IDModel::City: return {f("city")};
    case T2IDModel::PostalCode: return {f("postalCode")};
    case T2IDModel::ProvOfAddress: return {b("provinceAddress")};
    case T2IDModel::ProvOfRet: return {b("provinceOfReturn")};
    case T2IDModel::CorpType: return {b("companyType")};
    case T2IDModel::FedBusNo: return {f("federalBusNoMain")};
    case T2IDModel::FiscalYear: return {f("fromFiscal"), f("fromTo")};
    case T2IDModel::kCheckCount: break;
  }
  return {};
}

namespace {
// Pads with zeros, so 5 March 2024 shows as 2024-03-05, unlike the YYYYMMDD form the fields take.
QString shownDate(const CivilDate& d) {
  return QString::asprintf("%04d-%02d-%02d", d.year, d.month, d.day);
}
// Gives an empty string when the number does not convert to a date.
QString shownDate(double yearDay) {
  auto d = DateConversions::getDTFromDouble(yearDay);
  return d ? shownDate(*d) : QString();
}
}  // namespace

// Reads the label as displayed, so the message names the field in the current language; a control
// without a label gives an empty string.
QString T2IDController::fieldLabel(QWidget* w) const {
  if (auto* l = qobject_cast<QLabel*>(form_->labelForField(w))) return l->text();
  return QString();
}

// Prefers the specific reason a date was refused and otherwise returns the check's general text.
// Only the two date fields have refusals.
QString T2IDController::problemOf(QWidget* w, T2IDModel::Check c) const {
  for (const char* date : {"fromFiscal", "fromTo"}) {
    QLineEdit* f = fields_.at(date);
    if (w != f) continue;
    const std::string& refusal = std::string(date) == "fromFiscal" ? model_.fromRefusal() : model_.toRefusal();
    // Passing both values in one arg call matters: they are replaced in a single pass, so a "%1"
    // typed by the user is not taken for a placeholder.
    if (refusal == "notADate") return text("dateNotADate").arg(fieldLabel(f), f->text());
    if (refusal == "outOfRange")
      return text("dateOutOfRange")
          .arg(fieldLabel(f), f->text(), shownDate(model_.minDateFrom()),
               shownDate(const_cast<T2IDModel&>(model_).maxDateFromAndTo()));
  }
  return text(T2IDModel::errorTextId(c));
}

// Shows the model's check results without changing the model. A failed check shows its label at
// once, but its controls are marked only once touched or filled, so a new form lists what is
// needed without red borders.
void T2IDController::showChecks() {
  for (int i = 0; i < T2IDModel::kCheckCount; ++i) {
    const auto c = static_cast<T2IDModel::Check>(i);
    const bool valid = model_.isValid(c);
    QString why;
    for (QWidget* w : widgetsOf(c)) {
      auto* line = qobject_cast<QLineEdit*>(w);
      auto* box = qobject_cast<QComboBox*>(w);
      // Index 0 counts as empty because the boxes reached here start with a blank item.
      const bool filled = (line && !line->text().isEmpty()) || (box && box->currentIndex() > 0);
      // A field is marked once it was left or holds something; an untouched empty one is not.
      const bool marked = !valid && (touched_.count(w) || filled) && w->isEnabled();
      const QString problem = marked ? problemOf(w, c) : QString();
      // The first marked control supplies the label's text; each marked control still keeps its
      // own problem as its tooltip.
      if (marked && why.isEmpty()) why = problem;
      w->setProperty("idError", marked);
      // The class name becomes the selector, for example "QLineEdit { border: ... }". An empty
      // style sheet removes the mark again.
      w->setStyleSheet(marked ? QString("%1 { border: 2px solid #b00020; }").arg(w->metaObject()->className()) : QString());
      w->setToolTip(problem);
    }
    // With no marked control there is no specific reason, so the general text is restored,
    // replacing any earlier message.
    errors_[i]->setText(why.isEmpty() ? text(T2IDModel::errorTextId(c)) : why);
    errors_[i]->setVisible(!valid);
  }
  // Separate from the checks: it shows or hides a notice in row 0 and marks no field.
  if (model_.outsideFiledPeriods()) {
    validity_->setText(text("filedPeriods").arg(shownDate(model_.firstFiledStart()), shownDate(model_.lastFiledEnd())));
    validity_->show();
  } else {
    validity_->hide();
  }
}

// Uses find, as choice and flag do, so an unknown name gives a null pointer and adds no entry to
// the map. Callers must test the result.
QLineEdit* T2IDController::field(const std::string& p) const {
  auto it = fields_.find(p);
  return it == fields_.end() ? nullptr : it->second;
}
QComboBox* T2IDController::choice(const std::string& p) const {
  auto it = choices_.find(p);
  return it == choices_.end() ? nullptr : it->second;
}
QCheckBox* T2IDController::flag(const std::string& p) const {
  auto it = flags_.find(p);
  return it == flags_.end() ? nullptr : it->second;
}

}  // namespace ld
