#pragma once
// What the set of open returns asks of the link manager between two returns of one pair.
// The linking library implements it; a pair without a manager simply carries no links.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ld {

class ReturnDocument;
class Saveable;
class Loadable;

class LinkManager {
public:
  virtual ~LinkManager() = default;
  virtual void setDocuments(ReturnDocument* source, ReturnDocument* target) = 0;
  virtual void initializeFrom(ReturnDocument* target, ReturnDocument* source) = 0;
  virtual void load(Loadable& cursor) = 0;
  virtual void save(Saveable& cursor) = 0;
  virtual std::string targetDocumentSin() = 0;
  virtual std::string sourceDocumentSin() = 0;
  virtual bool isShareAllForm(const std::string& formName) = 0;
  virtual void addCopy(ReturnDocument* doc, const std::string& formName) = 0;
  virtual void removeCopyFromLinkedReturn(ReturnDocument* doc, const std::string& formName,
                                          int instance) = 0;
  virtual void linkPages(ReturnDocument* doc, const std::vector<std::string>& pages, const std::string& formName,
                         bool linkWithExistingFile, bool multiple, bool isFormAdded) = 0;
};
using LinkManagerPtr = std::shared_ptr<LinkManager>;

// Makes a manager for a target and a source return (both null: a manager that reads its
// returns from a file).
using LinkManagerFactory = std::function<LinkManagerPtr(ReturnDocument* target, ReturnDocument* source)>;

}  // namespace ld
