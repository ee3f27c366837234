/*
 * Turns a choice in a status box into a member, system values of the own return and an entry in
 * the UI dictionary, then reruns the checks that depend on it and notifies. Changes also arrive
 * from the dictionary through applyMirror, which calls the same setters, but only when the
 * incoming value differs from the member. The derived flags for province, residency and return
 * type decide whether a system value is written for real or as blank or "0", so the setters update
 * those flags before writing. The disability answers and the province are also passed to the
 * partner's return, with taxpayer and spouse keys swapped.
 */
#include "app/personal/IDStatusDataModel.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "app/personal/IDDataModel.h"
#include "app/personal/PersonalKit.h"
#include "helperkit/DateConversions.h"
#include "options/OptionsMgr.h"
#include "options/ProvinceCodeMapping.h"

namespace ld {

using namespace personal;

namespace {
// These are compared with code() of the selected combo item. The value 4 occurs twice because
// residency and non-resident return type are separate lists with their own codes.
constexpr int kProvinceQuebec = 13;
constexpr int kProvinceNonResident = 12;
constexpr int kResidencyEmigrant = 1;
constexpr int kResidencyImmigrant = 2;
constexpr int kResidencyNonResident = 4;
constexpr int kReturnTypeNonResident = 4;

// Shortest text that reads back as the same double, with a point as separator whatever the locale:
// 2010.25 gives "2010.25" and 0 gives "0". The shortest form of a double needs far fewer than 64
// characters, so the buffer cannot overflow.
std::string plainNumber(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative char values, which the bytes of accented letters can be.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

// A yes/no answer: its dictionary key (also its system value), the member, the extra system
// value it writes and the partner's dictionary entry that receives it crosswise.
struct IDStatusDataModel::Flag {
  const char* key;
  // Pointer to member, so that one setFlag can serve every row of the table.
  bool IDStatusDataModel::*member;
  const char* alsoWrites;
  // Null when the answer concerns only this return and nothing is passed to the partner.
  const char* partnerKey;
};

// Table behind setFlag, flagFor and the generic branches of copyExistingProperties and
// applyMirror. Bankruptcy, death and the elective return are absent because they have setters of
// their own that also handle dates or depend on each other. The vector is static and const, so
// pointers into it stay valid.
const std::vector<IDStatusDataModel::Flag>& IDStatusDataModel::flags() {
  using M = IDStatusDataModel;
  static const std::vector<Flag> f = {
      {"bSpNonResident", &M::spouseIsNonResident_, "bCoNonResident", nullptr},
      {"DiscountedReturn", &M::discountedReturn_, nullptr, nullptr},
      {"bLivingAlone", &M::livingAlone_, nullptr, nullptr},
      {"bDisabled", &M::tpIsDisabled_, nullptr, "bSpDisabled"},
      {"bSpDisabled", &M::spIsDisabled_, nullptr, "bDisabled"},
      {"IsDisabilityApproved", &M::tpApproved_, nullptr, "IsSpDisabilityApproved"},
      {"IsSpDisabilityApproved", &M::spApproved_, nullptr, "IsDisabilityApproved"},
      {"qDisabled", &M::tpQuebec_, nullptr, "qSpDisabled"},
      {"qSpDisabled", &M::spQuebec_, nullptr, "qDisabled"},
  };
  return f;
}

const std::vector<std::string>& IDStatusDataModel::labelIds() {
  static const std::vector<std::string> ids = {
      "provinceOfReturnLabel", "resiStatusLabel",   "dateOfArrLabel",       "dateOfDepLabel",     "nrRetTypeLabel",
      "nrProvOfReturnLabel",   "spNonResiLabel",    "bankruptDateLabel",    "discountedReturnLabel",
      "deceasedDateLabel",     "electiveReturnLabel", "maleLabel",          "femaleLabel",        "livingAloneLabel",
      "disablityBoxLabel",     "qDisablityBoxLabel", "tpDisabledLabel",     "spDisabledLabel",    "tpApprovedLabel",
      "spApprovedLabel",       "qTpDisabledLabel",  "qSpDisabledLabel",     "onlyForQuebecResLabel"};
  return ids;
}

// The option is read once here; a later change to it does not reach an existing model.
IDStatusDataModel::IDStatusDataModel() : isNetFile_(OptionsMgr::isNetFile()) {}

// The three lists belong to the parent. Without a parent they are empty, so no item can be found
// in them by code or name.
const ComboItems& IDStatusDataModel::provinceItems() const { return parent_ ? parent_->provinceItems() : noItems(); }
const ComboItems& IDStatusDataModel::residencyItems() const {
  return parent_ ? parent_->residencyStatusItems() : noItems();
}
const ComboItems& IDStatusDataModel::nonResiReturnTypeItems() const {
  return parent_ ? parent_->nonResidentReturnTypeItems() : noItems();
}

// Returns null for a key outside the table, which callers with arbitrary keys must test.
const IDStatusDataModel::Flag* IDStatusDataModel::flagFor(const std::string& key) const {
  for (const auto& f : flags())
    if (key == f.key) return &f;
  return nullptr;
}

// ---- documents ----

void IDStatusDataModel::setTaxSpouseDocument(PersonalReturn* doc) {
  // The direction depends on who has a return. With an own return, its disability answers are
  // pushed to the partner; without one, they are taken from the partner crosswise, so a partner
  // with bSpDisabled "1" makes this box's taxpayer disabled.
  partner_ = doc;
  if (doc_) {
    setSpouseValues();
  } else if (partner_) {
    setTpIsDisabled(partner_->systemText("bSpDisabled") == "1");
    setSpIsDisabled(partner_->systemText("bDisabled") == "1");
    setTpIsDisabledQuebec(partner_->systemText("qSpDisabled") == "1");
    setSpIsDisabledQuebec(partner_->systemText("qDisabled") == "1");
  }
  validateAll();
  notify();
}

// Crosswise copy: the own taxpayer is the partner's spouse, so an own bDisabled of "1" becomes the
// partner's bSpDisabled "1", and the own bSpDisabled becomes the partner's bDisabled.
void IDStatusDataModel::setSpouseValues() {
  if (!doc_ || !partner_) return;
  partner_->setSystemValueAndRaise("bSpDisabled", doc_->systemText("bDisabled"));
  partner_->setSystemValueAndRaise("bDisabled", doc_->systemText("bSpDisabled"));
  partner_->setSystemValueAndRaise("qSpDisabled", doc_->systemText("qDisabled"));
  partner_->setSystemValueAndRaise("qDisabled", doc_->systemText("qSpDisabled"));
}

// Reads the own return's system values, so setProvinceOfReturnValues has to run first.
// ProvOfResOn31 feeds two of the partner's entries.
void IDStatusDataModel::setSpouseProvinceOfReturnValues() {
  const char* const pairs[][2] = {{"SpProvOfResOn31", "ProvOfResOn31"}, {"SpProvinceOfResi", "ProvOfResOn31"},
                                  {"SpProvinceText", "ProvinceText"},   {"SpPROVINCE", "PROVINCE"},
                                  {"SpProvOfResi31Abr", "ProvOfResOn31Abr"}, {"SpPOProvince", "POProvince"}};
  // With a partner, its spouse entries get the own values, or blanks if there is no own return.
  // With only an own return, its spouse entries are blanked, so no province of a removed partner
  // stays behind. With neither, nothing happens.
  for (const auto& p : pairs) {
    if (partner_)
      partner_->setSystemValueAndRaise(p[0], doc_ ? doc_->systemText(p[1]) : "");
    else if (doc_)
      doc_->setSystemValueAndRaise(p[0], "");
  }
}

// ---- system values of one answer ----

void IDStatusDataModel::setProvinceOfReturnValues(const ComboItemPtr& item) {
  // The item shows the name in the current language; the code and abbreviation are looked up from
  // the neutral name, which is also what the return stores.
  std::string neutral = neutralProvinceName(column(item, Col3));
  int provCode = ProvinceCodeMapping::getOurProvCodeFromProvName(neutral);
  std::string abbr = ProvinceCodeMapping::getProvinceCode(neutral);
  // Keys differ by case: "Province" receives the numeric code, "PROVINCE" the upper-case name.
  writeOwn("ProvOfResOn31", std::to_string(provCode));
  writeOwn("Province", std::to_string(provCode));
  writeOwn("ProvinceText", neutral);
  writeOwn("PROVINCE", upper(neutral));
  writeOwn("ProvOfResOn31Abr", abbr);
  writeOwn("POProvince", abbr);
  // The non-resident values depend on flags that a change of province alters, so they are written
  // again from the unchanged selections: leaving the non-resident province blanks both.
  setNonResiReturnTypeValues(nrType_);
  setNonResiProvinceOfReturnValues(nrProvince_);
}

// The date is written again because it counts only for an immigrant or emigrant.
void IDStatusDataModel::setResidencyStatusValues(const ComboItemPtr& item) {
  writeOwn("ResidencyCode", column(item, Col1));
  setArrivalDepartureDateValues(arrDep_);
}

void IDStatusDataModel::setNonResiReturnTypeValues(const ComboItemPtr& item) {
  writeOwn("NRReturnTypeCode", provinceIsNonResi_ ? column(item, Col1) : "");
}

void IDStatusDataModel::setNonResiProvinceOfReturnValues(const ComboItemPtr& item) {
  std::string neutral = neutralProvinceName(column(item, Col3));
  writeOwn("NonResiProvince", nonResiTypeIsNonResi_ ? ProvinceCodeMapping::getProvinceCode(neutral) : "");
  writeOwn("NonResiProvinceText", nonResiTypeIsNonResi_ ? neutral : "");
}

// For other residency statuses the return gets "0", while arrDep_ keeps the date, so choosing
// immigrant or emigrant again brings it back.
void IDStatusDataModel::setArrivalDepartureDateValues(double date) {
  writeOwn("ImmigrationDate", resiStatusIsImmigrantOrEmigrant() ? format3(date) : "0");
}

// All three values hang on deceased_. An elective answer given while deceased_ is false is written
// as no, and becomes yes here once death is set.
void IDStatusDataModel::setDeceasedValues() {
  writeOwn("bDeceased", flag(deceased_));
  writeOwn("DeceasedDate", deceased_ ? format3(deceasedDate_) : "0");
  writeOwn("IsElectiveReturn", flag(deceased_ && elective_));
}

void IDStatusDataModel::setBankruptValues() {
  writeOwn("bBankrupt", flag(bankrupt_));
  writeOwn("BankruptcyDate", bankrupt_ ? plainNumber(bankruptcy_) : "0");
}

// ---- selections ----

void IDStatusDataModel::setProvinceOfReturnSelectedItem(const ComboItemPtr& item) {
  if (isDeallocating_) return;
  // Taken before the member is overwritten: the old code tells a change from a first choice, and
  // the old abbreviation is handed to the parent below.
  const int previousCode = code(provinceOfReturn_);
  const std::string previousAbbr = column(provinceOfReturn_, Col2);
  provinceOfReturn_ = item;
  const int c = code(item);
  // The flags must be set before setProvinceOfReturnValues, which uses them to keep or blank the
  // non-resident values. Code 12 with return type 4 sets both non-resident flags; code 13 sets
  // only the Quebec one.
  provinceIsQuebec_ = c == kProvinceQuebec;
  provinceIsNonResi_ = c == kProvinceNonResident;
  nonResiTypeIsNonResi_ = code(nrType_) == kReturnTypeNonResident && c == kProvinceNonResident;
  bool created = false;
  // The first real province for a box without a return asks the parent to create one. This comes
  // before the values are written, because setSpouseProvinceOfReturnValues reads them from doc_.
  if (c > 0 && !doc_ && parent_) {
    parent_->createSpouseReturn(neutralProvinceName(column(item, Col3)),
                                neutralProvinceName(column(nrProvince_, Col3)));
    created = doc_ != nullptr;
  }
  setProvinceOfReturnValues(item);
  setSpouseProvinceOfReturnValues();
  if (doc_) setDict("ProvinceText", column(item, Col3));
  // A return created just above skips this step. For an existing one, uncommitBoth runs only when
  // a province was already chosen, and the parent is told the former abbreviation.
  if (c > 0 && doc_ && !created) {
    if (previousCode > 0) uncommitBoth();
    if (parent_) parent_->provinceOfReturnSelected(*doc_, previousAbbr);
  }
  // Province and residency are checked against each other, so a change of either reruns both
  // checks.
  validateProvOfReturn();
  validateResidencyStatus();
  notify();
}

// With an own return the parent is told of the selection together with the abbreviation of the
// main province; without one it is asked to create the return from both names.
void IDStatusDataModel::setNonResiProvinceOfReturnSelectedItem(const ComboItemPtr& item) {
  nrProvince_ = item;
  setNonResiProvinceOfReturnValues(item);
  if (doc_) setDict("NonResiProvince", ProvinceCodeMapping::getProvinceCode(column(item, Col3)));
  if (code(item) > 0 && parent_) {
    if (doc_)
      parent_->provinceOfReturnSelected(*doc_, column(provinceOfReturn_, Col2));
    else
      parent_->createSpouseReturn(neutralProvinceName(column(provinceOfReturn_, Col3)),
                                  neutralProvinceName(column(item, Col3)));
  }
  validateNRProvOfResi();
  notify();
}

void IDStatusDataModel::setResidencyStatusSelectedItem(const ComboItemPtr& item) {
  residency_ = item;
  const int c = code(item);
  // Set before setResidencyStatusValues, which decides by these flags whether the date is written.
  resiImmigrant_ = item && c == kResidencyImmigrant;
  resiEmigrant_ = item && c == kResidencyEmigrant;
  resiNonResi_ = item && c == kResidencyNonResident;
  setResidencyStatusValues(item);
  if (doc_) setDict("ResidencyCode", column(item, Col1));
  // Whether a date is required changes with the status: code 1 or 2 needs one, code 4 does not.
  validateArrDepDate();
  validateResidencyStatus();
  validateProvOfReturn();
  notify();
}

void IDStatusDataModel::setNonResiReturnTypeSelectedItem(const ComboItemPtr& item) {
  nrType_ = item;
  nonResiTypeIsNonResi_ = code(item) == kReturnTypeNonResident;
  // The return gets a blank code unless the province is the non-resident one, while the dictionary
  // below keeps the chosen code in either case.
  setNonResiReturnTypeValues(item);
  if (doc_) {
    setDict("NRReturnTypeCode", column(item, Col1));
    doc_->executePageFunctions({"T1_D"});
  }
  validateNRProvOfResi();
  notify();
}

// ---- dates ----

bool IDStatusDataModel::validateDate(const std::string& slashed) {
  int y = 0, m = 0, d = 0;
  if (!splitDate(slashed, y, m, d)) return false;
  return y >= 1801 && m <= 12 && d <= 31;
}

// Turns eight digits into the year-based number kept in the members. Anything of another length,
// or rejected by validateDate, gives 0, which the date checks treat as no date.
double IDStatusDataModel::dateValue(const std::string& digits) const {
  if (digits.size() != 8) return 0;
  std::string formatted = formatDateForDisplay(digits);
  if (!validateDate(formatted)) return 0;
  return DateConversions::yearMMDDToYearNoOfDays(formatted);
}

// The text is rebuilt from the stored number, so rejected input is not returned here.
std::string IDStatusDataModel::arrivalDepartureDate() const { return eightDigits(arrDep_); }
std::string IDStatusDataModel::bankruptcyDate() const { return eightDigits(bankruptcy_); }
std::string IDStatusDataModel::deceasedDate() const { return eightDigits(deceasedDate_); }

// The dictionary receives the digits as entered, even when they are not a usable date. "1999" has
// four digits, so arrDep_ becomes 0 and the check fails for an immigrant, but the dictionary holds
// "1999".
void IDStatusDataModel::setArrivalDepartureDate(const std::string& digits) {
  arrDep_ = dateValue(digits);
  setArrivalDepartureDateValues(arrDep_);
  setDict("ImmigrationDate", digits);
  validateArrDepDate();
  notify();
}

void IDStatusDataModel::setBankruptcyDate(const std::string& digits) {
  bankruptcy_ = dateValue(digits);
  setBankruptValues();
  setDict("BankruptcyDate", digits);
  validateBankruptcyDate();
  notify();
}

void IDStatusDataModel::setDeceasedDate(const std::string& digits) {
  deceasedDate_ = dateValue(digits);
  setDeceasedValues();
  setDict("DeceasedDate", digits);
  validateDeceasedDate();
  notify();
}

// ---- yes/no answers ----

void IDStatusDataModel::setBankrupt(bool b) {
  // The date is cleared while bankrupt_ still has its old value, so observers are notified twice
  // and the check can fail in between. The writes and the check after the change of bankrupt_
  // settle the final state.
  if (!b) setBankruptcyDate("");
  bankrupt_ = b;
  setBankruptValues();
  setDict("bBankrupt", flag(b));
  validateBankruptcyDate();
  notify();
}

void IDStatusDataModel::setDeceased(bool b) {
  // An empty string has no eight digits, so this sets the date to 0 and empties its dictionary
  // entry. elective_ is left alone, though its system value becomes no.
  if (!b) setDeceasedDate("");
  deceased_ = b;
  setDeceasedValues();
  setDict("bDeceased", flag(b));
  validateDeceasedDate();
  notify();
}

void IDStatusDataModel::setElective(bool b) {
  elective_ = b;
  setDeceasedValues();
  // The dictionary keeps the answer itself; the system value also requires deceased_.
  setDict("IsElectiveReturn", flag(b));
  notify();
}

// The return and the dictionary count in opposite ways: index 0 is stored as "1" in the return and
// as "0" in the dictionary.
void IDStatusDataModel::setMaleFemaleSelectedIndex(int i) {
  sexIndex_ = i;
  writeOwn("Sex", i == 0 ? "1" : "0");
  setDict("Sex", std::to_string(i));
  notify();
}

// The member is set before the dictionaries, so if the change comes back through applyMirror it
// compares equal and goes no further. The partner gets it under the swapped key.
void IDStatusDataModel::setFlag(const Flag& f, bool b) {
  this->*f.member = b;
  writeOwn(f.key, flag(b));
  if (f.alsoWrites) writeOwn(f.alsoWrites, flag(b));
  setDict(f.key, flag(b));
  if (f.partnerKey && partner_) partner_->uiProps().set(f.partnerKey, flag(b));
  notify();
}

void IDStatusDataModel::setTpIsDisabled(bool b) {
  if (isDeallocating_) return;
  // Compared before setFlag overwrites the member; setting the same answer again must not call
  // uncommitBoth. The key must stay in flags(), as the pointer is dereferenced unchecked.
  const bool changedFlag = b != tpIsDisabled_;
  setFlag(*flagFor("bDisabled"), b);
  if (changedFlag) uncommitBoth();
}
void IDStatusDataModel::setSpIsDisabled(bool b) { setFlag(*flagFor("bSpDisabled"), b); }
void IDStatusDataModel::setTpIsDisabledQuebec(bool b) { setFlag(*flagFor("qDisabled"), b); }
void IDStatusDataModel::setSpIsDisabledQuebec(bool b) { setFlag(*flagFor("qSpDisabled"), b); }

// Answers with side effects go to their own setters first. bDisabled is in the table too, but
// through setFlag alone it would miss uncommitBoth. Unknown keys are ignored.
void IDStatusDataModel::setAnswer(const std::string& key, bool b) {
  if (key == "bBankrupt") return setBankrupt(b);
  if (key == "bDeceased") return setDeceased(b);
  if (key == "IsElectiveReturn") return setElective(b);
  if (key == "bDisabled") return setTpIsDisabled(b);
  if (const Flag* f = flagFor(key)) setFlag(*f, b);
}

// ---- checks ----

void IDStatusDataModel::validateAll() {
  validateArrDepDate();
  validateBankruptcyDate();
  validateDeceasedDate();
  validateNRProvOfResi();
  validateProvOfReturn();
  validateResidencyStatus();
}

void IDStatusDataModel::validateArrDepDate() {
  // A date is demanded only from an immigrant or emigrant, and 0 fails the comparison. For anyone
  // else the check passes whatever the date.
  arrDepDateIsValid_ = !(resiStatusIsImmigrantOrEmigrant() && !(arrDep_ > 1801.0));
  idInvalid();
}
void IDStatusDataModel::validateBankruptcyDate() {
  bankruptcyDateIsValid_ = !(bankrupt_ && !(bankruptcy_ > 1801.0));
  idInvalid();
}
void IDStatusDataModel::validateDeceasedDate() {
  deceasedDateIsValid_ = !(deceased_ && !(deceasedDate_ > 1801.0));
  idInvalid();
}
void IDStatusDataModel::validateNRProvOfResi() {
  nrProvOfResiIsValid_ = !(nonResiTypeIsNonResi_ && code(nrProvince_) <= 0);
  idInvalid();
}
// Without a residency code any real province will do. Otherwise the non-resident province and
// non-resident status must go together: status 4 with province 12 passes, status 4 with 13 or
// status 2 with 12 fails.
void IDStatusDataModel::validateProvOfReturn() {
  const int r = residency_ ? code(residency_) : 0;
  if (r <= 0)
    provOfReturnIsValid_ = code(provinceOfReturn_) > 0;
  else if (r == kResidencyNonResident)
    provOfReturnIsValid_ = provinceIsNonResi_;
  else
    provOfReturnIsValid_ = !provinceIsNonResi_;
  idInvalid();
}
void IDStatusDataModel::validateResidencyStatus() {
  resiStatusIsValid_ = residency_ != nullptr && (!provinceIsNonResi_ || code(residency_) == kResidencyNonResident);
  idInvalid();
}

bool IDStatusDataModel::idStatusIsValid() const {
  return resiStatusIsValid_ && arrDepDateIsValid_ && bankruptcyDateIsValid_ && deceasedDateIsValid_ &&
         nrProvOfResiIsValid_ && provOfReturnIsValid_;
}

// ---- the dictionary ----

namespace {
// Holds the same keys as kBindKeys. A new key belongs in both lists and, unless it is in flags(),
// needs a branch in copyExistingProperties and in applyMirror.
const char* const kCopyKeys[] = {"ProvinceText", "ResidencyCode", "NRReturnTypeCode", "NonResiProvince",
                                 "ImmigrationDate", "bSpNonResident", "bBankrupt", "BankruptcyDate",
                                 "DiscountedReturn", "bDisabled", "bSpDisabled", "IsDisabilityApproved",
                                 "IsSpDisabilityApproved", "qDisabled", "qSpDisabled", "bDeceased", "DeceasedDate",
                                 "IsElectiveReturn", "Sex", "bLivingAlone"};
const char* const kBindKeys[] = {"ProvinceText", "ResidencyCode", "NRReturnTypeCode", "NonResiProvince",
                                 "ImmigrationDate", "bSpNonResident", "DiscountedReturn", "bBankrupt",
                                 "BankruptcyDate", "bDisabled", "bSpDisabled", "IsDisabilityApproved",
                                 "IsSpDisabilityApproved", "qDisabled", "qSpDisabled", "bDeceased", "DeceasedDate",
                                 "IsElectiveReturn", "Sex", "bLivingAlone"};
bool isDateKey(const std::string& k) { return k == "ImmigrationDate" || k == "BankruptcyDate" || k == "DeceasedDate"; }
}  // namespace

// For each key a stored system value wins, then an entry already in the dictionary, then the
// member.
void IDStatusDataModel::copyExistingProperties() {
  if (!doc_) return;
  PropertyBag& bag = doc_->uiProps();
  for (const char* k : kCopyKeys) {
    const std::string key = k;
    std::string stored = doc_->systemText(key);
    // System values are converted to dictionary form: the province name to the current language,
    // dates from number to eight digits, and sex from "1" to index "0".
    if (!stored.empty()) {
      if (key == "ProvinceText")
        bag.set(key, languageProvinceName(stored));
      else if (isDateKey(key))
        bag.set(key, eightDigits(std::atof(stored.c_str())));
      else if (key == "Sex")
        bag.set(key, stored == "1" ? "0" : "1");
      else
        bag.set(key, stored);
    }
    // Also true for a key just set above, so the members below only fill gaps. Unselected combos
    // and dates of 0 leave the key absent.
    if (bag.has(key)) continue;
    if (key == "ProvinceText") {
      if (provinceOfReturn_) bag.set(key, column(provinceOfReturn_, Col3));
    } else if (key == "ResidencyCode") {
      if (code(residency_) > 0) bag.set(key, column(residency_, Col1));
    } else if (key == "NRReturnTypeCode") {
      if (nrType_) bag.set(key, column(nrType_, Col1));
    } else if (key == "NonResiProvince") {
      if (nrProvince_) bag.set(key, column(nrProvince_, Col2));
    } else if (key == "ImmigrationDate") {
      if (arrDep_ > 1801) bag.set(key, arrivalDepartureDate());
    } else if (key == "BankruptcyDate") {
      if (bankruptcy_ > 1801) bag.set(key, bankruptcyDate());
    } else if (key == "DeceasedDate") {
      if (deceasedDate_ > 1801) bag.set(key, deceasedDate());
    } else if (key == "Sex") {
      bag.set(key, std::to_string(sexIndex_));
    } else if (key == "bBankrupt") {
      bag.set(key, flag(bankrupt_));
    } else if (key == "bDeceased") {
      bag.set(key, flag(deceased_));
    } else if (key == "IsElectiveReturn") {
      bag.set(key, flag(elective_));
    } else if (const Flag* f = flagFor(key)) {
      bag.set(key, flag(this->*f->member));
    }
  }
}

std::span<const char* const> IDStatusDataModel::boundKeys() const { return kBindKeys; }

// Each branch leaves an unchanged value alone, so the writes, checks and notifications of the
// setters run only for a real change.
void IDStatusDataModel::applyMirror(const std::string& key, const std::optional<std::string>& value) {
  if (!value) return;
  const std::string& v = *value;
  // Only "1" counts as yes; any other text is no.
  auto setBool = [&](bool current, void (IDStatusDataModel::*set)(bool)) {
    if ((v == "1") != current) (this->*set)(v == "1");
  };
  if (key == "ProvinceText") {
    if (v == column(provinceOfReturn_, Col3)) return;
    setProvinceOfReturnSelectedItem(itemFrom(provinceItems(), Col3, v));
  } else if (key == "ResidencyCode") {
    if (v == column(residency_, Col1)) return;
    setResidencyStatusSelectedItem(itemFrom(residencyItems(), Col1, v));
  } else if (key == "NRReturnTypeCode") {
    if (v == column(nrType_, Col1)) return;
    setNonResiReturnTypeSelectedItem(itemFrom(nonResiReturnTypeItems(), Col1, v));
  } else if (key == "NonResiProvince") {
    if (v == column(nrProvince_, Col2)) return;
    setNonResiProvinceOfReturnSelectedItem(itemFrom(provinceItems(), Col2, v));
  } else if (isDateKey(key)) {
    // Text that is not a valid date leaves the member as it is.
    if (!validateDate(formatDateForDisplay(v))) return;
    if (key == "ImmigrationDate" && v != arrivalDepartureDate()) setArrivalDepartureDate(v);
    if (key == "BankruptcyDate" && v != bankruptcyDate()) setBankruptcyDate(v);
    if (key == "DeceasedDate" && v != deceasedDate()) setDeceasedDate(v);
  } else if (key == "Sex") {
    int i = std::atoi(v.c_str());
    if (i != sexIndex_) setMaleFemaleSelectedIndex(i);
  } else if (key == "bBankrupt") {
    setBool(bankrupt_, &IDStatusDataModel::setBankrupt);
  } else if (key == "bDeceased") {
    setBool(deceased_, &IDStatusDataModel::setDeceased);
  } else if (key == "IsElectiveReturn") {
    setBool(elective_, &IDStatusDataModel::setElective);
  } else if (const Flag* f = flagFor(key)) {
    if ((v == "1") != this->*f->member) {
      // Same detour as in setAnswer, for the sake of uncommitBoth.
      if (key == "bDisabled")
        setTpIsDisabled(v == "1");
      else
        setFlag(*f, v == "1");
    }
  }
}

}  // namespace ld
