/*
 * Fills a formatting context anew on each call, the options first and a field's facts on top, so a
 * context is a snapshot that later option changes do not reach.
 */
#include "engine/elements/FormatterOptions.h"

#include <algorithm>

#include "options/OptionsMgr.h"

namespace ld {

FormatContext formatContextFromOptions() {
  FormatContext ctx;
  ctx.language = OptionsMgr::isEnglish() ? Language::English : Language::French;
  ctx.zeroSuppress = OptionsMgr::zeroSuppress();
  ctx.yearOfReturn = OptionsMgr::yor();
  return ctx;
}

FormatContext formatContextForField(const FieldFormatFacts& facts) {
  FormatContext ctx = formatContextFromOptions();
  const auto& withDecimal = OptionsMgr::pagesWithDecimal();
  ctx.hasPdf = facts.pageHasPdfBackground &&
               std::find(withDecimal.begin(), withDecimal.end(), facts.pageName) == withDecimal.end();
  ctx.hasKerning = facts.kerning > 0;
  // A limit of 0 or below is stored as 0, the context's mark for no limit: -5 becomes 0.
  ctx.minDate = facts.minDate > 0 ? facts.minDate : 0;
  ctx.maxDate = facts.maxDate > 0 ? facts.maxDate : 0;
  ctx.overridden = facts.overridden;
  return ctx;
}

}  // namespace ld
