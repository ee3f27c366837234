#pragma once
// What the page elements, pages and forms ask of the return that holds them, of the
// application's form view and of the links between related returns. The return document
// implements Document; tests implement it with a few maps.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/formula/PageBuilder.h"
#include "engine/runtime/ScriptRoles.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

class FormDocElement;
class PageDocument;
class NullDocElement;
struct PageViewSpec;

// The application's view of one form: it receives the page views of new copies.
class FormViewElement {
public:
  virtual ~FormViewElement() = default;
  virtual void addPageView(const std::shared_ptr<PageViewSpec>& pageView, int instance) = 0;
  virtual bool isVisibleForm() const { return true; }
  virtual void updateView() {}
};

// The catalogue record of a form as the form reads it.
class FormCatalogueInfo {
public:
  virtual ~FormCatalogueInfo() = default;
  virtual std::string title() const = 0;
  virtual std::string description() const = 0;
  virtual std::vector<std::string> allPageNames() const = 0;
};

// A plain record, for callers that have no catalogue object of their own.
class SimpleFormCatalogueInfo : public FormCatalogueInfo {
public:
  SimpleFormCatalogueInfo(std::vector<std::string> pages, std::string title = {}, std::string description = {})
      : pages_(std::move(pages)), title_(std::move(title)), description_(std::move(description)) {}
  std::string title() const override { return title_; }
  std::string description() const override { return description_; }
  std::vector<std::string> allPageNames() const override { return pages_; }

private:
  std::vector<std::string> pages_;
  std::string title_, description_;
};

// A link between a cell of this return and one of a related return. Installed only by a
// linking service; without one every link branch of the elements stays idle.
class LinkNode {
public:
  virtual ~LinkNode() = default;
  virtual TaxValuePtr targetValue(const std::string& page,
                                  const std::string& element,
                                  int instance, ScriptDocument* doc,
                                  const TaxValuePtr& stored) = 0;
  virtual void setMasterDocument(ScriptDocument* doc, const std::string& element) = 0;
  virtual bool setTargetDirty(
      const std::string& page, const std::string& element, int instance, ScriptDocument* doc,
      const TaxValuePtr& value, bool force) = 0;
  virtual bool isLinkedCopy(ScriptDocument* doc, int instance, bool calculated) = 0;
  virtual bool isEditable() const = 0;
  virtual bool isTargetValueEntered(const std::string& page,
                                    const std::string& element, int instance,
                                    ScriptDocument* doc) = 0;
  virtual void unlinkCopy(ScriptDocument* doc, int instance) = 0;
  virtual bool isConditionNode() const { return false; }
};
using LinkNodePtr = std::shared_ptr<LinkNode>;

// The set of open returns as a form sees it when copies come and go (service "Documents").
class InstanceLinking {
public:
  virtual ~InstanceLinking() = default;
  virtual void addCopyToLinkedReturn(ScriptDocument& doc, const std::string& form) = 0;
  virtual void removeCopyFromLinkedReturn(ScriptDocument& doc, const std::string& form,
                                          int instance) = 0;
};

// The return as its forms, pages and cells see it.
class Document : public ScriptDocument {
public:
  // The return changed (asks to be saved).
  virtual void setDirty(bool dirty) = 0;

  // Override registries, keyed form, copy (the page's instance), page, cell.
  virtual void addOverriddenCell(
      const std::string& form, const std::string& page, const std::string& element, PageDocument* pageDoc,
      bool legitimate) = 0;
  virtual void removeOverriddenCell(
      const std::string& form, const std::string& page, const std::string& element, PageDocument* pageDoc,
      bool legitimate) = 0;
  // Drops the overrides of a removed copy and renumbers the later ones.
  virtual void removeCopyOverrides(const std::string& /*form*/, int /*instance*/) {}
  // Whether either registry holds the form.
  virtual bool hasOverridesForForm(const std::string& /*form*/) const { return false; }

  // Page functions the return reruns whenever their page changes.
  virtual void registerPageFunction(NullDocElement* /*element*/, int /*instance*/) {}
  virtual void removePageFunctions(const std::string& /*page*/, int /*instance*/) {}

  // Marks every cell that reads the form stale (after a copy was added or removed).
  virtual void setFormReferencesDirty(const std::string& /*form*/) {}
  // A copy was appended to a form and nothing else changed since the cell layout was `layout`:
  // what was found of the other copies' cells stands.
  virtual void noteCopyAppended(unsigned long long /*layout*/) {}
  // After copies first to last of the form were added.
  virtual void setFormReferencesDirtyForCopies(const std::string& form, int /*first*/, int /*last*/) {
    setFormReferencesDirty(form);
  }

  // Diagnostics of one page copy.
  virtual void registerCopyDiagnostics(const std::string& /*page*/,
                                       const std::vector<DiagnosticInfoArgs>& /*diags*/,
                                       int /*instance*/) {}
  virtual void unregisterPageDiagnostics(const std::string& /*page*/, int /*instance*/) {}

  // Builds the pages of one copy of a form. The default builds them through the shared page
  // builder, without views when no form view is given.
  virtual void loadFormPages(FormDocElement& form, FormViewElement* view,
                             const std::vector<std::string>& pages, int instance);

  // Asked by jump buttons.
  virtual void focusCell(const std::string& /*page*/, const std::string& /*element*/,
                         int /*instance*/) {}
};

}  // namespace ld
