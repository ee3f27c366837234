// Reads of the schedules service by schedule name and position. A schedule value read
// arms the context's next assignment to store a schedule value with its format.
#include "engine/functions/CellSupport.h"
#include "engine/runtime/ScheduleData.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld::docfn {

namespace {

using namespace fnsupport;

std::shared_ptr<ScheduleDataCS> schedules(const char* selector) {
  auto s = ServiceContainer::container().scheduleData();
  if (!s) logMissingRole("schedules service", selector);
  return s;
}

std::string schText(ScriptCallContext& ctx, const std::string& schedule, int index) {
  CurrentContext& cc = context(ctx);
  cc.isGetschValCalled = true;
  auto s = schedules("GetSchTextS:D1:");
  if (!s || !cc.hostingDocument()) return std::string();
  return s->lineText(*cc.hostingDocument(), schedule, index);
}

std::string schDot(ScriptCallContext& ctx, const std::string& schedule, int index) {
  CurrentContext& cc = context(ctx);
  auto s = schedules("GetSchDotS:D1:");
  if (!s || !cc.hostingDocument()) return std::string();
  return s->lineDot(*cc.hostingDocument(), schedule, index);
}

// The entry's value, remembered on the context when it is of a schedule kind.
TaxValuePtr schValue(ScriptCallContext& ctx, const std::string& schedule, int index) {
  CurrentContext& cc = context(ctx);
  auto s = schedules("GetSchValueS:D1:");
  TaxValuePtr v;
  if (s && cc.hostingDocument()) v = s->lineValue(*cc.hostingDocument(), schedule, index);
  if (!v) v = TaxValue::initSchedule(Decimal(), std::string());
  if (v->isScheduleValue() || v->isScheduleValueString()) {
    cc.isGetschValCalled = true;
    cc.scheduleValueIsString = v->isString();
    cc.schFormat = v->format().value_or(std::string());
  } else {
    cc.isGetschValCalled = false;
  }
  return v;
}

}  // namespace

void registerScheduleFunctions(ScriptFunctionTable& t) {
  // Position: a 32-bit integer (single-letter), a decimal's integer part or a plain
  // number truncated (tagged).
  using Pos = int (*)(const Args&, size_t);
  const std::pair<const char*, Pos> positions[] = {{"S:D1:", &whole}, {"SS:DD1:", &wholeDec}, {"SS:NN1:", &whole}};
  for (const auto& [labels, pos] : positions) {
    const std::string l = labels;
    const bool single = l == "S:D1:";
    reg(t, ("GetSchText" + l).c_str(), [pos](ScriptCallContext& ctx, const Args& a) {
      return textResult(schText(ctx, str(a, 0), pos(a, 1)));
    });
    reg(t, ("GetSchDot" + l).c_str(), [pos](ScriptCallContext& ctx, const Args& a) {
      return textResult(schDot(ctx, str(a, 0), pos(a, 1)));
    });
    reg(t, ("GetSchValue" + l).c_str(), [pos, single](ScriptCallContext& ctx, const Args& a) {
      TaxValuePtr v = schValue(ctx, str(a, 0), pos(a, 1));
      return single ? plainResult(v->doubleValue().toDouble()) : decResult(v->doubleValue());
    });
    reg(t, ("GetSchValueStr" + l).c_str(), [pos](ScriptCallContext& ctx, const Args& a) {
      return textResult(schValue(ctx, str(a, 0), pos(a, 1))->stringValueOpt());
    });
    reg(t, ("GetSchValueBool" + l).c_str(), [pos](ScriptCallContext& ctx, const Args& a) {
      return boolResult(schValue(ctx, str(a, 0), pos(a, 1))->boolValue());
    });
  }
}

}  // namespace ld::docfn
