#pragma once
// What the return documents ask of the application (service "MainUI"). Every operation
// has a neutral default, so an engine without a window (tests, tools) can run returns.
#include <memory>
#include <string>
#include <vector>

#include "engine/elements/Document.h"
#include "engine/runtime/ServiceContainer.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

class ReturnDocument;
class FormDocElement;

// The barcode pages of a return, made by the e-filing library for printing.
class BarCodeItemProtocol {
public:
  virtual ~BarCodeItemProtocol() = default;
  // The image of one barcode; none when there is no such barcode.
  virtual TaxImagePtr barcodeImageAt(int index, bool isPrinting) = 0;
};
using BarCodeItemPtr = std::shared_ptr<BarCodeItemProtocol>;

class MainUI : public Service {
public:
  // The view of a form in the return window; none for a form shown nowhere.
  virtual std::shared_ptr<FormViewElement> formViewFor(
      ReturnDocument& /*doc*/, FormDocElement& /*form*/, bool /*multiple*/, bool /*visible*/, int /*pageCount*/,
      bool /*stepMode*/) {
    return nullptr;
  }
  // Whether the form has a tab in the return window.
  virtual bool isFormVisibleInTabs(const std::string& /*formName*/) { return true; }
  // Refreshes the form on screen after an update event.
  virtual void updateCurrentActiveForm() {}
  // Moves the focus to a cell of a return.
  virtual void focusElement(const std::string& /*documentID*/,
                            const std::string& /*form*/,
                            const std::string& /*page*/,
                            const std::string& /*element*/) {}
  // The barcode item of a return; none when the application makes none.
  virtual BarCodeItemPtr barCodeItemForDocument(ReturnDocument& /*doc*/) { return nullptr; }
  virtual bool showPensionOptimization(ReturnDocument& /*first*/, ReturnDocument& /*second*/) { return false; }
  virtual void showTaxMessageDialog(const std::string& /*messageKey*/,
                                    const std::vector<std::string>& /*arguments*/) {}
};
using MainUIPtr = std::shared_ptr<MainUI>;

}  // namespace ld
