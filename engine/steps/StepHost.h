#pragma once
// What the interview steps ask of the return that holds them. The return document answers it
// through DocumentStepHost; tests answer it with a few maps.
#include <optional>
#include <string>

#include "engine/runtime/TaxValue.h"

namespace ld {

class Document;

class StepHost {
public:
  virtual ~StepHost() = default;

  // The return the step pages are built for (may be null).
  virtual Document* document() = 0;

  // ---- forms
  // The form holding that form or page name, included (as added through steps) when
  // missing; *added tells whether the interview added it. The answer is the sender of the
  // form's kFormChangedEvt; null when there is no such form.
  virtual const void* formDocument(const std::string& form, bool* added) = 0;
  virtual bool ifForm(const std::string& form) = 0;
  // Mode 2 removes only a form the interview added.
  virtual void removeFormByMode(const std::string& form, int mode, bool runPageFunctions) = 0;
  virtual void executePageFunctions() = 0;
  virtual int formInstanceCount(const std::string& form) = 0;
  // The name of the form holding that form or page name; empty when none.
  virtual std::string formNameOf(const std::string& formOrPage) = 0;
  // Whether the form of the page allows several copies.
  virtual bool formAllowsMultiple(const std::string& page) = 0;
  virtual bool includeCopy(const std::string& form, int instance) = 0;
  virtual bool removeFormCopy(const std::string& form, int instance) = 0;
  virtual bool hasAnyDataEnteredToSkipSteps(const std::string& form, int instance) = 0;
  // Whether the return is one of a linked pair.
  virtual bool documentIsLinked() = 0;

  // ---- cells of the return's forms
  virtual bool hasCell(const std::string& page, int instance, const std::string& element) = 0;
  virtual TaxValuePtr cellValueInCopy(const std::string& page, int instance,
                                      const std::string& element) = 0;
  virtual void setElementValue(const std::string& page, int instance,
                               const std::string& element,
                               const TaxValuePtr& value, bool overridden) = 0;
  virtual bool isCellValueEntered(const std::string& page, int instance, const std::string& element) = 0;
  // A check box click (radio NO) or a radio button click.
  virtual void setCellBoolValue(const std::string& page, int instance, const std::string& element, bool value,
                                bool updateAll, bool radio) = 0;
  virtual std::optional<std::string> cellComboValue(const std::string& page, int instance,
                                                    const std::string& element) = 0;
  virtual void setCellMultiLevelValue(const std::string& page, int instance, const std::string& element,
                                      const std::string& text) = 0;
  virtual int cellSelectedIndex(const std::string& page, int instance, const std::string& element) = 0;
  virtual void setCellSelectedIndex(const std::string& page, int instance, const std::string& element,
                                    int index) = 0;
  // The update event of an edit of that cell.
  virtual void raiseUpdateEvent(const std::string& page, const std::string& element, int instance) = 0;
};

}  // namespace ld
