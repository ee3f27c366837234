/*
 * Holds the personal data of one box, the taxpayer's or the spouse's, and carries edits to the
 * box's own return, the partner's return, the property dictionary and, with a shared address, the
 * other box. Text fields run through one table-driven setter; date, province, country and marital
 * status have their own setters along the same path. A completed change is stored, checked,
 * written out and announced with notify. Values also come in through loadFromPartner, when only
 * the partner's return is set, and through applyMirror for dictionary values. Tests for an
 * unchanged value keep these routes from feeding each other without end.
 */
#include "app/personal/IDTaxPayerPersonalDataModel.h"

#include "app/dialogs/DialogTexts.h"
#include "app/personal/IDDataModel.h"
#include "app/personal/PersonalKit.h"
#include "helperkit/DateConversions.h"
#include "helperkit/Validations.h"

namespace ld {

using namespace personal;

namespace {
// Picks the cleaning a field's text gets before it is stored.
enum class Clean { Trim, Name, Street, CareOf };
// Tells when setTextField may return early: Equal when the new text matches the stored one,
// BothEmpty only when both are empty, Never not at all. Setting "Roy" over "Roy" thus ends at once
// for a city but runs in full for a surname.
enum class Stop { Equal, Never, BothEmpty };

std::string clean(Clean c, const std::string& v) {
  switch (c) {
    case Clean::Trim: return trim(v);
    case Clean::Name: return GeneralValidations::removeAllInvalidFromName(v);
    case Clean::Street: return GeneralValidations::removeAllInvalidFromStreet(v);
    case Clean::CareOf: return GeneralValidations::removeFirstInvalidCharactersFromCareOf(v);
  }
  // Reached only by a value outside the enumerators, which then passes unchanged.
  return v;
}

// Leaves out the space when a part is missing: "12" and "Main" give "12 Main", while "12" alone
// stays "12".
std::string joined(const std::string& number, const std::string& street) {
  if (street.empty()) return number;
  if (number.empty()) return street;
  return number + " " + street;
}
}  // namespace

// One text field: its member, cleaning, dictionary key, own system values, partner value,
// validator and whether a same-address box shares it.
struct IDTaxPayerPersonalDataModel::TextField {
  const char* key;
  std::string IDTaxPayerPersonalDataModel::*member;
  Clean clean;
  // Compared with the raw input, before cleaning.
  Stop stop;
  // Also the name by which copyExistingProperties and applyMirror find the field.
  const char* dictKey;
  // The first name is the one copyTextToPartner reads back, so the list must not be empty.
  std::vector<const char*> ownNames;
  const char* partnerName;  // nullptr: not copied (street number and name: own rule)
  // May be null for a field without a check of its own.
  void (IDTaxPayerPersonalDataModel::*validate)();
  // A shared field needs Stop::Equal, because the other box sends the value back and only that
  // test ends the exchange.
  bool shared;
};

// The table drives the setters, the copies to the partner and the dictionary lookups, so a new
// text field needs a row here. Address and street have no partner name because copyStreetToPartner
// handles them.
const std::vector<IDTaxPayerPersonalDataModel::TextField>& IDTaxPayerPersonalDataModel::textFields() {
  using M = IDTaxPayerPersonalDataModel;
  // Built once, on first use, so the pointers that textField returns stay valid.
  static const std::vector<TextField> fields = {
      {"sin", &M::sin_, Clean::Trim, Stop::Never, "SIN", {"SIN"}, "SpSIN", &M::validateSin, false},
      {"name", &M::name_, Clean::Name, Stop::Never, "Firstnames", {"Firstnames"}, "SpName", &M::validateName, false},
      {"surName", &M::surName_, Clean::Name, Stop::BothEmpty, "Surname", {"Surname"}, "SpSurname", &M::validateSurName, false},
      {"address", &M::address_, Clean::Trim, Stop::Equal, "StreetNo", {"StreetNo"}, nullptr, nullptr, true},
      {"street", &M::street_, Clean::Street, Stop::Equal, "StreetName", {"StreetName"}, nullptr, &M::validateStreet, true},
      {"aptNumber", &M::aptNumber_, Clean::Trim, Stop::Equal, "AptNo", {"AptNo"}, "SpApt", nullptr, true},
      {"boxNumber", &M::boxNumber_, Clean::Trim, Stop::Equal, "BoxNo", {"BoxNo"}, "SpBox", &M::validateBoxNo, true},
      {"rrNumber", &M::rrNumber_, Clean::Trim, Stop::Equal, "RRNo", {"RuralRoute", "RRNo"}, "SpRRNo", &M::validateRrNo, true},
      {"city", &M::city_, Clean::Street, Stop::Equal, "City", {"City"}, "SpCity", &M::validateCity, true},
      {"postalCode", &M::postalCode_, Clean::Trim, Stop::Equal, "PCode", {"PCode", "RefundPCode"}, "SpPCode", &M::validatePostalCode, true},
      {"careof", &M::careof_, Clean::CareOf, Stop::Equal, "Address3", {"Address3"}, "SpAddr3", nullptr, true},
      {"email", &M::email_, Clean::Trim, Stop::Equal, "Email", {"Email"}, nullptr, &M::validateEMail, false},
      {"phone", &M::phone_, Clean::Trim, Stop::Equal, "PhoneNo", {"PhoneNo"}, "SpPhone", nullptr, true},
      {"workPhone", &M::workPhone_, Clean::Trim, Stop::Equal, "kWorkPhone", {"kWorkPhone"}, nullptr, nullptr, true},
      {"extension", &M::extension_, Clean::Trim, Stop::Equal, "kWorkPhoneExt", {"kWorkPhoneExt"}, nullptr, nullptr, true},
  };
  return fields;
}

// These ids match the ones the form looks up, "stretLabel" included, so a changed spelling has to
// change in both places.
const std::vector<std::string>& IDTaxPayerPersonalDataModel::labelIds() {
  static const std::vector<std::string> ids = {
      "sinLabel", "nameLabel", "surNameLabel", "maritalStatusLabel", "dateOfBirthLabel", "sameAddressCheckLabel",
      "linkWithSpouseCheckLabel", "addressLabel", "stretLabel", "aptNoLabel", "boxNoLabel", "rrNoLabel",
      "cityLabel", "postalCodeLabel", "provinceLabel", "countryLabel", "emailLabel", "phoneLabel",
      "workPhoneLabel", "extensionLabel", "careOfLabel"};
  return ids;
}

IDTaxPayerPersonalDataModel::IDTaxPayerPersonalDataModel(int yearOfReturn) : yor_(yearOfReturn) {}

// Null for an unknown key is a normal result: setValueForKey and valueForKey then go on to the
// pick-list keys.
const IDTaxPayerPersonalDataModel::TextField* IDTaxPayerPersonalDataModel::textField(const std::string& key) const {
  for (const auto& f : textFields())
    if (key == f.key) return &f;
  return nullptr;
}

// Without a parent the three list getters return noItems(), so callers can search a list without
// testing parent_ first.
const ComboItems& IDTaxPayerPersonalDataModel::maritalItems() const {
  return parent_ ? parent_->maritalStatusItems() : noItems();
}
const ComboItems& IDTaxPayerPersonalDataModel::provinceItems() const {
  return parent_ ? parent_->provinceItems() : noItems();
}
const ComboItems& IDTaxPayerPersonalDataModel::countryItems() const {
  return parent_ ? parent_->countryItems() : noItems();
}

// The two boxes are reached through the parent, so a box without one has no counterpart and shares
// nothing.
IDTaxPayerPersonalDataModel* IDTaxPayerPersonalDataModel::otherBox() const {
  if (!parent_) return nullptr;
  return spouseData_ ? &parent_->tpDataController() : &parent_->spDataController();
}

void IDTaxPayerPersonalDataModel::writePartner(const std::string& name, const std::string& text) {
  if (partner_) partner_->setSystemValueAndRaise(name, text);
}

// ---- documents ----

void IDTaxPayerPersonalDataModel::setTaxSpouseDocument(PersonalReturn* doc) {
  // partner_ is set first because both copy directions use it. A box with its own return pushes
  // its data to the partner; a box without one fills itself from the partner. The checks run in
  // either case, even for a null document, since the SIN check depends on the partner.
  partner_ = doc;
  if (partner_) {
    if (doc_)
      copyAllToPartner();
    else
      loadFromPartner();
  }
  validateAll();
  notify();
}

// The SIN and names are left out here and reach the partner through setTextField. The textField
// results are used without a null test, so these keys must stay in the table.
void IDTaxPayerPersonalDataModel::copyAllToPartner() {
  copyStreetToPartner();
  copyTextToPartner(*textField("aptNumber"));
  copyTextToPartner(*textField("boxNumber"));
  copyTextToPartner(*textField("careof"));
  copyTextToPartner(*textField("city"));
  setSpouseCountry();
  setSpouseDateOfBirth();
  setSpouseMaritalStatus();
  copyTextToPartner(*textField("phone"));
  copyTextToPartner(*textField("postalCode"));
  setSpouseProvince();
  copyTextToPartner(*textField("rrNumber"));
  setSpouseLinkWithSpouse();
  setSpouseSameAddress();
}

// Runs while doc_ is null. Going through the setters gives loaded values the same cleaning and
// checks as typed ones, and also writes the result back to the partner.
void IDTaxPayerPersonalDataModel::loadFromPartner() {
  PersonalReturn& p = *partner_;
  setSin(p.systemText("SpSIN"));
  setName(p.systemText("SpName"));
  setSurName(p.systemText("SpSurname"));
  setAddress(p.systemText("SpStreetNo"));
  setStreet(p.systemText("SpStreet"));
  setAptNumber(p.systemText("SpApt"));
  setBoxNumber(p.systemText("SpBox"));
  setCareof(p.systemText("SpAddr3"));
  setCity(p.systemText("SpCity"));
  // The partner stores the Col2 value, but the box keeps the Col3 name. With no match the current
  // country stays.
  if (auto c = itemFrom(countryItems(), Col2, p.systemText("SpCountry"))) setCountrySelectedItem(column(c, Col3));
  std::string dob = p.systemText("spDOB");
  // The partner holds the date as a number in text form, while setDateOfBirth takes eight digits.
  if (!dob.empty()) setDateOfBirth(eightDigits(std::atof(dob.c_str())));
  if (auto m = itemFrom(maritalItems(), Col1, p.systemText("SpMStatus"))) setMaritalStatusSelectedItem(m);
  setPhone(p.systemText("SpPhone"));
  setPostalCode(p.systemText("SpPCode"));
  std::string prov = p.systemText("SpProvince");
  if (!prov.empty())
    if (auto it = itemFrom(provinceItems(), Col3, languageProvinceName(prov))) setProvinceSelectedItem(it);
  setRrNumber(p.systemText("SpRRNo"));
  // Assigned directly, so that loading does not call setLinked on the parent. The validateAll that
  // follows takes the flag into account.
  linkWithSpouse_ = p.systemText("IsLinkedReturn") == "1";
  // Comes after the address fields: in the spouse's box, turning this on first caches the address
  // just loaded and then replaces it with the taxpayer's.
  setSameAddress(p.systemText("bSpSameAddress") == "1");
}

// ---- copying to the partner ----

void IDTaxPayerPersonalDataModel::copyTextToPartner(const TextField& f) {
  // Fields without a partner name, such as the e-mail, stop here.
  if (!partner_ || !f.partnerName) return;
  // With an own return, the value is read back from it under the first own name, so the own value
  // must be written before this call. For rrNumber that name is "RuralRoute".
  std::string source = doc_ ? doc_->systemText(f.ownNames.front()) : this->*f.member;
  partner_->setSystemValueAndRaise(f.partnerName, source);
}

// Applies only while the box has no return of its own, and writes only the parts that are not
// empty. The number goes out under two names.
void IDTaxPayerPersonalDataModel::copyStreetToPartner() {
  if (!partner_ || doc_) return;
  if (!address_.empty()) {
    writePartner("SpAddr1", address_);
    writePartner("SpStreetNo", address_);
  }
  if (!street_.empty()) writePartner("SpStreet", street_);
}

// Sends the neutral name, from the own return if there is one and otherwise translated from the
// selected item. loadFromPartner does the reverse.
void IDTaxPayerPersonalDataModel::setSpouseProvince() {
  if (!partner_) return;
  std::string neutral = doc_ ? doc_->systemText("ProvRes") : (province_ ? neutralProvinceName(column(province_, Col3)) : "");
  writePartner("SpProvince", neutral);
  writePartner("SpProvinceText", neutral);
}

// Finds the item by Col2 from the return, or by the Col3 name kept in the box. If neither matches,
// the partner's country is left as it was.
void IDTaxPayerPersonalDataModel::setSpouseCountry() {
  if (!partner_) return;
  ComboItemPtr item = doc_ ? itemFrom(countryItems(), Col2, doc_->systemText("Country"))
                           : itemFrom(countryItems(), Col3, country_);
  if (item) writePartner("SpCountry", column(item, Col2));
}

// Reads the status back from the own return, so the setter has to write it there first.
void IDTaxPayerPersonalDataModel::setSpouseMaritalStatus() {
  if (!partner_) return;
  writePartner("SpMStatus", doc_ ? doc_->systemText("MaritalStatus") : column(maritalStatus_, Col1));
}

void IDTaxPayerPersonalDataModel::setSpouseDateOfBirth() {
  if (!partner_) return;
  std::string source = doc_ ? doc_->systemText("DateofB") : format3(dateOfBirth_);
  // With no source text, the partner keeps its date and age.
  if (source.empty()) return;
  writePartner("spDOB", source);
  int year = 0;
  auto slashed = DateConversions::yearNoOfDaysToYYYYMMDD(std::atof(source.c_str()));
  if (slashed.size() >= 4) year = std::atoi(slashed.substr(0, 4).c_str());
  // The age is the year of return less the birth year, whatever the month: born in 1980 with a
  // return for 2020 gives 40. If no year can be read, the age is "0".
  writePartner("spAge", std::to_string(year > 0 ? yor_ - year : 0));
}

void IDTaxPayerPersonalDataModel::setSpouseLinkWithSpouse() {
  if (partner_) writePartner("IsLinkedReturn", flag(linkWithSpouse_));
}

void IDTaxPayerPersonalDataModel::setSpouseSameAddress() {
  if (partner_) writePartner("bSpSameAddress", flag(sameAddress_));
}

// ---- field setters ----

void IDTaxPayerPersonalDataModel::setTextField(const TextField& f, const std::string& v) {
  std::string& field = this->*f.member;
  if (f.stop == Stop::Equal && field == v) return;
  if (f.stop == Stop::BothEmpty && field.empty() && v.empty()) return;
  std::string cleaned = clean(f.clean, v);
  field = cleaned;
  const std::string key = f.key;
  const bool isSin = key == "sin";
  // The SIN check waits until after the writes, because it compares "SIN" with "SpSIN" in the
  // partner's return, and the second is written just below.
  if (f.validate && !isSin) (this->*f.validate)();
  for (const char* n : f.ownNames) writeOwn(n, cleaned);
  // Number and street also exist as one joined line under three names, so a change to either part
  // rebuilds it from both members.
  if (key == "address" || key == "street") {
    std::string j = joined(address_, street_);
    for (const char* n : {"Address", "RefundAddress", "StreetAdress"}) writeOwn(n, j);
    copyStreetToPartner();
  } else {
    copyTextToPartner(f);
  }
  if (isSin) validateSin();
  setDict(f.dictKey, cleaned);
  if (sameAddress_) {
    if (f.shared) {
      // The other box stores the text and, being ticked too, sends it back here. The stored value
      // is then equal, so the Stop::Equal test ends the exchange.
      if (auto* o = otherBox()) o->setValueForKey(key, cleaned);
    } else if (key == "email" && partner_) {
      // The e-mail is not shared, but it is among the cached values put back on unticking.
      // Updating the cache keeps an e-mail typed in the spouse's box while it was ticked.
      partner_->uiProps().set("cacheEmail", cleaned);
    }
  }
  notify();
}

// Each of these setters uses the table row without a null test, so its key must match a row
// exactly.
void IDTaxPayerPersonalDataModel::setSin(const std::string& v) { setTextField(*textField("sin"), v); }
void IDTaxPayerPersonalDataModel::setName(const std::string& v) { setTextField(*textField("name"), v); }
void IDTaxPayerPersonalDataModel::setSurName(const std::string& v) { setTextField(*textField("surName"), v); }
void IDTaxPayerPersonalDataModel::setAddress(const std::string& v) { setTextField(*textField("address"), v); }
void IDTaxPayerPersonalDataModel::setStreet(const std::string& v) { setTextField(*textField("street"), v); }
void IDTaxPayerPersonalDataModel::setAptNumber(const std::string& v) { setTextField(*textField("aptNumber"), v); }
void IDTaxPayerPersonalDataModel::setBoxNumber(const std::string& v) { setTextField(*textField("boxNumber"), v); }
void IDTaxPayerPersonalDataModel::setRrNumber(const std::string& v) { setTextField(*textField("rrNumber"), v); }
void IDTaxPayerPersonalDataModel::setCity(const std::string& v) { setTextField(*textField("city"), v); }
void IDTaxPayerPersonalDataModel::setPostalCode(const std::string& v) { setTextField(*textField("postalCode"), v); }
void IDTaxPayerPersonalDataModel::setCareof(const std::string& v) { setTextField(*textField("careof"), v); }
void IDTaxPayerPersonalDataModel::setEmail(const std::string& v) { setTextField(*textField("email"), v); }
void IDTaxPayerPersonalDataModel::setPhone(const std::string& v) { setTextField(*textField("phone"), v); }

// Turns the stored number back into the eight-digit form that setDateOfBirth accepts.
std::string IDTaxPayerPersonalDataModel::dateOfBirth() const { return eightDigits(dateOfBirth_); }

// The year may run from 1801 to the year of return, both included, so with a return for 2020 a
// birth year of 2021 fails.
bool IDTaxPayerPersonalDataModel::validateDate(const std::string& slashed) const {
  int y = 0, m = 0, d = 0;
  if (!splitDate(slashed, y, m, d)) return false;
  return y >= 1801 && y <= yor_ && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

// Accepts exactly eight characters. A bad date resets the number to 0, the mark for no date, and
// so does text of another length.
void IDTaxPayerPersonalDataModel::setDateOfBirth(const std::string& text) {
  if (isDeallocating_) return;
  const double previous = dateOfBirth_;
  std::string typed = text;
  if (typed.size() == 8) {
    std::string formatted = formatDateForDisplay(typed);
    if (validateDate(formatted)) {
      dateOfBirth_ = DateConversions::yearMMDDToYearNoOfDays(formatted);
      // The same limit as in validateDob, so the parts are written only for a date that will pass.
      // The slashed text splits into year, month and day: "19800515" gives 1980, 05 and 15.
      if (dateOfBirth_ > 1801) {
        auto parts = splitSlash(formatted);
        writeOwn("DOB", formatted);
        writeOwn("DateofB", format3(dateOfBirth_));
        writeOwn("MOB", parts[1]);
        writeOwn("MofB", parts[1]);
        writeOwn("DofB", parts[2]);
        writeOwn("YOB", parts[0]);
        writeOwn("YofB", parts[0]);
      }
    } else {
      dateOfBirth_ = 0;
      // A rejected eight-character date reaches the dictionary as empty text.
      typed.clear();
    }
  } else {
    dateOfBirth_ = 0;
  }
  validateDob();
  // Clears the date and its parts together, so the own return does not keep pieces of an earlier
  // date. This has to follow validateDob, which sets the flag.
  if (!dobIsValid_)
    for (const char* n : {"DOB", "DateofB", "MOB", "MofB", "DofB", "YOB", "YofB"}) writeOwn(n, "");
  setSpouseDateOfBirth();
  setDict("DOB", typed);
  // A first date does not touch the commit state; only replacing or clearing an existing one does.
  if (previous > 0) uncommitBoth();
  notify();
}

void IDTaxPayerPersonalDataModel::setMaritalStatusSelectedItem(const ComboItemPtr& item) {
  if (isDeallocating_) return;
  const int previous = code(maritalStatus_);
  // With both returns present and a status already chosen, a change to a code of 3 or more is
  // refused. Nothing is stored, and notify lets the form show the old status again.
  if (doc_ && partner_ && previous > 0 && code(item) >= 3) {
    if (parent_ && parent_->host().showMessage) parent_->host().showMessage("UnLinkToProceed");
    notify();
    return;
  }
  if (item != maritalStatus_) {
    maritalStatus_ = item;
    // Only the taxpayer's box reports its status to the parent, and only when the item really
    // changed.
    if (!spouseData_ && parent_) parent_->tpMaritalStatusChanged();
  }
  writeOwn("MaritalStatus", column(maritalStatus_, Col1));
  setSpouseMaritalStatus();
  setDict("MaritalStatus", column(maritalStatus_, Col1));
  validateMaritalStatus();
  if (previous > 0) uncommitBoth();
  notify();
}

void IDTaxPayerPersonalDataModel::setProvinceSelectedItem(const ComboItemPtr& item) {
  // Ends the exchange between two boxes with the same address: the other box passes the same item
  // back, and province_ already holds it.
  if (item == province_) return;
  province_ = item;
  validateProvince();
  std::string name = column(item, Col3);
  // The own return gets the neutral name, while the dictionary gets the name in the current
  // language. applyMirror accepts either form.
  writeOwn("ProvRes", neutralProvinceName(name));
  writeOwn("Prov", column(item, Col2));
  writeOwn("POProv", column(item, Col2));
  setSpouseProvince();
  setDict("ProvRes", name);
  if (sameAddress_)
    if (auto* o = otherBox()) o->setProvinceSelectedItem(item);
  notify();
}

// The box keeps the country's name, but the return and the dictionary get the matching item's Col2
// value.
void IDTaxPayerPersonalDataModel::setCountrySelectedItem(const std::string& countryName) {
  if (countryName == country_) return;
  country_ = countryName;
  auto item = itemFrom(countryItems(), Col3, countryName);
  writeOwn("Country", column(item, Col2));
  setSpouseCountry();
  setDict("Country", column(item, Col2));
  if (sameAddress_)
    if (auto* o = otherBox()) o->setCountrySelectedItem(countryName);
  // The postal code rule depends on the country, so the code is checked again although its text
  // did not change.
  validatePostalCode();
  notify();
}

// Called on the spouse's box, this drives both boxes; called on the taxpayer's, it only records
// the flag. A repeated value returns at once.
void IDTaxPayerPersonalDataModel::setSameAddress(bool b) {
  if (b == sameAddress_) return;
  sameAddress_ = b;
  if (b && spouseData_) {
    // The spouse's own address must be cached before the next call overwrites it, or unticking
    // would have nothing to restore.
    cacheAddressProperties();
    copyAddressValuesFromTP();
  }
  if (doc_) {
    setDict("SameAddress", flag(b));
    writeOwn("SameAddress", flag(b));
  }
  setSpouseSameAddress();
  if (spouseData_ && parent_) {
    // The taxpayer's box is not a spouse box, so this call goes no deeper.
    parent_->tpDataController().setSameAddress(b);
    // sameAddress_ is already false here, so the restored address stays in this box and does not
    // overwrite the taxpayer's.
    if (!b) copyAddressValuesFromCache();
  }
  notify();
}

void IDTaxPayerPersonalDataModel::setLinkWithSpouse(bool b) {
  if (b == linkWithSpouse_) return;
  linkWithSpouse_ = b;
  // The flag must be set first: an empty SIN is accepted for a spouse only while the two are not
  // linked.
  validateSin();
  if (partner_) {
    partner_->setSystemValueAndRaise("IsLinkedReturn", flag(b));
    partner_->uiProps().set("IsLinkedReturn", flag(b));
  }
  if (parent_) parent_->setLinked(b);
  notify();
}

// ---- same address ----

namespace {
// Pairs of cache name and model key. Saving and restoring share the table, so they cannot drift
// apart.
const char* const kCacheKeys[][2] = {
    {"cacheAddress", "address"},     {"cacheStreet", "street"},       {"cacheAptNumber", "aptNumber"},
    {"cacheBoxNumber", "boxNumber"}, {"cacheRrNumber", "rrNumber"},   {"cacheCity", "city"},
    {"cachePostalCode", "postalCode"}, {"cacheEmail", "email"},      {"cachePhone", "phone"},
    {"cacheWorkPhone", "workPhone"}, {"cacheExtension", "extension"}, {"cacheCareOf", "careof"},
};
}

// The cache lives in the partner's property bag, so without a partner nothing is kept. Province
// and country are not text fields and are stored separately, the province by its Col2 value.
void IDTaxPayerPersonalDataModel::cacheAddressProperties() {
  if (!partner_) return;
  PropertyBag& bag = partner_->uiProps();
  for (const auto& k : kCacheKeys) bag.set(k[0], valueForKey(k[1]));
  bag.set("cacheProvinceSelectedItem", column(province_, Col2));
  bag.set("cacheCountrySelectedItem", country_);
}

void IDTaxPayerPersonalDataModel::copyAddressValuesFromCache() {
  if (!partner_) return;
  PropertyBag& bag = partner_->uiProps();
  // A value missing from the cache comes back as empty text and clears the field.
  for (const auto& k : kCacheKeys) setValueForKey(k[1], bag.get(k[0]).value_or(""));
  // A province that cannot be found leaves the current one in place.
  if (auto it = itemFrom(provinceItems(), Col2, bag.get("cacheProvinceSelectedItem").value_or("")))
    setProvinceSelectedItem(it);
  setCountrySelectedItem(bag.get("cacheCountrySelectedItem").value_or(""));
}

void IDTaxPayerPersonalDataModel::copyAddressValuesFromTP() {
  if (!parent_) return;
  auto& tp = parent_->tpDataController();
  for (const char* k : {"address", "street", "aptNumber", "boxNumber", "rrNumber", "city", "postalCode", "email",
                        "phone", "workPhone", "extension", "careof"}) {
    // The taxpayer's e-mail only fills a gap; one the spouse already has is kept.
    if (std::string(k) == "email" && !email_.empty()) continue;
    setValueForKey(k, tp.valueForKey(k));
  }
  setProvinceSelectedItem(tp.provinceSelectedItem());
  setCountrySelectedItem(tp.countrySelectedItem());
}

// Pick-list keys take the column that valueForKey returns for them, so a value read there can be
// set here. An unknown key is ignored.
void IDTaxPayerPersonalDataModel::setValueForKey(const std::string& key, const std::string& text) {
  if (const TextField* f = textField(key)) return setTextField(*f, text);
  if (key == "provinceSelectedItem") return setProvinceSelectedItem(itemFrom(provinceItems(), Col2, text));
  if (key == "countrySelectedItem") return setCountrySelectedItem(text);
  if (key == "maritalStatusSelectedItem") return setMaritalStatusSelectedItem(itemFrom(maritalItems(), Col1, text));
}

std::string IDTaxPayerPersonalDataModel::valueForKey(const std::string& key) const {
  if (const TextField* f = textField(key)) return this->*f->member;
  if (key == "provinceSelectedItem") return column(province_, Col2);
  if (key == "countrySelectedItem") return country_;
  if (key == "maritalStatusSelectedItem") return column(maritalStatus_, Col1);
  return "";
}

// ---- checks ----

void IDTaxPayerPersonalDataModel::validateAll() {
  validateSin();
  validateName();
  validateSurName();
  validateMaritalStatus();
  validateDob();
  validateCity();
  validateStreet();
  validateRrNo();
  validateBoxNo();
  validatePostalCode();
  validateEMail();
  validateProvince();
}

// Three outcomes are tried in turn: the same SIN as the taxpayer's, a well-formed SIN found in no
// other document, and an empty SIN that is allowed. The tooltip id starts as "invalidSin" and
// changes only for the two duplicate cases.
void IDTaxPayerPersonalDataModel::validateSin() {
  sinErrorTooltipId_ = "invalidSin";
  const bool acceptable = !sin_.empty() && SINValidation::ValidateSIN(sin_);
  bool done = false;
  // Two empty numbers are not the same SIN.
  if (spouseData_ && partner_ && !sin_.empty() && partner_->systemText("SIN") == partner_->systemText("SpSIN")) {
    sinErrorTooltipId_ = "tpSpSameSin";
    sinIsValid_ = false;
    done = true;
  }
  if (!done && acceptable) {
    PersonalReturn* found = nullptr;
    // Without a parent or a search callback, found stays null and the SIN counts as unique.
    if (parent_ && parent_->host().findDocumentBySin) found = parent_->host().findDocumentBySin(sin_, doc_, partner_);
    if (!found) {
      sinIsValid_ = true;
      done = true;
    } else {
      sinErrorTooltipId_ = "duplicateSin";
    }
  }
  // A duplicate also ends here and fails, because its text is not empty. An empty SIN passes only
  // in the spouse's box while not linked.
  if (!done) sinIsValid_ = spouseData_ && !linkWithSpouse_ && sin_.empty();
  idInvalid();
}

void IDTaxPayerPersonalDataModel::validateName() {
  // The spouse's first name may stay empty; the surname check makes no such exception.
  nameIsValid_ = spouseData_ || !name_.empty();
  idInvalid();
}
void IDTaxPayerPersonalDataModel::validateSurName() {
  surNameIsValid_ = !surName_.empty();
  idInvalid();
}
void IDTaxPayerPersonalDataModel::validateMaritalStatus() {
  // A code above 0 marks a real choice from the list; validateProvince uses the same rule.
  maritalStatusIsValid_ = code(maritalStatus_) > 0;
  idInvalid();
}
void IDTaxPayerPersonalDataModel::validateDob() {
  // Anything up to 1801, including the 0 that stands for no date, is invalid.
  dobIsValid_ = dateOfBirth_ > 1801.0;
  idInvalid();
}
void IDTaxPayerPersonalDataModel::validateCity() {
  cityIsValid_ = !city_.empty();
  idInvalid();
}
void IDTaxPayerPersonalDataModel::validateStreet() {
  streetIsValid_ = !street_.empty();
  idInvalid();
}
void IDTaxPayerPersonalDataModel::validateRrNo() {
  rrNoIsValid_ = !rrNumber_.empty();
  idInvalid();
}
void IDTaxPayerPersonalDataModel::validateBoxNo() {
  boxNoIsValid_ = !boxNumber_.empty();
  idInvalid();
}
void IDTaxPayerPersonalDataModel::validatePostalCode() {
  auto item = itemFrom(countryItems(), Col3, country_);
  // Only the country with code 1 requires exactly six characters: there "K1A0B1" passes and "K1A
  // 0B1", with seven, fails. For other countries any text will do.
  postalCodeIsValid_ = code(item) != 1 || postalCode_.size() == 6;
  idInvalid();
}
void IDTaxPayerPersonalDataModel::validateEMail() {
  // The e-mail is optional, so only text that is present is tested.
  emailIsValid_ = email_.empty() || EmailValidation::validateEmail(email_);
  idInvalid();
}
void IDTaxPayerPersonalDataModel::validateProvince() {
  provinceIsValid_ = code(province_) > 0;
  idInvalid();
}

// The rural route and box flags are not named here; the address counts through the combined street
// check, the one the form's street mark shows.
bool IDTaxPayerPersonalDataModel::iDIsValid() const {
  return sinIsValid_ && nameIsValid_ && surNameIsValid_ && dobIsValid_ && maritalStatusIsValid_ && provinceIsValid_ &&
         cityIsValid_ && streetRROrBoxIsValidForProf() && postalCodeIsValid_ && emailIsValid_;
}

// Only the id is stored and the text is looked up on each call, so the tooltip can follow the
// language.
std::string IDTaxPayerPersonalDataModel::sinErrorTooltip() const { return DialogTexts::text(sinErrorTooltipId_, "ID"); }

// ---- the dictionary ----

namespace {
const char* const kCopyKeys[] = {"SIN",    "MaritalStatus", "Firstnames", "Surname",       "DOB",           "StreetNo",
                                 "StreetName", "AptNo",     "BoxNo",      "RRNo",          "City",          "Email",
                                 "PhoneNo", "kWorkPhone",   "kWorkPhoneExt", "PCode",      "Address3",      "SameAddress",
                                 "IsLinkedReturn", "Country", "ProvRes"};
// A bound key needs its own branch in applyMirror or a dictKey in the field table, or its values
// are ignored.
const char* const kBindKeys[] = {"SIN",   "MaritalStatus", "Firstnames", "Surname", "DOB",      "StreetNo", "StreetName",
                                 "AptNo", "BoxNo",         "RRNo",       "City",    "PhoneNo",  "kWorkPhone",
                                 "kWorkPhoneExt", "PCode", "Address3",   "IsLinkedReturn", "Country", "ProvRes",
                                 "SameAddress", "Email"};  // the e-mail too, or an opened return shows none
}  // namespace

// Fills the dictionary of the own return. A value stored in the return wins, then one already in
// the dictionary, and last the one in this box.
void IDTaxPayerPersonalDataModel::copyExistingProperties() {
  if (!doc_) return;
  PropertyBag& bag = doc_->uiProps();
  for (const char* k : kCopyKeys) {
    const std::string key = k;
    if (key == "Country") continue;  // step 3
    std::string stored = doc_->systemText(key);
    // The dictionary holds the date as plain digits, the form setDateOfBirth passes to it, so the
    // slashes go.
    if (!stored.empty()) bag.set(key, key == "DOB" ? removeSlashes(stored) : stored);
    if (bag.has(key)) continue;
    std::string mine;
    if (key == "MaritalStatus") {
      if (maritalStatusIsValid_) mine = column(maritalStatus_, Col1);
    } else if (key == "DOB") {
      mine = dateOfBirth();
    } else if (key == "SameAddress") {
      if (sameAddress_) mine = "1";
    } else if (key == "IsLinkedReturn") {
      if (linkWithSpouse_) mine = "1";
    } else if (key == "ProvRes") {
      if (code(province_) >= 1) mine = column(province_, Col3);
    } else {
      for (const auto& f : textFields())
        if (key == f.dictKey) mine = this->*f.member;
    }
    // Empty values are not set, so the key stays absent and is not taken for a known value.
    if (!mine.empty()) bag.set(key, mine);
  }
  // The country is handled last because it alone has a default, used when the return, the
  // dictionary and the box all have none.
  std::string stored = doc_->systemText("Country");
  if (!stored.empty()) bag.set("Country", stored);
  if (!bag.has("Country")) {
    if (country_.empty()) country_ = "Canada";
    auto item = itemFrom(countryItems(), Col3, country_);
    if (code(item) > 0) bag.set("Country", column(item, Col2));
  }
}

// The span refers to a static array, so it stays valid after the call.
std::span<const char* const> IDTaxPayerPersonalDataModel::boundKeys() const { return kBindKeys; }

// Takes a dictionary value into the model. Comparing it with the current one keeps values that the
// setters wrote there themselves from running them again. An absent value changes nothing.
void IDTaxPayerPersonalDataModel::applyMirror(const std::string& key, const std::optional<std::string>& value) {
  if (!value) return;
  const std::string& v = *value;
  if (key == "MaritalStatus") {
    if (v == column(maritalStatus_, Col1)) return;
    if (auto it = itemFrom(maritalItems(), Col1, v)) setMaritalStatusSelectedItem(it);
  } else if (key == "Country") {
    auto it = itemFrom(countryItems(), Col2, v);
    if (!it) {
      // An unknown country clears the selection, whereas an unknown status or province leaves the
      // old one.
      setCountrySelectedItem("");
    } else if (column(it, Col3) != country_) {
      setCountrySelectedItem(column(it, Col3));
    }
  } else if (key == "ProvRes") {
    if (v == column(province_, Col3)) return;
    if (auto it = itemFrom(provinceItems(), Col3, languageProvinceName(v))) setProvinceSelectedItem(it);
  } else if (key == "DOB") {
    // An invalid date is dropped here, because setDateOfBirth would clear the stored one.
    if (validateDate(formatDateForDisplay(v)) && v != dateOfBirth()) setDateOfBirth(v);
  } else if (key == "SameAddress") {
    if ((v == "1") != sameAddress_) setSameAddress(v == "1");
  } else if (key == "IsLinkedReturn") {
    if ((v == "1") != linkWithSpouse_) setLinkWithSpouse(v == "1");
  } else {
    for (const auto& f : textFields())
      if (key == f.dictKey) {
        // This test is needed even though setTextField has its own: SIN and first name use
        // Stop::Never and would run in full for an equal value.
        if (v != this->*f.member) setTextField(f, v);
        return;
      }
  }
}

}  // namespace ld
