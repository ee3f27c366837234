// Assignments (always into the frame being computed, whatever page and cell they name)
// and label formatting from the frame's current text.
#include "engine/functions/CellSupport.h"
#include "engine/runtime/TextPlaceholders.h"

namespace ld::docfn {

namespace {

using namespace fnsupport;

// Consumes a pending schedule result: YES when one was pending.
bool takePendingSchedule(CurrentContext& cc, std::string& format) {
  // With nothing pending, the caller's format stays untouched. Otherwise the format is copied out
  // before it is cleared, and the flag is reset so that the next assignment is an ordinary one.
  if (!cc.isGetschValCalled) return false;
  format = cc.schFormat;
  cc.schFormat.clear();
  cc.isGetschValCalled = false;
  return true;
}

// Needs a current frame, since the pointer is dereferenced unchecked. The pending schedule decides
// the route: none stores a plain decimal, otherwise the format goes along with the value.
void assignDecimal(ScriptCallContext& ctx, const Decimal& d) {
  CurrentContext& cc = context(ctx);
  DocElementWrap& frame = *cc.currentDocElementWrap();
  std::string format;
  if (!takePendingSchedule(cc, format)) {
    frame.setDoubleResult(d);
  } else if (cc.scheduleValueIsString) {
    // scheduleValueIsString is not cleared by takePendingSchedule, so it can still be read at this
    // point.
    frame.setScheduleTextResult(d.toString(), format);
  } else {
    frame.setScheduleResult(d, format);
  }
}

// Text keeps its kind with or without a pending schedule, so scheduleValueIsString is not
// consulted.
void assignText(ScriptCallContext& ctx, const OptText& s) {
  CurrentContext& cc = context(ctx);
  DocElementWrap& frame = *cc.currentDocElementWrap();
  std::string format;
  if (takePendingSchedule(cc, format))
    frame.setScheduleTextResult(s, format);
  else
    frame.setStringResult(s);
}

// A pending schedule takes the boolean as the decimal 1 or 0, together with its format.
void assignBool(ScriptCallContext& ctx, bool b) {
  CurrentContext& cc = context(ctx);
  DocElementWrap& frame = *cc.currentDocElementWrap();
  std::string format;
  if (takePendingSchedule(cc, format))
    frame.setScheduleResult(b ? Decimal::one() : Decimal::zero(), format);
  else
    frame.setBoolResult(b);
}

// A text value without text counts as absent, but a number never does.
bool absent(const TaxValuePtr& v) { return !v || (v->isString() && !v->stringValueOpt()); }

// Fills the frame's current text: {0} and {0:C} take the first value, {i} and {i:C} the
// i-th further value, up to the first absent one.
TaxValuePtr formatLabel(ScriptCallContext& ctx, const Args& a) {
  CurrentContext& cc = context(ctx);
  return guarded("Exception thrown in FormatLabels:%@", [&]() -> TaxValuePtr {
    DocElementWrap& frame = *cc.currentDocElementWrap();
    PlaceholderMap values;
    if (!absent(arg(a, 0))) {
      values["{0}"] = a[0];
      values["{0:C}"] = a[0];
    }
    std::vector<TaxValuePtr> rest = listFrom(a, 1);
    // Numbering continues after the first value: with x, y and z as arguments, {0} is x, {1} is y
    // and {2} is z.
    for (size_t i = 0; i < rest.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      values["{" + n + "}"] = rest[i];
      values["{" + n + ":C}"] = rest[i];
    }
    // The text is copied before the result is set. A frame without a current value gives an empty
    // template.
    std::string templ = frame.currentValue() ? frame.currentValue()->stringValue() : std::string();
    frame.setStringResult(fillPlaceholders(templ, &values));
    return nullptr;
  }, []() -> TaxValuePtr { return nullptr; });
}

}  // namespace

// Each assignment reads only argument 3, the value; the arguments before it are ignored. The
// handlers return no value, as their effect is on the frame.
void registerAssignFunctions(ScriptFunctionTable& t) {
  // An absent decimal assigns zero.
  reg(t, "AssignSS:SS1:NN2:DD3:", [](ScriptCallContext& ctx, const Args& a) -> TaxValuePtr {
    assignDecimal(ctx, dec(a, 3));
    return nullptr;
  });
  auto plain = [](ScriptCallContext& ctx, const Args& a) -> TaxValuePtr {
    assignDecimal(ctx, numDec(a, 3));
    return nullptr;
  };
  reg(t, "AssignSS:SS1:NN2:NN3:", plain);
  reg(t, "AssignS:S1:D2:D3:", plain);
  auto textual = [](ScriptCallContext& ctx, const Args& a) -> TaxValuePtr {
    assignText(ctx, text(a, 3));
    return nullptr;
  };
  reg(t, "AssignSS:SS1:NN2:SS3:", textual);
  reg(t, "AssignS:S1:D2:S3:", textual);
  auto boolean = [](ScriptCallContext& ctx, const Args& a) -> TaxValuePtr {
    assignBool(ctx, flag(a, 3));
    return nullptr;
  };
  reg(t, "AssignSS:SS1:NN2:BB3:", boolean);
  reg(t, "AssignS:S1:D2:B3:", boolean);

  for (const char* sel : {"FormatLabelSS:", "FormatLabelDD:", "FormatLabelS:", "FormatLabelD:"})
    reg(t, sel, formatLabel, true);
}

}  // namespace ld::docfn
