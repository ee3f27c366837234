/*
 * Keeps one person's identification fields together with the results of their checks, so that a
 * form can be refreshed from a single object. An edit comes in through a typed setter or by key
 * name, and a dictionary entry changed elsewhere comes in through applyMirror. Plain text fields
 * go through one table and one common setter, while province, country, marital status and date of
 * birth have partner copies of their own. The validate methods leave their verdicts in flag fields
 * that the IsValid getters read back. The setters take no role argument, so the role must be
 * chosen before values are entered.
 */
#pragma once
// One personal-data box of a personal return's identification: the taxpayer's, or with
// spouseData the spouse's. Every value lives as a field, as system values of the own return
// and in the own return's UI-properties dictionary (whose entries come back through the
// mirror setters); values the partner return needs go there as its spouse values.
// Toolkit-free; IDTaxPayerPersonalDataController is its Qt form.
#include <string>
#include <vector>

#include "app/personal/IDBoxModel.h"
#include "foundation/TaxYear.h"

namespace ld {

class IDTaxPayerPersonalDataModel : public IDBoxModel {
public:
  // The year given here stays for the life of the box, as no setter for it is declared; explicit
  // keeps a bare integer from turning into a box by accident.
  explicit IDTaxPayerPersonalDataModel(int yearOfReturn = kYearOfReturn);

  // Flips the flag and does nothing else: values already held are not reloaded, moved or checked
  // again.
  void setSpouseData(bool b) { spouseData_ = b; }
  bool spouseData() const { return spouseData_; }

  void setTaxSpouseDocument(PersonalReturn* doc);

  // Field setters (typed text; cleaned, stored, validated, copied, mirrored).
  void setSin(const std::string& v);
  void setName(const std::string& v);
  void setSurName(const std::string& v);
  // Takes digits without slashes, such as "19650202", whereas validateDate wants the slashed form,
  // "1965/02/02".
  void setDateOfBirth(const std::string& eightDigits);
  void setMaritalStatusSelectedItem(const ComboItemPtr& item);
  void setAddress(const std::string& v);
  void setStreet(const std::string& v);
  void setAptNumber(const std::string& v);
  void setBoxNumber(const std::string& v);
  void setRrNumber(const std::string& v);
  void setCity(const std::string& v);
  void setProvinceSelectedItem(const ComboItemPtr& item);
  void setPostalCode(const std::string& v);
  void setCountrySelectedItem(const std::string& countryName);
  void setCareof(const std::string& v);
  void setEmail(const std::string& v);
  void setPhone(const std::string& v);
  void setSameAddress(bool b);
  void setLinkWithSpouse(bool b);

  // The text getters return references into the box, so a later edit changes what such a reference
  // reads. Copy the text first if the old value is still needed after a setter call.
  const std::string& sin() const { return sin_; }
  const std::string& name() const { return name_; }
  const std::string& surName() const { return surName_; }
  // Eight digits of the date of birth; "" without a valid date.
  std::string dateOfBirth() const;
  // The stored year-day number: the year, with the day of the year as three decimals. 2 February
  // 1965 is day 31 + 2 = 33, hence 1965.033.
  double dateOfBirthValue() const { return dateOfBirth_; }
  // Can be null while nothing is selected; personal::column and personal::code accept that and
  // give "" and 0.
  const ComboItemPtr& maritalStatusSelectedItem() const { return maritalStatus_; }
  const ComboItemPtr& provinceSelectedItem() const { return province_; }
  const std::string& countrySelectedItem() const { return country_; }
  const std::string& address() const { return address_; }
  const std::string& street() const { return street_; }
  const std::string& aptNumber() const { return aptNumber_; }
  const std::string& boxNumber() const { return boxNumber_; }
  const std::string& rrNumber() const { return rrNumber_; }
  const std::string& city() const { return city_; }
  const std::string& postalCode() const { return postalCode_; }
  const std::string& careof() const { return careof_; }
  const std::string& email() const { return email_; }
  const std::string& phone() const { return phone_; }
  const std::string& workPhone() const { return workPhone_; }
  const std::string& extension() const { return extension_; }
  bool sameAddress() const { return sameAddress_; }
  bool linkWithSpouse() const { return linkWithSpouse_; }

