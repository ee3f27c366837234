#pragma once
// A return document as the personal-return tab sees it. Header only, so the personal
// library itself does not link the engine's documents; the program, which does, uses it.
// Dictionary entries are also written into the document's UI properties (as texts).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/personal/PersonalReturn.h"
#include "engine/documents/DocumentImpl.h"

namespace ld {

class DocumentPersonalReturn : public PersonalReturn {
public:
  // `uncommitSteps` marks the return's interview steps uncommitted (nothing without it).
  explicit DocumentPersonalReturn(DocumentImpl& doc, std::function<void()> uncommitSteps = {})
      : doc_(doc), uncommit_(std::move(uncommitSteps)) {
    for (const auto& [key, value] : doc_.uiProps())
      if (const auto* text = std::any_cast<std::string>(&value)) bag_.set(key, *text);
    bag_.written = [this](const std::string& key, const std::string& value) { doc_.uiProps()[key] = value; };
  }
  void setSystemValue(const std::string& name, const std::string& text) override {
    doc_.setSystemValue(name, text);
  }
  void setSystemValueAndRaise(const std::string& name, const std::string& text) override {
    doc_.setSystemValueAndRaise(name, text);
  }
  std::string systemText(const std::string& name) override { return doc_.systemText(name); }
  PropertyBag& uiProps() override { return bag_; }
  void uncommitAllSteps() override {
    if (uncommit_) uncommit_();
  }
  void executePageFunctions(const std::vector<std::string>& pages) override { doc_.executePageFunctions(&pages); }
  DocumentImpl& document() { return doc_; }

private:
  DocumentImpl& doc_;
  std::function<void()> uncommit_;
  PropertyBag bag_;
};

}  // namespace ld
