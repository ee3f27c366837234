#pragma once
// Binding by name: a process-wide registry of class objects ("S1T22013",
// "ReferenceDataT22013", ...). A class answers whether it responds to an operation name
// ("S1_Func:", "S1_NetIncome_Script:", "S1_References") and performs it.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ld {

// Arguments and result of a performed operation. Each operation documents what it takes
// (a CurrentContext* for scripts, a page builder for "_Func:", nothing for tables).
using OpArgs = std::vector<std::any>;

class RegisteredClass {
public:
  virtual ~RegisteredClass() = default;
  virtual const std::string& className() const = 0;
  virtual bool respondsTo(const std::string& op) const = 0;
  // Performs op; an unknown op returns an empty std::any.
  virtual std::any perform(const std::string& op, const OpArgs& args) = 0;
  // Performs op when the class responds to it, answering whether it does.
  virtual bool performIfKnown(const std::string& op, const OpArgs& args) {
    if (!respondsTo(op)) return false;
    perform(op, args);
    return true;
  }
};
using RegisteredClassPtr = std::shared_ptr<RegisteredClass>;

// A class made of named operations, for classes written in C++ and for tests.
class TableClass : public RegisteredClass {
public:
  using Op = std::function<std::any(const OpArgs&)>;
  explicit TableClass(std::string name) : name_(std::move(name)) {}
  const std::string& className() const override { return name_; }
  bool respondsTo(const std::string& op) const override { return ops_.count(op) != 0; }
  std::any perform(const std::string& op, const OpArgs& args) override {
    auto it = ops_.find(op);
    return it == ops_.end() ? std::any() : it->second(args);
  }
  void addOp(const std::string& op, Op fn) { ops_[op] = std::move(fn); }

private:
  std::string name_;
  std::map<std::string, Op> ops_;
};

class ClassRegistry {
public:
  // Answers a class for a name it knows, or null. Providers are asked in the order they
  // were added, only for names not yet found (so a form file is parsed once, on first use).
  using Provider = std::function<RegisteredClassPtr(const std::string& className)>;

  static ClassRegistry& shared();

  void registerClass(RegisteredClassPtr cls);
  void addProvider(Provider provider);
  // The class under that exact name, or null.
  RegisteredClassPtr find(const std::string& className);
  // Forgets classes registered directly and found through providers (tests).
  void clear();

private:
  std::recursive_mutex mutex_;
  std::map<std::string, RegisteredClassPtr> classes_;
  std::vector<Provider> providers_;
};

}  // namespace ld
