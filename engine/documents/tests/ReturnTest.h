#pragma once
// The set-up shared by tests of a return built from hand-made pages: services, events and page
// classes start empty, a fake loader serves the forms the test adds to it, and all of it is
// cleared again after the test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "FakeLoader.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/documents/DocumentServices.h"
#include "engine/elements/FormDocElement.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld::testing {

class ReturnTest : public ::testing::Test {
protected:
  // Empties services, events and classes, lets `forms` fill the loader, then starts the
  // document services over it.
  void startServices(const std::function<void(FakeLoader&)>& forms) {
    ServiceContainer::resetForTests();
    EventManager::reset();
    ClassRegistry::shared().clear();
    loader = std::make_shared<FakeLoader>();
    forms(*loader);
    ServiceContainer::registerFactory("PackageDataLoader", [l = loader] { return l; });
    registerDocumentServices();
  }
  void TearDown() override {
    doc.reset();
    ClassRegistry::shared().clear();
    ServiceContainer::resetForTests();
  }

  static void type(DocumentImpl& d, const std::string& page, int copy, const std::string& name, int amount) {
    d.setElementValue(page, copy, name, TaxValue::initDouble(Decimal(amount)), false);
  }
  static Decimal number(DocumentImpl& d, const std::string& page, int copy, const std::string& name) {
    return d.cellValueInCopy(page, copy, name)->doubleValue();
  }
  static BaseDocElement* cell(DocumentImpl& d, const std::string& page, int copy, const std::string& name) {
    auto* form = d.findForm(*d.findFormName(page));
    auto* pg = form ? form->findElementInstance(page, copy) : nullptr;
    return pg ? pg->findElementInstance(name) : nullptr;
  }
  void type(const std::string& page, int copy, const std::string& name, int amount) {
    type(*doc, page, copy, name, amount);
  }
  Decimal number(const std::string& page, int copy, const std::string& name) { return number(*doc, page, copy, name); }
  BaseDocElement* cell(const std::string& page, int copy, const std::string& name) {
    return cell(*doc, page, copy, name);
  }

  std::shared_ptr<FakeLoader> loader;
  std::shared_ptr<DocumentImpl> doc;
};

}  // namespace ld::testing
