/*
 * Answers questions about named lists of lines, loaded when the service is made. Text, value, dot
 * and format go by position among the lines whose cell is currently true, so each such call reads
 * the list's cells through the document again, and a position can mean another line once a cell
 * changes. Page and element go by position in the whole list and need no document.
 */
#include "engine/runtime/ScheduleData.h"

#include "engine/runtime/RuntimeOptions.h"

namespace ld {

ScheduleDataCS::ScheduleDataCS() {
  auto cls = ServiceContainer::boundClass("ScheduleDataLoader");
  const std::string op = "loadScheduleData:";
  // The loader fills the map in place through this pointer; without the class or the operation the
  // map stays empty and each schedule counts as unknown.
  if (cls && cls->respondsTo(op)) cls->perform(op, OpArgs{std::any(&schData_)});
}

const ScheduleLines* ScheduleDataCS::lines(const std::string& schedule) const {
  auto it = schData_.find(schedule);
  return it == schData_.end() ? nullptr : &it->second;
}

// Values are appended, not replaced: vals must come in empty for vals[i] to belong to the i-th
// line returned.
ScheduleLines ScheduleDataCS::resultList(ScriptDocument& doc, const ScheduleLines& list,
                                         std::vector<TaxValuePtr>& vals) const {
  ScheduleLines used;
  for (const auto& line : list) {
    if (!line) continue;
    TaxValuePtr v = doc.cellValue(line->page, line->element);
    if (!v || !v->boolValue()) continue;
    used.push_back(line);
    // "Drop1" turns even a text value into a number; under other formats text stays text.
    if (line->format == "Drop1" || !v->isString())
      vals.push_back(TaxValue::initSchedule(v->doubleValue(), line->format));
    else
      vals.push_back(TaxValue::initScheduleText(v->stringValue(), line->format));
  }
  return used;
}

ScheduleDataPtr ScheduleDataCS::usedLine(ScriptDocument& doc, const std::string& schedule, int index,
                                         TaxValuePtr* value) const {
  const ScheduleLines* all = lines(schedule);
  if (!all || index < 0) return nullptr;
  std::vector<TaxValuePtr> vals;
  ScheduleLines used = resultList(doc, *all, vals);
  // With lines A, B, C and B's cell unset, index 1 gives C and index 2 gives null.
  if (static_cast<size_t>(index) >= used.size()) return nullptr;
  if (value) *value = vals[static_cast<size_t>(index)];
  return used[static_cast<size_t>(index)];
}

std::string ScheduleDataCS::lineText(ScriptDocument& doc, const std::string& schedule,
                                     int index) const {
  auto line = usedLine(doc, schedule, index, nullptr);
  if (!line) return std::string();
  return RuntimeOptions::isEnglish() ? line->eText : line->fText;
}

TaxValuePtr ScheduleDataCS::lineValue(ScriptDocument& doc, const std::string& schedule,
                                      int index) const {
  TaxValuePtr value;
  if (!usedLine(doc, schedule, index, &value) || !value) return TaxValue::initSchedule(Decimal(), std::string());
  return value;
}

std::string ScheduleDataCS::lineDot(ScriptDocument& doc, const std::string& schedule,
                                    int index) const {
  auto line = usedLine(doc, schedule, index, nullptr);
  return line && line->showDot == "True" ? std::string("\u2022") : std::string();
}

std::optional<std::string> ScheduleDataCS::lineFormat(ScriptDocument& doc,
                                                      const std::string& schedule,
                                                      int index) const {
  // Checked first because usedLine gives null for both cases: an unknown schedule answers "", a
  // known one without a used line at the position answers nullopt.
  if (!lines(schedule)) return std::string();
  auto line = usedLine(doc, schedule, index, nullptr);
  if (!line) return std::nullopt;
  return line->format;
}

// Unset and null lines count here: with B's cell unset, index 1 of A, B, C is still B.
std::string ScheduleDataCS::linePage(const std::string& schedule, int index) const {
  const ScheduleLines* all = lines(schedule);
  if (!all || index < 0 || static_cast<size_t>(index) >= all->size()) return std::string();
  auto& l = (*all)[static_cast<size_t>(index)];
  return l ? l->page : std::string();
}

std::string ScheduleDataCS::lineElement(const std::string& schedule, int index) const {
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
  // Null lines are skipped, so after one the places here run behind those linePage takes.
  for (const auto& l : *all)
    if (l) out.push_back(l->index);
  return out;
}

}  // namespace ld
