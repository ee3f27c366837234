#pragma once
// Message texts of an e-filing exchange: a code, a text and layout hints, formatted for
// display with "$VAR!" placeholders filled from the current return; and the catalogues that
// hold the messages of a code.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/functions/DocumentRoles.h"

namespace ld {

class EMessage {
public:
  // The node may be empty. The active document is the current
  // return as the source set by setActiveDocumentSource answers it, or none.
  explicit EMessage(const pugi::xml_node& node = pugi::xml_node(), bool selfContained = false);
  EMessage(const pugi::xml_node& node, bool selfContained, SystemValues* activeDocument);

  void processMessage(const pugi::xml_node& node);
  void setCodeAndText(const std::string& code, const std::string& desc);
  std::string formattedText() const;
  // The text with its first placeholder filled everywhere it occurs.
  std::string replaceTAXvalue(const std::string& text) const;

  const std::optional<std::string>& code() const { return code_; }
  const std::string& text() const { return text_; }
  bool bold() const { return bold_; }
  int tabs() const { return tabs_; }
  int bullets() const { return bullets_; }
  bool selfContained() const { return selfContained_; }

  // Where new messages find the current return (the application sets it).
  static void setActiveDocumentSource(std::function<SystemValues*()> source);

private:
  std::optional<std::string> code_;
  bool bold_ = false;
  int tabs_ = 0;
  int bullets_ = 0;
  std::string text_;
  SystemValues* activeDocument_ = nullptr;
  bool selfContained_ = false;
};

class EMessages {
public:
  // The paragraphs of a code in the catalogue of a message type (0 "ErrorClueMessages",
  // 1 "EOLMessages", 2 "EOLPlusMessages", 3 "SENDMessages", 4 "T1013Messages") in the
  // current language; none for another type, a missing or malformed catalogue, or no match.
  static std::optional<std::vector<EMessage>> messagesForCode(const std::string& code, int type);
  static std::optional<std::vector<EMessage>> messagesFromDoc(const pugi::xml_document* doc,
                                                              const std::string& code);
  static std::optional<std::vector<EMessage>> messagesFromDoc(const pugi::xml_document* doc,
                                                              const std::string& code,
                                                              const std::string& language);
};

}  // namespace ld
