/*
 * Chooses one of two date texts by the leap-year flag and assigns it to the constant being
 * computed. Four short entry points supply the constant's name and dates, and assignDate does the
 * work. Each of its steps looks for a function in the table first and computes directly when there
 * is none, so a table can supply some steps and leave out others.
 */
#include "forms/loaders/ConstantScriptsT22013.h"

#include <iostream>
#include <stdexcept>
#include <vector>

#include "engine/runtime/ScriptHost.h"
#include "engine/runtime/TaxValue.h"
#include "foundation/Log.h"

namespace ld {

namespace {

using Args = std::vector<TaxValuePtr>;

// The function of the table, or nothing.
const ScriptFunction* functionOf(const ScriptFunctionTable& table, const char* selector) {
  // An entry can exist with an empty function, so both are checked; null tells the caller to
  // compute directly.
  const ScriptFunctionInfo* info = table.find(selector);
  return info && info->fn ? &info->fn : nullptr;
}

Decimal systemValueDirect(ScriptCallContext& ctx, const std::string& name) {
  // The context itself is asked first, then the document of a CurrentContext. If neither is a
  // source, the result is a default Decimal, which the caller treats as not leap.
  if (auto* source = dynamic_cast<SystemValueSource*>(&ctx)) return source->systemValue(name);
  if (auto* current = dynamic_cast<CurrentContext*>(&ctx))
    if (auto* source = dynamic_cast<SystemValueSource*>(current->document())) return source->systemValue(name);
  logger("loaders").warn("No system value {} for a date constant", name);
  return Decimal();
}

int currentMultiple(ScriptCallContext& ctx, const ScriptFunctionTable& table) {
  if (const ScriptFunction* fn = functionOf(table, "CurrentMultiple")) {
    TaxValuePtr v = (*fn)(ctx, {});
    return v ? static_cast<int>(v->doubleValue().toInt64()) : 0;
  }
  // An empty context has no running frame to ask, so the multiple is then 0.
  if (auto* current = dynamic_cast<CurrentContext*>(&ctx); current && !current->empty())
    return current->CurrentMultiple();
  return 0;
}

}  // namespace

void ConstantScriptsT22013::assignDate(ScriptCallContext& ctx, const ScriptFunctionTable& table,
                                       const std::string& constant, const char* leapDate, const char* otherDate) {
  TaxValuePtr leap;
  if (const ScriptFunction* fn = functionOf(table, "GetSystemValueSS:"))
    leap = (*fn)(ctx, {TaxValue::initString(std::string("bFYisLeap"))});
  else
    leap = TaxValue::initDouble(systemValueDirect(ctx, "bFYisLeap"));

  bool isLeap;
  if (const ScriptFunction* fn = functionOf(table, "gtDD:NN1:")) {
    TaxValuePtr r = (*fn)(ctx, {leap, TaxValue::initDouble(Decimal())});
    // A null answer from the table's comparison counts as not leap.
    isLeap = r && r->boolValue();
  } else {
    isLeap = leap && leap->doubleValue() > Decimal();
  }

  const Decimal plain = Decimal::parse(isLeap ? leapDate : otherDate);
  TaxValuePtr value;
  if (const ScriptFunction* fn = functionOf(table, "ToDecimalNN:"))
    value = (*fn)(ctx, {TaxValue::initDouble(plain)});
  // Also covers a conversion function that returned null, so the assignment below still has a date
  // to work with.
  if (!value) value = TaxValue::initDouble(plain);

  if (const ScriptFunction* fn = functionOf(table, "AssignSS:SS1:NN2:DD3:")) {
    (*fn)(ctx, {TaxValue::initString(std::string("Constant")), TaxValue::initString(constant),
                TaxValue::initDouble(Decimal(currentMultiple(ctx, table))), value});
    // The table's function has made the assignment, so the direct one below must not run as well.
    return;
  }
  auto* current = dynamic_cast<CurrentContext*>(&ctx);
  if (!current || current->empty()) {
    logger("loaders").warn("No running constant to assign {}", constant);
    return;
  }
  // The result goes to the element of the running frame. On this path the constant's name is used
  // only in the warning above.
  current->currentDocElementWrap()->setDoubleResult(value->doubleValue());
}

void ConstantScriptsT22013::ScrConstDateAfterjuly(ScriptCallContext& ctx) {
  // Both dates are the same, so the flag is still read but does not change the result.
  assignDate(ctx, ScriptFunctionTable::shared(), "DateAfterjuly", "2011.182", "2011.182");
}

void ConstantScriptsT22013::ScrConstDateAfterJune2010(ScriptCallContext& ctx) {
  assignDate(ctx, ScriptFunctionTable::shared(), "DateAfterJune2010", "2010.184", "2010.184");
}

void ConstantScriptsT22013::ScrConstDateBeforeJuly(ScriptCallContext& ctx) {
  // A flag of 1 gives 2011.182 and a flag of 0 gives 2011.181, one day earlier.
  assignDate(ctx, ScriptFunctionTable::shared(), "DateBeforeJuly", "2011.182", "2011.181");
}

void ConstantScriptsT22013::ScrConstDateBeforejuly2010(ScriptCallContext& ctx) {
  assignDate(ctx, ScriptFunctionTable::shared(), "DateBeforejuly2010", "2010.182", "2010.181");
}

}  // namespace ld
