/*
 * Turns the compiled-in style tables into shared fonts, formatters and colours that are looked up
 * by style name. A lookup performs an operation on a style class, which makes the object from the
 * table row at the same index, keeps it and answers it again. Tables and classes are
 * function-local statics built on first use, and a table that cannot be read leaves its class
 * without style operations. The registry provider and the direct lookup functions share the same
 * class objects, so both give the same pointers.
 */
#include "forms/styles/FormbankStyles.h"

#include <any>
#include <functional>
#include <iostream>
#include <mutex>

#include "engine/runtime/ClassRegistry.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// A class of style operations: one slot per operation, filled on first use and kept.
template <class Ptr>
class StyleClass : public TableClass {
public:
  using Make = std::function<Ptr(std::size_t index)>;

  // The index i ties an operation to its slot and its table row, so ops must be in row order. The
  // operations capture this, so the object has to outlive them and stay at one address.
  StyleClass(std::string name, const std::vector<std::string>& ops, Make make)
      : TableClass(std::move(name)), make_(std::move(make)), slots_(ops.size()) {
    for (std::size_t i = 0; i < ops.size(); ++i)
      addOp(ops[i], [this, i](const OpArgs&) -> std::any {
        // A failed make answers an empty any, not an any that holds a null pointer.
        Ptr p = slot(i);
        return p ? std::any(p) : std::any();
      });
  }

private:
  // A failed make leaves the slot empty, so the next call tries again.
  Ptr slot(std::size_t i) {
    // The lock is held while make_ runs, so two threads asking at once get one object. make_ must
    // therefore not ask the same class for a style, or it would deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!slots_[i]) slots_[i] = make_(i);
    return slots_[i];
  }

  Make make_;
  std::mutex mutex_;
  std::vector<Ptr> slots_;
};

std::string displayPath(const std::string& name) { return "forms/2013/styles/" + name; }

template <class Table>
Table loadTable(const std::string& name, Table (*parse)(const std::string&, std::string_view)) {
  std::string_view text = formbankStyleFile(name);
  // Tests the data pointer and not the length, because a null pointer is the sign of an absent
  // file.
  if (!text.data()) {
    logger("styles").warn("style file {} is not compiled in", displayPath(name));
    return Table{};
  }
  try {
    return parse(displayPath(name), text);
  } catch (const StyleFileError& e) {
    logger("styles").warn("{}", e.what());
    return Table{};
  }
}

// Keeps the row order, which StyleClass relies on for its indexes.
template <class Rows>
std::vector<std::string> namesOf(const Rows& rows) {
  std::vector<std::string> names;
  names.reserve(rows.size());
  for (auto& r : rows) names.push_back(r.name);
  return names;
}

std::shared_ptr<StyleClass<TaxFontPtr>> fontsClass() {
  static auto cls = std::make_shared<StyleClass<TaxFontPtr>>(
      kTaxFontsClass, namesOf(formbankFontTable().fonts), [](std::size_t i) -> TaxFontPtr {
        // Fetching the table again at make time is fine: it is the same static table the names
        // came from, so i still fits.
        const FontTable& t = formbankFontTable();
        return std::make_shared<const TaxFont>(t.makeFont(t.fonts[i]));
      });
  return cls;
}

std::shared_ptr<StyleClass<TaxFormatterPtr>> formatsClass() {
  static auto cls = std::make_shared<StyleClass<TaxFormatterPtr>>(
      kTaxFormatsClass, namesOf(formbankFormatterTable().formats),
      [](std::size_t i) { return makeFormatter(formbankFormatterTable().formats[i]); });
  return cls;
}

std::shared_ptr<StyleClass<TaxColorPtr>> colorsClass() {
  static auto cls = std::make_shared<StyleClass<TaxColorPtr>>(
      kTaxColorsClass, namesOf(formbankColorTable().colors),
      [](std::size_t i) { return std::make_shared<const TaxColor>(formbankColorTable().colors[i].color); });
  return cls;
}

// Ptr must be exactly the type the operation stored, or the cast fails and the answer is null.
template <class Ptr, class Cls>
Ptr answer(const Cls& cls, const std::string& name) {
  std::any a = cls->perform(name, OpArgs{});
  if (auto* p = std::any_cast<Ptr>(&a)) return *p;
  return nullptr;
}

}  // namespace

const FontTable& formbankFontTable() {
  static const FontTable table = loadTable<FontTable>("fonts.txt", parseFontTable);
  return table;
}

FormatterTable builtFormatterTable(std::string_view record) {
  try {
    // The reader throws on damage before it returns, so a half-read table never gets out.
    return readFormatterTable(record);
  } catch (const StyleFileError& e) {
    logger("styles").warn("Built formatter table not used: {}", e.what());  // read from the file instead
    return loadTable<FormatterTable>("formats.txt", parseFormatterTable);
  }
}

const FormatterTable& formbankFormatterTable() {
  static const FormatterTable table = builtFormatterTable(formbankFormatterRecord());
  return table;
}

const ColorTable& formbankColorTable() {
  static const ColorTable table = loadTable<ColorTable>("colors.txt", parseColorTable);
  return table;
}

std::vector<std::string> formbankStyleNames(StyleKind kind) {
  switch (kind) {
    case StyleKind::Fonts: return namesOf(formbankFontTable().fonts);
    case StyleKind::Formats: return namesOf(formbankFormatterTable().formats);
    case StyleKind::Colors: return namesOf(formbankColorTable().colors);
  }
  // Reached only by a value that is none of the enumerators.
  return {};
}

TaxFontPtr formbankFont(const std::string& name) { return answer<TaxFontPtr>(fontsClass(), name); }
TaxFormatterPtr formbankFormatter(const std::string& name) { return answer<TaxFormatterPtr>(formatsClass(), name); }
TaxColorPtr formbankColor(const std::string& name) { return answer<TaxColorPtr>(colorsClass(), name); }

void registerFormbankStyles() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Registering builds no table; a class is made when its name is first asked for.
    ClassRegistry::shared().addProvider([](const std::string& className) -> RegisteredClassPtr {
      if (className == kTaxFontsClass) return fontsClass();
      if (className == kTaxFormatsClass) return formatsClass();
      if (className == kTaxColorsClass) return colorsClass();
      return nullptr;
    });
  });
}

}  // namespace ld
