/*
 * Lets the interview steps work on one return through the StepHost interface, without depending on
 * the document class behind it. Calls come by form or by cell, where a cell is named by page,
 * instance and element. The object holds only a reference to the document, so the document must
 * outlive it.
 */
#pragma once
// The return document as the interview steps see it.
#include "engine/steps/StepHost.h"

namespace ld {

class DocumentImpl;

class DocumentStepHost : public StepHost {
public:
  // Only stores the reference and calls nothing on the document, so a host can be made while the
  // document is still setting up its parts.
  explicit DocumentStepHost(DocumentImpl& doc) : doc_(doc) {}

  Document* document() override;
  const void* formDocument(const std::string& form, bool* added) override;
  bool ifForm(const std::string& form) override;
  void removeFormByMode(const std::string& form, int mode, bool runPageFunctions) override;
  void executePageFunctions() override;
  int formInstanceCount(const std::string& form) override;
  std::string formNameOf(const std::string& formOrPage) override;
  bool formAllowsMultiple(const std::string& page) override;
  bool includeCopy(const std::string& form, int instance) override;
  bool removeFormCopy(const std::string& form, int instance) override;
  bool hasAnyDataEnteredToSkipSteps(const std::string& form, int instance) override;
  bool documentIsLinked() override;
  bool hasCell(const std::string& page, int instance, const std::string& element) override;
  TaxValuePtr cellValueInCopy(const std::string& page, int instance,
                              const std::string& element) override;
  void setElementValue(const std::string& page, int instance,
                       const std::string& element, const TaxValuePtr& value,
                       bool overridden) override;
  bool isCellValueEntered(const std::string& page, int instance, const std::string& element) override;
  void setCellBoolValue(const std::string& page, int instance, const std::string& element, bool value, bool updateAll,
                        bool radio) override;
  std::optional<std::string> cellComboValue(const std::string& page, int instance, const std::string& element) override;
  void setCellMultiLevelValue(const std::string& page, int instance, const std::string& element,
                              const std::string& text) override;
  int cellSelectedIndex(const std::string& page, int instance, const std::string& element) override;
  void setCellSelectedIndex(const std::string& page, int instance, const std::string& element, int index) override;
  void raiseUpdateEvent(const std::string& page, const std::string& element, int instance) override;

private:
  // The class keyword names the type without needing its definition here. The result is null when
  // the form, page copy or element isn't found, so callers must test it.
  class BaseDocElement* cell(const std::string& page, int instance, const std::string& element);
  // A reference can't be pointed elsewhere later, so a host serves the same return for its whole
  // life.
  DocumentImpl& doc_;
};

}  // namespace ld
