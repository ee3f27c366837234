#include "engine/runtime/ScheduleData.h"

#include "engine/runtime/RuntimeOptions.h"

namespace ld {

ScheduleDataCS::ScheduleDataCS() {
  auto cls = ServiceContainer::boundClass("ScheduleDataLoader");
  const std::string op = "loadScheduleData:";
  if (cls && cls->respondsTo(op)) cls->perform(op, OpArgs{std::any(&schData_)});
}

const ScheduleLines* ScheduleDataCS::lines(const std::string& schedule) const {
  auto it = schData_.find(schedule);
  return it == schData_.end() ? nullptr : &it->second;
}

ScheduleLines ScheduleDataCS::getResultList_list_vals(ScriptDocument& doc, const ScheduleLines& list,
                                                      std::vector<TaxValuePtr>& vals) const {
  ScheduleLines used;
  for (const auto& line : list) {
    if (!line) continue;
    TaxValuePtr v = doc.value_element(line->page, line->element);
    if (!v || !v->boolValue()) continue;
    used.push_back(line);
    if (line->format == "Drop1" || !v->isString())
      vals.push_back(TaxValue::initSchedule_format(v->doubleValue(), line->format));
    else
      vals.push_back(TaxValue::initScheduleString_format(v->stringValue(), line->format));
  }
  return used;
}

ScheduleDataPtr ScheduleDataCS::usedLine(ScriptDocument& doc, const std::string& schedule, int index,
                                         TaxValuePtr* value) const {
  const ScheduleLines* all = lines(schedule);
  if (!all || index < 0) return nullptr;
  std::vector<TaxValuePtr> vals;
  ScheduleLines used = getResultList_list_vals(doc, *all, vals);
  if (static_cast<size_t>(index) >= used.size()) return nullptr;
  if (value) *value = vals[static_cast<size_t>(index)];
  return used[static_cast<size_t>(index)];
}

std::string ScheduleDataCS::getSchText_schedule_index(ScriptDocument& doc, const std::string& schedule,
                                                      int index) const {
  auto line = usedLine(doc, schedule, index, nullptr);
  if (!line) return std::string();
  return RuntimeOptions::isEnglish() ? line->eText : line->fText;
}

TaxValuePtr ScheduleDataCS::getSchValue_schedule_index(ScriptDocument& doc, const std::string& schedule,
                                                       int index) const {
  TaxValuePtr value;
  if (!usedLine(doc, schedule, index, &value) || !value) return TaxValue::initSchedule_format(Decimal(), std::string());
  return value;
}

std::string ScheduleDataCS::getSchDot_schedule_index(ScriptDocument& doc, const std::string& schedule,
                                                     int index) const {
  auto line = usedLine(doc, schedule, index, nullptr);
  return line && line->showDot == "True" ? std::string("\u2022") : std::string();
}

std::optional<std::string> ScheduleDataCS::getSchFormat_schedule_index(ScriptDocument& doc,
                                                                       const std::string& schedule,
                                                                       int index) const {
  if (!lines(schedule)) return std::string();
  auto line = usedLine(doc, schedule, index, nullptr);
  if (!line) return std::nullopt;
  return line->format;
}

std::string ScheduleDataCS::getPage_index(const std::string& schedule, int index) const {
  const ScheduleLines* all = lines(schedule);
  if (!all || index < 0 || static_cast<size_t>(index) >= all->size()) return std::string();
  auto& l = (*all)[static_cast<size_t>(index)];
  return l ? l->page : std::string();
}

std::string ScheduleDataCS::getElement_index(const std::string& schedule, int index) const {
  const ScheduleLines* all = lines(schedule);
  if (!all || index < 0 || static_cast<size_t>(index) >= all->size()) return std::string();
  auto& l = (*all)[static_cast<size_t>(index)];
  return l ? l->element : std::string();
}

std::vector<std::string> ScheduleDataCS::getAllScheduleNames() const {
  std::vector<std::string> names;
  for (const auto& [name, l] : schData_) names.push_back(name);
  return names;
}

std::optional<std::vector<std::string>> ScheduleDataCS::getAllIndexNamesForSchedule(const std::string& schedule) const {
  const ScheduleLines* all = lines(schedule);
  if (!all) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& l : *all)
    if (l) out.push_back(l->index);
  return out;
}

}  // namespace ld
