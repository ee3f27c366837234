// Text operations: joining, left and middle parts, removing a substring, upper case,
// length, template filling and numbers as text.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/functions/FunctionSupport.h"
#include "engine/functions/TextSupport.h"
#include "engine/runtime/TextPlaceholders.h"
#include "helperkit/Helperkit.h"
#include "helperkit/Misc.h"

namespace ld {

namespace {

using namespace fnsupport;

// The text form of a value in a joined text: a text as it stands, a number as its plain
// decimal text, a boolean as "1" or "0".
std::string textForm(const TaxValue& v) {
  // Decimals go through their own toString. Any other kind of value relies on stringValue for its
  // text.
  if (v.isDouble()) return v.doubleValue().toString();
  return v.stringValue();
}

// Handed to guarded as the fallback, so a text function that throws answers an empty text instead
// of passing the exception on.
TaxValuePtr emptyText() { return textResult(std::string()); }

// Counts characters, not bytes, so a multi-byte letter is not cut in half. With "abcd", a length
// of 2 gives "ab" and 9 gives the whole text. An absent or empty text is answered before the
// length is looked at, so a negative length throws only when there is text to cut.
std::string leftString(const OptText& t, double n) {
  if (!t || t->empty()) return std::string();
  int len = Misc::characterCount(*t);
  // Compared as a double before the conversion to int, so a length beyond the text never has to
  // fit an int.
  if (n > len) return *t;
  int count = scriptmath::wholeNumber(n);
  if (count < 0) throw std::out_of_range("negative length");
  return Misc::substring(*t, 0, count);
}

// The start counts from 1, and zero or a negative start is taken as 1. For "abcdef", start 3 and
// count 2 give i = 2 and min(6 - 2, 2) = 2, so "cd"; start 5 and count 9 give min(6 - 4, 9) = 2,
// so "ef".
std::string midString(const OptText& t, double start, double count) {
  int s = scriptmath::wholeNumber(start);
  int i = s > 0 ? s - 1 : 0;
  if (!t || t->empty()) return std::string();
  int len = Misc::characterCount(*t);
  // A start past the end answers an empty text before the count is read, so a negative count
  // throws only when the start lies inside the text.
  if (len <= i) return std::string();
  int m = scriptmath::wholeNumber(count);
  if (m < 0) throw std::out_of_range("negative count");
  return Misc::substring(*t, i, std::min(len - i, m));
}

// Removes each occurrence of the whole substring, not its single characters. The search goes on in
// the source text after each match, so an occurrence formed by joining the remaining pieces stays:
// removing "ab" from "aabb" gives "ab".
OptText stripChar(const OptText& what, const OptText& t) {
  if (!what) throw std::invalid_argument("missing substring");
  if (!t) return std::nullopt;
  // An empty substring is found at every position without moving pos forward, so the loop below
  // would never end.
  if (what->empty()) return t;
  std::string out;
  size_t pos = 0;
  while (true) {
    size_t at = t->find(*what, pos);
    if (at == std::string::npos) break;
    out.append(*t, pos, at - pos);
    pos = at + what->size();
  }
  // The rest after the last match; with no match at all this copies the whole text.
  out.append(*t, pos, std::string::npos);
  return out;
}

TaxValuePtr roundedText(const Decimal& x, int places) {
  return textResult(Helperkit::roundedToPlaces(x, places).toString());
}

// The first value is required: when it is absent the body throws, and guarded turns the whole
// result into an empty text, even if later values are present.
TaxValuePtr concatenate(const char* log, const Args& a, bool firstIsDecimal) {
  return guarded(log, [&] {
    const TaxValuePtr& first = arg(a, 0);
    std::string out;
    if (firstIsDecimal) {
      if (!first) throw std::invalid_argument("missing first value");
      out = first->doubleValue().toString();
    } else {
      OptText t0 = text(a, 0);
      if (!t0) throw std::invalid_argument("missing first text");
      out = *t0;
    }
    // Each entry is dereferenced unchecked, so this relies on listFrom returning no null entries.
    for (const auto& v : listFrom(a, 1)) out += textForm(*v);
    return textResult(out);
  }, emptyText);
}

}  // namespace

// The context parameter has no name, so this form suits only functions that work from their
// arguments alone. The fixed return type lets every body be stored the same way.
#define LD_FN [](ScriptCallContext&, const Args& a) -> TaxValuePtr

void registerStringFunctions(ScriptFunctionTable& t) {
  // Passed for the selectors that take an open-ended list, which here are the ones whose bodies
  // call listFrom.
  const bool V = true;
  reg(t, "ConcatenateSS:", LD_FN { return concatenate("Exception thrown in ConcatenateSS:%@", a, false); }, V);
  reg(t, "ConcatenateS:", LD_FN { return concatenate("Exception thrown in ConcatenateS:%@", a, false); }, V);
  reg(t, "ConcatenateDD:", LD_FN { return concatenate("Exception thrown in ConcatenateS:%@", a, true); }, V);
  reg(t, "ConcatenateD:", LD_FN {
    return guarded("Exception thrown in ConcatenateS:%@", [&] {
      // Argument 0 is not read, and values that are not texts are skipped: "a", 5, "b" after it
      // give "ab".
      std::string out;
      for (const auto& v : listFrom(a, 1))
        if (v->isString()) out += v->stringValue();
      return textResult(out);
    }, emptyText);
  }, V);

  // The callers read n before guarded starts, so only the cutting itself and the reading of the
  // text are covered by the fallback.
  auto left = [](ScriptCallContext&, const Args& a, double n) {
    return guarded("Exception thrown in LeftStringS:%@", [&] { return textResult(leftString(text(a, 0), n)); },
                   emptyText);
  };
  reg(t, "LeftStringSS:NN1:", [left](ScriptCallContext& c, const Args& a) { return left(c, a, num(a, 1)); });
  reg(t, "LeftStringSS:DD1:", [left](ScriptCallContext& c, const Args& a) { return left(c, a, num(a, 1)); });
  reg(t, "LeftStringS:D1:", [left](ScriptCallContext& c, const Args& a) { return left(c, a, num(a, 1)); });

  // Runs without guarded, so the exception for a negative count reaches the caller.
  auto mid = LD_FN { return textResult(midString(text(a, 0), num(a, 1), num(a, 2))); };
  for (const char* sel : {"MidStringSS:NN1:NN2:", "MidStringSS:NN1:DD2:", "MidStringSS:DD1:NN2:",
                          "MidStringSS:DD1:DD2:", "MidStringS:D1:D2:"})
    reg(t, sel, mid);

  // Argument 0 is the substring to remove and argument 1 the text it is removed from.
  auto strip = LD_FN {
    return guarded("Exception thrown in StripCharS:%@", [&] { return textResult(stripChar(text(a, 0), text(a, 1))); },
                   emptyText);
  };
  reg(t, "StripCharSS:SS1:", strip);
  reg(t, "StripCharS:S1:", strip);

  auto upper = LD_FN {
    return guarded("Exception thrown at Argument function call of UpperCaseS:%@", [&] {
      OptText s = text(a, 0);
      // An absent text stays absent here; the empty text is only the answer to an exception.
      return textResult(s ? OptText(utext::upperCase(*s)) : std::nullopt);
    }, emptyText);
  };
  reg(t, "UpperCaseSS:", upper);
  reg(t, "UpperCaseS:", upper);

  reg(t, "LengthSS:", LD_FN {
    OptText s = text(a, 0);
    return intResult(s ? Misc::characterCount(*s) : 0);
  });
  reg(t, "LengthS:", LD_FN {
    OptText s = text(a, 0);
    return plainResult(s ? Misc::characterCount(*s) : 0);
  });

  auto formatText = LD_FN {
    return guarded("Exception thrown in FormatLabels:%@", [&] {
      OptText tmpl = text(a, 0);
      // An absent template gives an absent result, and the placeholder values are then not
      // gathered.
      if (!tmpl) return textResult(std::nullopt);
      PlaceholderMap values = placeholderMapFromArguments(listFrom(a, 1));
      return textResult(fillPlaceholders(*tmpl, &values));
    }, emptyText);
  };
  reg(t, "FormatTextSS:", formatText, V);
  reg(t, "FormatTextS:", formatText, V);

  // Numbers as text: the tagged family rounds by the shared rule and writes the plain
  // decimal text; the single-letter family writes fixed notation.
  reg(t, "StringDD:NN1:", LD_FN { return roundedText(dec(a, 0), whole(a, 1)); });
  reg(t, "StringDD:DD1:", LD_FN { return roundedText(dec(a, 0), wholeDec(a, 1)); });
  reg(t, "StringSS:DD1:", LD_FN { return roundedText(TaxValue::doubleFromString(text(a, 0)), wholeDec(a, 1)); });
  reg(t, "StringBB:DD1:", LD_FN { return roundedText(flag(a, 0) ? Decimal::one() : Decimal(), wholeDec(a, 1)); });
  // The text is returned as it stands and the places are ignored, unlike the DD1 form above, which
  // reads the text as a number and rounds it.
  reg(t, "StringSS:NN1:", LD_FN { return textResult(text(a, 0)); });
  // Pads to the requested places: 2.5 with 2 places gives "2.50".
  auto stringD = LD_FN { return textResult(utext::fixed(num(a, 0), whole(a, 1))); };
  reg(t, "StringNN:NN1:", stringD);
  reg(t, "StringD:D1:", stringD);
  reg(t, "StringS:D1:", stringD);
  reg(t, "StringB:D1:", LD_FN { return textResult(utext::fixed(flag(a, 0) ? 1.0 : 0.0, whole(a, 1))); });
}

#undef LD_FN

}  // namespace ld
