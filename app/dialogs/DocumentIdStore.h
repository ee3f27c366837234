#pragma once
// The identification store of a real return document. Header only, so the dialogs library
// itself does not link the engine; the shell, which does, uses it.
#include "app/dialogs/IdentificationStore.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/runtime/Events.h"

namespace ld {

class DocumentIdStore : public IdentificationStore {
public:
  explicit DocumentIdStore(DocumentImpl& doc) : doc_(doc) {}
  void setSystemValue(const std::string& name, const std::optional<std::string>& text) override {
    doc_.setSystemValue(name, text);
  }
  void setSystemValueAndRaise(const std::string& name, const std::optional<std::string>& text) override {
    doc_.setSystemValueAndRaise(name, text);
  }
  std::string systemText(const std::string& name) override { return doc_.systemText(name); }
  bool isLoading() const override { return ExecutionState::isCreatingNewHostFromFile(); }
  DocumentImpl& document() { return doc_; }

private:
  DocumentImpl& doc_;
};

}  // namespace ld
