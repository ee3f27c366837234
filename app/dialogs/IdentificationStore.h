#pragma once
// What the identification controllers need of a return: its system values and whether a
// file is being loaded. DocumentIdStore.h adapts the return document; tests use a map.
#include <optional>
#include <string>

namespace ld {

class IdentificationStore {
public:
  virtual ~IdentificationStore() = default;
  // Stores the text (nullopt as the empty text) and marks the return changed.
  virtual void setSystemValue(const std::string& name, const std::optional<std::string>& text) = 0;
  // The same, then (unless a file is loading) recalculates and raises an update event.
  virtual void setSystemValueAndRaise(const std::string& name, const std::optional<std::string>& text) = 0;
  virtual std::string systemText(const std::string& name) = 0;
  // True while a file loads: no re-forming of the return, no recalculation.
  virtual bool isLoading() const = 0;
};

}  // namespace ld