  // Key-value access by field name ("address", "street", ..., "provinceSelectedItem",
  // "countrySelectedItem", "maritalStatusSelectedItem").
  void setValueForKey(const std::string& key, const std::string& text);
  // Returns a copy, unlike the named getters, so the result stays the same through later edits.
  std::string valueForKey(const std::string& key) const;

  // Checks.
  void validateAll() override;
  void validateSin();
  void validateName();
  void validateSurName();
  void validateMaritalStatus();
  void validateDob();
  void validateCity();
  void validateStreet();
  void validateRrNo();
  void validateBoxNo();
  void validatePostalCode();
  void validateEMail();
  void validateProvince();
  // Being const, it cannot refresh the stored flags; run validateAll first if fields may have
  // changed.
  bool iDIsValid() const;
  bool sinIsValid() const { return sinIsValid_; }
  bool nameIsValid() const { return nameIsValid_; }
  bool surNameIsValid() const { return surNameIsValid_; }
  bool maritalStatusIsValid() const { return maritalStatusIsValid_; }
  bool dobIsValid() const { return dobIsValid_; }
  bool cityIsValid() const { return cityIsValid_; }
  bool postalCodeIsValid() const { return postalCodeIsValid_; }
  bool provinceIsValid() const { return provinceIsValid_; }
  // One valid form of address is enough: with no valid street or box but a valid rural route, this
  // is false || true || false, so true.
  bool streetRROrBoxIsValidForProf() const { return streetIsValid_ || rrNoIsValid_ || boxNoIsValid_; }
  const std::string& sinErrorTooltipId() const { return sinErrorTooltipId_; }
  std::string sinErrorTooltip() const;

  // Year from 1801 to the year of return, month 1..12, day 1..31.
  bool validateDate(const std::string& slashed) const;

  void copyExistingProperties() override;
  void cacheAddressProperties();
  void copyAddressValuesFromCache();
  void copyAddressValuesFromTP();

  // An entry that is written back unchanged ends in PropertyBag::set, which ignores equal text;
  // this stops a box and its dictionary from calling each other forever.
  void applyMirror(const std::string& key, const std::optional<std::string>& value) override;

  // The 21 label identifiers, in order (each is looked up in page "ID").
  static const std::vector<std::string>& labelIds();

protected:
  // A span does not own its elements, so an override must return keys with static lifetime, not a
  // local array.
  std::span<const char* const> boundKeys() const override;

private:
  // Declared here and defined elsewhere, so the table's layout can change without touching the
  // users of this header.
  struct TextField;
  static const std::vector<TextField>& textFields();
  const TextField* textField(const std::string& key) const;
  void setTextField(const TextField& f, const std::string& v);
  void copyTextToPartner(const TextField& f);
  void copyStreetToPartner();
  void setSpouseProvince();
  void setSpouseCountry();
  void setSpouseMaritalStatus();
  void setSpouseDateOfBirth();
  void setSpouseLinkWithSpouse();
  void setSpouseSameAddress();
  void loadFromPartner();
  void copyAllToPartner();
  IDTaxPayerPersonalDataModel* otherBox() const;
  void writePartner(const std::string& name, const std::string& text);
  const ComboItems& maritalItems() const;
  const ComboItems& provinceItems() const;
  const ComboItems& countryItems() const;

  int yor_;
  bool spouseData_ = false;

  std::string sin_, name_, surName_;
  // Starts at 0, which lies outside the accepted years, as these begin at 1801.
  double dateOfBirth_ = 0;
  ComboItemPtr maritalStatus_, province_;
  std::string country_;
  std::string address_, street_, aptNumber_, boxNumber_, rrNumber_, city_, postalCode_, email_, phone_,
      workPhone_, extension_, careof_;
  bool sameAddress_ = false, linkWithSpouse_ = false;

  // All start false, so a new box fails its checks until the validators have run.
  bool sinIsValid_ = false, nameIsValid_ = false, surNameIsValid_ = false, maritalStatusIsValid_ = false,
       dobIsValid_ = false, streetIsValid_ = false, rrNoIsValid_ = false, boxNoIsValid_ = false,
       cityIsValid_ = false, postalCodeIsValid_ = false, provinceIsValid_ = false, emailIsValid_ = false;
  // Must be an id registered under page "ID"; the default has its row in PersonalTexts.cpp.
  std::string sinErrorTooltipId_ = "invalidSin";
};

}  // namespace ld
