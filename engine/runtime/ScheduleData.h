#pragma once
// Schedule lists (service "Schedules"): lines tied to cells, of which the lines whose cell
// is set are read by position.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/ScriptRoles.h"
#include "engine/runtime/ServiceContainer.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

class ScheduleData {
public:
  ScheduleData(std::string index, std::string page, std::string element, std::string eText, std::string fText,
               std::string showDot, std::string format)
      : index(std::move(index)), page(std::move(page)), element(std::move(element)), eText(std::move(eText)),
        fText(std::move(fText)), showDot(std::move(showDot)), format(std::move(format)) {}
  std::string index;
  std::string page;
  std::string element;
  std::string eText;
  std::string fText;
  std::string showDot;
  std::string format;
};
using ScheduleDataPtr = std::shared_ptr<ScheduleData>;
using ScheduleLines = std::vector<ScheduleDataPtr>;
using ScheduleMap = std::map<std::string, ScheduleLines>;

// Filled at creation by "loadScheduleData:" of the year's "ScheduleDataLoader" class,
// performed with OpArgs{ ScheduleMap* }.
class ScheduleDataCS : public Service {
public:
  ScheduleDataCS();
  explicit ScheduleDataCS(ScheduleMap data) : schData_(std::move(data)) {}

  ScheduleLines resultList(ScriptDocument& doc, const ScheduleLines& lines,
                           std::vector<TaxValuePtr>& vals) const;
  std::string lineText(ScriptDocument& doc, const std::string& schedule, int index) const;
  TaxValuePtr lineValue(ScriptDocument& doc, const std::string& schedule, int index) const;
  std::string lineDot(ScriptDocument& doc, const std::string& schedule, int index) const;
  std::optional<std::string> lineFormat(ScriptDocument& doc, const std::string& schedule,
                                        int index) const;
  std::string linePage(const std::string& schedule, int index) const;
  std::string lineElement(const std::string& schedule, int index) const;
  std::vector<std::string> getAllScheduleNames() const;
  std::optional<std::vector<std::string>> getAllIndexNamesForSchedule(const std::string& schedule) const;

  const ScheduleMap& schData() const { return schData_; }

private:
  const ScheduleLines* lines(const std::string& schedule) const;
  // The used line at the position and its value, or null.
  ScheduleDataPtr usedLine(ScriptDocument& doc, const std::string& schedule, int index, TaxValuePtr* value) const;

  ScheduleMap schData_;
};

}  // namespace ld
