// Interview-step functions: reads of step pages and the requests that steer the
// interview, handed to the return's step document.
#include <stdexcept>

#include "engine/functions/CellSupport.h"

namespace ld::docfn {

namespace {

using namespace fnsupport;

// Connects scripts to the interview: some functions read values from step pages, others send
// requests about the next step, groups or sequences. Both sorts reach the document through this
// lookup, which logs and gives null when no step document is available, so each caller must test
// the result. Reads go through stepValue and are then converted to the type the selector promises.
// Requests first collect their names from the argument list and only then look up the step
// document. List-building requests run inside guardedRequest, which turns a standard exception
// into a log entry; the next-step requests run without it.
StepRequests* steps(CurrentContext& cc, const char* selector) {
  auto* s = role<StepRequests>(cc);
  if (!s) logMissingRole("interview steps", selector);
  return s;
}

// Null means no step document or no value from it; each registered reader below decides what null
// becomes for its type.
TaxValuePtr stepValue(ScriptCallContext& ctx, const Args& a) {
  StepRequests* s = steps(context(ctx), "GetStepValueS:S1:");
  return s ? s->stepValue(str(a, 0), str(a, 1)) : nullptr;
}

// A name of a request; an absent one is a failure.
std::string name(const TaxValuePtr& v) {
  OptText t = v ? v->stringValueOpt() : std::nullopt;
  // Only an absent text fails; an empty one is returned. Inside groups the exception ends in
  // guardedRequest's log, but from nextStep it leaves the script function.
  if (!t) throw std::invalid_argument("missing step name");
  return *t;
}

// The non-empty names of a list.
std::vector<std::string> nonEmpty(const std::vector<TaxValuePtr>& list, size_t from) {
  std::vector<std::string> out;
  // A start position past the end gives an empty result, so callers need not check the length
  // first. The elements themselves are dereferenced, so the list must hold no null pointers.
  for (size_t i = from; i < list.size(); ++i) {
    OptText n = list[i]->stringValueOpt();
    if (n && !n->empty()) out.push_back(std::move(*n));
  }
  return out;
}

void nextStep(ScriptCallContext& ctx, bool flag, const TaxValuePtr& step) {
  CurrentContext& cc = context(ctx);
  // Built before the step document is looked up, so a missing name throws even when there is no
  // document to receive the request.
  std::vector<std::string> list{name(step)};
  if (StepRequests* s = steps(cc, "SetNextStep:")) s->setNextSteps(flag, list, cc.CurrentMultiple());
}

// Runs a list-building request; a failure is logged and sends nothing.
template <class Body>
TaxValuePtr guardedRequest(const char* format, Body&& body) {
  // Catches what derives from std::exception; anything else passes through. The result is null
  // whether the body succeeded or failed, so a script cannot tell the two apart.
  try {
    body();
  } catch (const std::exception& e) {
    logFailure(format, e.what());
  }
  return nullptr;
}

void groups(ScriptCallContext& ctx, const Args& a) {
  std::vector<TaxValuePtr> items = listFrom(a, 0);
  // An absent first name throws before anything is sent. For the names "", "A", "", "B" the
  // request carries "", "A", "B".
  std::vector<std::string> list{name(arg(items, 0))};  // the first group is kept even when empty
  for (auto& n : nonEmpty(items, 1)) list.push_back(n);
  if (StepRequests* s = steps(context(ctx), "SetGroupsS:")) s->setGroups(true, list);
}

void groupsIf(ScriptCallContext& ctx, const Args& a) {
  std::vector<TaxValuePtr> items = listFrom(a, 0);
  // The flag is sent along with the groups and does not decide whether they are sent: a false flag
  // still makes a request, unlike the conditional sequences.
  bool flag = !items.empty() && items[0]->boolValue();
  std::vector<std::string> list = nonEmpty(items, 1);
  // With no names left the call ends before the lookup, so a missing step document is not logged
  // either.
  if (list.empty()) return;
  if (StepRequests* s = steps(context(ctx), "SetGroupsIfB:")) s->setGroups(flag, list);
}

// Form, then steps, from position `from` of the list.
void sequence(ScriptCallContext& ctx, const std::vector<TaxValuePtr>& items, size_t from) {
  CurrentContext& cc = context(ctx);
  // An absent form does not stop the request; it is sent as empty text.
  OptText form = items.size() > from ? items[from]->stringValueOpt() : std::nullopt;
  // With from 1 and items flag, form, "A", "", "B", the form is item 1 and the steps sent are "A"
  // and "B".
  std::vector<std::string> list = nonEmpty(items, from + 1);
  if (list.empty()) return;
  if (StepRequests* s = steps(cc, "SetSequenceS:"))
    s->setSequence(true, form.value_or(std::string()), list, cc.CurrentMultiple());
}

// Form, summary step, then steps, from position `from`; nothing without a summary step
// (or, for the conditional form, without a form).
void multiSequence(ScriptCallContext& ctx, const std::vector<TaxValuePtr>& items, size_t from, bool needForm) {
  CurrentContext& cc = context(ctx);
  OptText form = items.size() > from ? items[from]->stringValueOpt() : std::nullopt;
  OptText summary = items.size() > from + 1 ? items[from + 1]->stringValueOpt() : std::nullopt;
  // Tests for absence only: an empty summary text passes. Without needForm an absent form is sent
  // as empty text.
  if (!summary || (needForm && !form)) return;
  // Steps start after form and summary: at item 2 when from is 0, at item 3 when a condition
  // occupies item 0.
  std::vector<std::string> list = nonEmpty(items, from + 2);
  if (list.empty()) return;
  if (StepRequests* s = steps(cc, "SetMultiSequenceS:"))
    s->setMultiSequence(true, form.value_or(std::string()), *summary, list,
                        cc.CurrentMultiple());
}

}  // namespace

void registerStepFunctions(ScriptFunctionTable& t) {
  for (const char* sel : {"GetValueFromStepSS:SS1:", "GetStepValueSS:SS1:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) -> TaxValuePtr {
      TaxValuePtr v = stepValue(ctx, a);
      // A missing value stays null here, while the plain, boolean and text readers below turn it
      // into 0.0, false or an absent text.
      return v ? decResult(v->doubleValue()) : nullptr;
    });
  for (const char* sel : {"GetValueFromStepS:S1:", "GetStepValueS:S1:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) {
      TaxValuePtr v = stepValue(ctx, a);
      return plainResult(v ? v->doubleValue().toDouble() : 0.0);
    });
  for (const char* sel : {"GetStepValueBoolSS:SS1:", "GetStepValueBoolS:S1:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) {
      TaxValuePtr v = stepValue(ctx, a);
      return boolResult(v && v->boolValue());
    });
  for (const char* sel : {"GetStepValueStrSS:SS1:", "GetStepValueStrS:S1:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) {
      TaxValuePtr v = stepValue(ctx, a);
      return textResult(v ? v->stringValueOpt() : std::nullopt);
    });
  for (const char* sel : {"IsValueEnteredSS:SS1:", "IsValueEnteredS:S1:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) {
      StepRequests* s = steps(context(ctx), "IsValueEnteredS:S1:");
      // Asks the step document directly instead of going through stepValue, and answers false when
      // there is none.
      return boolResult(s && s->isStepValueEntered(str(a, 0), str(a, 1)));
    });
  // Accepted so that scripts calling them run on; the arguments are ignored and nothing is
  // requested.
  for (const char* sel : {"ShowDialogSS:", "ShowDialogS:"})
    reg(t, sel, [](ScriptCallContext&, const Args&) -> TaxValuePtr { return nullptr; });

  for (const char* sel : {"SetNextStepSS:", "SetNextStepS:", "SetNextStep:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) -> TaxValuePtr {
      nextStep(ctx, true, arg(a, 0));
      return nullptr;
    });
  // The first argument is the flag handed to the document and the second is the step; a false flag
  // still sends the request.
  for (const char* sel : {"SetNextStepB:SS1:", "SetNextStepIfBB:SS1:", "SetNextStepB:S1:", "SetNextStepIfB:S1:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) -> TaxValuePtr {
      nextStep(ctx, flag(a, 0), arg(a, 1));
      return nullptr;
    });

  // The trailing true accompanies the registrations in this function whose bodies read their
  // arguments through listFrom.
  for (const char* sel : {"SetGroupsSS:", "SetGroupsS:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) {
      return guardedRequest("Exception thrown at SetGroups function call of CurrentContext:%@", [&] { groups(ctx, a); });
    }, true);
  for (const char* sel : {"SetGroupsIfBB:", "SetGroupsIfB:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) {
      return guardedRequest("Exception thrown at SetGroupsIfB function call of CurrentContext:%@",
        [&] { groupsIf(ctx, a); });
    }, true);
  for (const char* sel : {"SetSequenceSS:", "SetSequenceS:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) {
      return guardedRequest("Exception thrown at SetSequenceS function call of CurrentContext:%@",
        [&] { sequence(ctx, listFrom(a, 0), 0); });
    }, true);
  for (const char* sel : {"SetSequenceIfBB:", "SetSequenceIfB:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) {
      return guardedRequest("Exception thrown at SetSequenceIfB function call of CurrentContext:%@", [&] {
        std::vector<TaxValuePtr> items = listFrom(a, 0);
        // Here the condition gates the request: when it is false or the list is empty, nothing is
        // sent or logged. Position 1 skips the condition itself.
        if (!items.empty() && items[0]->boolValue()) sequence(ctx, items, 1);
      });
    }, true);
  for (const char* sel : {"SetMultiSequenceSS:", "SetMultiSequenceS:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) {
      return guardedRequest("Exception thrown at SetMultiSequenceS function call of CurrentContext:%@",
        [&] { multiSequence(ctx, listFrom(a, 0), 0, false); });
    }, true);
  for (const char* sel : {"SetMultiSequenceIfBB:", "SetMultiSequenceIfB:"})
    reg(t, sel, [](ScriptCallContext& ctx, const Args& a) {
      return guardedRequest("Exception thrown at SetMultiSequenceIfB function call of CurrentContext:%@", [&] {
        std::vector<TaxValuePtr> items = listFrom(a, 0);
        // Passing true for needForm makes an absent form cancel the request, which the
        // unconditional variant above does not do.
        if (!items.empty() && items[0]->boolValue()) multiSequence(ctx, items, 1, true);
      });
    }, true);
}

}  // namespace ld::docfn
