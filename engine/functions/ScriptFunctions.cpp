#include "engine/functions/ScriptFunctions.h"

#include "engine/functions/DocumentRoles.h"

namespace ld {

void registerStandardScriptFunctions(ScriptFunctionTable& table) {
  // Functions of their arguments alone, and the cell reads whose cells the document records
  // for the running cell. Any other function makes the calling cell run again when stale.
  ScriptFunctionTable::declareTracked({
      // arithmetic and comparisons
      "add", "subtract", "multiply", "Divide", "DivideD", "negate", "equals", "notEquals", "lt", "gt", "ltEquals",
      "gtEquals", "ToDecimal", "ToDouble", "ToDoubleD", "ToDoubleB", "ToDoubleS", "Value", "ValueS", "ValueD",
      "ToBool", "ToBoolS", "ToBoolB", "ToBoolD", "ToInt", "ToIntD", "IfBlank", "IfBlankS", "IfBlankB", "IfBlankD",
      "bang", "If", "IfB", "Sum", "SumS", "SumB", "Count", "CountS", "Minimum", "MinimumD", "Maximum", "MaximumD",
      "MaximumB", "Round", "RoundD", "roundDouble", "Floor", "FloorD", "Absolute", "AbsoluteD",
      // texts
      "Concatenate", "ConcatenateS", "ConcatenateD", "LeftString", "LeftStringS", "StripChar", "StripCharS",
      "UpperCase", "UpperCaseS", "Length", "LengthS", "String", "StringD", "StringS", "StringB",
      // dates
      "Year", "YearD", "Month", "MonthD", "Day", "DayD", "DaysinPeriod", "DaysinPeriodD", "DayMath", "DayMathD",
      "MonthMath", "MonthMathD", "YearMath", "YearMathD", "IsLeap", "IsLeapD",
      // the result of the running cell
      "Assign", "AssignS",
      // what forms and copies the return holds, and its system values (a change of either
      // changes the document's environment revision); including a form the return holds
      // already changes nothing
      "IfForm", "IfFormS", "IfFormD", "GetFormInstanceCount", "GetFormInstanceCountS", "IncludePage", "IncludePageS",
      "IncludePageB", "IncludePageD", "IncludeMultiples", "IncludeMultiplesS", "IncludeMultiplesD", "GetSystemValue",
      "GetSystemValueS", "GetSystemText", "GetSystemTextS",
      // sums over copies: each copy's cell is read through the document (a kept sum records
      // what it read again for every cell it serves)
      "SumAllInstances", "SumAllInstancesS", "SumAllCondionally", "SumAllCondionallyS",
      // cell reads
      "CurrentMultiple", "GetValue", "GetValueStr", "GetValueBool", "GetValueS", "GetValueStrS", "GetValueBoolS",
      "GetRelatedValue", "GetRelatedValueStr", "GetRelatedValueBool", "GetRelatedValueS", "GetRelatedValueStrS",
      "GetRelatedValueBoolS", "GetPreviousTaxValue", "GetPrevious", "GetPreviousStr", "GetPreviousBool",
      "GetPreviousS", "GetPreviousStrS", "GetPreviousBoolS", "MultiPageRef", "MultiPageRefStr", "MultiPageRefBool",
      "MultiPageRefS", "MultiPageRefStrS", "MultiPageRefBoolS",
      // user functions: the document hands what the function read to the calling cell, whose
      // arguments the function reads
      "GetFunctionValue", "GetFunctionValueS", "GetFunctionValueDouble", "GetFunctionValueDoubleS", "Argument",
      "ArgumentD", "ArgumentStr", "ArgumentStrD",
  });
  registerArithmeticFunctions(table);
  registerStringFunctions(table);
  registerDateFunctions(table);
  registerValidationFunctions(table);
  registerDocumentFunctions(table);
}

}  // namespace ld
