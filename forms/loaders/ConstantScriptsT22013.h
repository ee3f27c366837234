#pragma once
// The scripts of the tax year's four date constants ("DateAfterjuly", "DateAfterJune2010",
// "DateBeforeJuly", "DateBeforejuly2010"). Each reads the system value bFYisLeap and assigns
// its date (year + day of year / 1000) to the constant being computed.
#include <string>

#include "decimal/Decimal.h"
#include "engine/runtime/ScriptFunctionTable.h"

namespace ld {

// Where the scripts read a system value when the function table has no "GetSystemValueSS:":
// the call context or the document of a CurrentContext may take this role.
class SystemValueSource {
public:
  virtual ~SystemValueSource() = default;
  virtual Decimal systemValue(const std::string& name) = 0;
};

struct ConstantScriptsT22013 {
  static void ScrConstDateAfterjuly(ScriptCallContext& ctx);
  static void ScrConstDateAfterJune2010(ScriptCallContext& ctx);
  static void ScrConstDateBeforeJuly(ScriptCallContext& ctx);
  static void ScrConstDateBeforejuly2010(ScriptCallContext& ctx);

  // One date constant through the given function table: the leap-year date when bFYisLeap
  // is greater than 0, the other date otherwise. A function the table lacks is computed
  // directly (system value through SystemValueSource, the assignment on the running frame).
  static void assignDate(ScriptCallContext& ctx, const ScriptFunctionTable& table, const std::string& constant,
                         const char* leapDate, const char* otherDate);
};

}  // namespace ld
