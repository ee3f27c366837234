#pragma once
// What the document functions ask of the return beyond ScriptDocument, as small roles.
// The document that hosts the scripts implements the roles it can answer; the functions
// find them with dynamic_cast on the hosting document of the script context. A function
// whose role is missing answers its neutral value and logs one line.
//
// The operation names and signatures follow the return document, so that it can take a
// role by adding it to its bases.
#include <optional>
#include <string>
#include <vector>

#include "decimal/Decimal.h"
#include "engine/runtime/ScriptRoles.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

// The named values of the return (identification, fiscal period, language, versions).
class SystemValues {
public:
  virtual ~SystemValues() = default;
  // "" for a name without text (the return falls back to the preferences itself).
  virtual std::string systemText(const std::string& name) = 0;
  virtual Decimal systemValue(const std::string& name) = 0;
  // Stores a value given as its text; the return counts as changed.
  virtual void setSystemValue(const std::string& name, const std::optional<std::string>& text) = 0;
};

// Forms and copies. A name is a form name, the name of any page of the form, or a page
// number written in digits.
class FormInclusion {
public:
  virtual ~FormInclusion() = default;
  virtual bool ifForm(const std::string& name) = 0;
  // Includes the form when absent; YES when it is in the return afterwards.
  virtual bool includePage(const std::string& name) = 0;
  // Adds copies to a form the return holds until it has at least `copies` (at least one).
  virtual bool includeCopies(const std::string& name, int copies) = 0;
  // Copies of the form; 0 when the return does not hold it.
  virtual int formInstanceCount(const std::string& name) = 0;
  // The names of the forms the return holds, with or without copies (a form whose pages are
  // not built has none); empty from a document that cannot list them.
  virtual std::vector<std::string> formNames() { return {}; }
};

// The tax year's tables as the return reaches them.
class ReferenceLookUps {
public:
  virtual ~ReferenceLookUps() = default;
  // The package loader's table look-up; 0 for a table it does not have.
  virtual double lookUpInTable(double key, double table) = 0;
  virtual std::string caisText(const std::string& code) = 0;
};

// Row groups: tables of cells of a page, records numbered from 1 across the copies.
class RowGroupData {
public:
  virtual ~RowGroupData() = default;
  // The cell at the record and field; nil when the return lacks the form, decimal 0 when
  // the page has no such group.
  virtual TaxValuePtr rowGroupCell(const std::string& page, const std::string& group,
                                                           int record, int field) = 0;
};

// Whether a cell holds a value the user entered (an override on a computed cell).
class EnteredValues {
public:
  virtual ~EnteredValues() = default;
  virtual bool isValueEnteredOnPage(const std::string& page, const std::string& element,
                                    int instance, bool checkCyclic) = 0;
};

// The set of open returns as the linked-return reads see it: the returns of the entry
// holding the return with that document ID, first return first, the second one only when
// the entry is linked. The hosting document, or the service "Documents", answers it.
class LinkedReturns {
public:
  virtual ~LinkedReturns() = default;
  virtual std::vector<ScriptDocument*> scriptDocumentsForId(const std::string& documentID) = 0;
};

// The interview steps of the return.
class StepRequests {
public:
  virtual ~StepRequests() = default;
  // Null when the step document does not know the step or element.
  virtual TaxValuePtr stepValue(const std::string& step, const std::string& element) = 0;
  virtual bool isStepValueEntered(const std::string& step, const std::string& element) = 0;
  virtual void setNextSteps(bool flag, const std::vector<std::string>& steps,
                            int callerInstance) = 0;
  virtual void setGroups(bool flag, const std::vector<std::string>& groups) = 0;
  virtual void setSequence(bool flag, const std::string& form,
                           const std::vector<std::string>& steps, int callerInstance) = 0;
  virtual void setMultiSequence(bool flag, const std::string& form,
                                const std::string& summaryStep,
                                const std::vector<std::string>& steps,
                                int callerInstance) = 0;
};

// Registers the cell reads, assignments, label formatting, form inclusion, system values,
// look-ups, row data, user functions, linked-return, schedule and step functions.
class ScriptFunctionTable;
void registerDocumentFunctions(ScriptFunctionTable& table);

}  // namespace ld
