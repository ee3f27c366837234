/*
 * Gives the syntax tree's element and page definitions their look-ups. One table maps element
 * kinds to names and back. The attribute readers turn the texts in attrs into numbers, flags and
 * row group places, falling back to a default or to nothing when a text does not parse.
 * PageDef::scripts gathers the scripts held by elements and diagnostics.
 */
#include "engine/formula/Ast.h"

namespace ld::formula {

namespace {
struct KindName {
  ElementKind kind;
  const char* name;
};
// A new ElementKind needs a row here, or its name becomes "?" and cannot be read back.
const KindName kKinds[] = {
    {ElementKind::Input, "input"},   {ElementKind::Calc, "calc"},     {ElementKind::SInput, "sinput"},
    {ElementKind::Hidden, "hidden"}, {ElementKind::PFunc, "pfunc"},   {ElementKind::UFunc, "ufunc"},
    {ElementKind::Check, "check"},   {ElementKind::Radio, "radio"},   {ElementKind::Combo, "combo"},
    {ElementKind::Label, "label"},   {ElementKind::SLabel, "slabel"}, {ElementKind::NBox, "nbox"},
    {ElementKind::Box, "box"},       {ElementKind::Rect, "rect"},     {ElementKind::Line, "line"},
    {ElementKind::Dnp, "dnp"},       {ElementKind::Image, "image"},   {ElementKind::Pdf417, "pdf417"},
    {ElementKind::Mesh, "mesh"},     {ElementKind::Diags, "diags"},
};
}  // namespace

const char* elementKindName(ElementKind k) {
  for (auto& kn : kKinds)
    if (kn.kind == k) return kn.name;
  return "?";
}

std::optional<ElementKind> elementKindFromName(const std::string& name) {
  for (auto& kn : kKinds)
    if (name == kn.name) return kn.kind;
  return std::nullopt;
}

int ElementDef::intAttr(const std::string& key, int def) const {
  auto it = attrs.find(key);
  if (it == attrs.end() || it->second.empty()) return def;
  try {
    // stoi stops at the first character that is no digit, so "12px" gives 12; "abc" or a number
    // too large for int throws and gives def.
    return std::stoi(it->second);
  } catch (...) {
    return def;
  }
}

bool ElementDef::flag(const std::string& key, bool def) const {
  auto it = attrs.find(key);
  if (it == attrs.end()) return def;
  return it->second != "0" && it->second != "no" && it->second != "NO";
}

std::optional<RowGroupPlace> ElementDef::rowGroupPlace() const {
  const std::string rg = attr("rg");
  auto colon = rg.find(':');
  // The search starts at the colon, so a dot inside the group name is passed over. "G:2.3*" gives
  // group G, record 2, field 3 and origin true.
  auto dot = rg.find('.', colon == std::string::npos ? 0 : colon);
  if (rg.empty() || colon == std::string::npos || dot == std::string::npos) return std::nullopt;
  RowGroupPlace place;
  place.group = rg.substr(0, colon);
  std::string field = rg.substr(dot + 1);
  if (!field.empty() && field.back() == '*') {
    place.origin = true;
    field.pop_back();
  }
  try {
    place.record = std::stoi(rg.substr(colon + 1, dot - colon - 1));
    place.field = std::stoi(field);
  } catch (...) {
    return std::nullopt;
  }
  return place;
}

bool ElementDef::isCell() const {
  switch (kind) {
    case ElementKind::Input: case ElementKind::Calc: case ElementKind::SInput: case ElementKind::Hidden:
    case ElementKind::PFunc: case ElementKind::UFunc: case ElementKind::Check: case ElementKind::Radio:
    case ElementKind::Combo: case ElementKind::SLabel:
      return true;
    default:
      return false;
  }
}

// The pointers are borrowed from the page's shared_ptrs, so the page must outlive the list.
std::vector<const Script*> PageDef::scripts() const {
  std::vector<const Script*> out;
  for (auto& e : elements) {
    if (e.script) out.push_back(e.script.get());
    if (e.frScript) out.push_back(e.frScript.get());
    if (e.comboScript) out.push_back(e.comboScript.get());
  }
  for (auto& d : diags)
    if (d.script) out.push_back(d.script.get());
  return out;
}

}  // namespace ld::formula
