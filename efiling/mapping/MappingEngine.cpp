/*
 * Loads the map chosen by a mapping type and walks its tree, reading from the source document and
 * writing records to the target. Each top group is processed in order; a group may repeat over
 * instances and hands each pass to its children, while a cell works out one value and writes it
 * with its evaluated properties. The MapRun carries the host, both documents and the failure list
 * through the walk. Errors are caught node by node, so a bad node is abandoned and its siblings
 * still run.
 */
#include "efiling/mapping/MappingEngine.h"

#include <iostream>
#include <stdexcept>

#include "efiling/mapping/MapFile.h"
#include "engine/functions/DocumentRoles.h"
#include "engine/runtime/ServiceContainer.h"
#include "foundation/Log.h"

namespace ld {

// Numbers without a case, such as 12, 14 and 15, give nullopt, and LoadDocument then loads
// nothing.
std::optional<std::string> mapNameForType(int mappingType) {
  switch (mappingType) {
    case 0: return "AT_RSI_";
    case 1: return "MRQXml";
    case 2: return "T1Xml";
    case 3: return "T1013Xml";
    case 4: return "T2CIF";
    case 5: return "GIFIMap_";
    case 6: return "BarcodeT1013";
    case 7: return "BarcodeRTU";
    case 8: return "BarcodeT776";
    case 9: return "BarcodeT777";
    case 10: return "BarcodeT2121";
    case 11: return "Barcode2125";
    case 13: return "BarcodeTL2";
    case 16: return "Barcode2125FI";
    default: return std::nullopt;
  }
}

// ---- the walk -------------------------------------------------------------------------

TaxValuePtr XElement::evaluate(const IXPropertyPtr& prop, const std::string& page, int instance, MapRun& run) {
  TaxValuePtr v = prop->valueFor(page, instance, *run.host);
  // Reached only when valueFor returns. If it throws, the catch in Process or AllPropsX records
  // the failure instead, so one evaluation is not listed twice.
  if (auto f = prop->lastFailure()) run.failures.push_back({name_, *f});
  return v ? v : TaxValue::initNil();
}

void XElement::Process(int instance, int rhsParentInst, XElement* parent, MapRun& run) {
  // The catch sits around a node's whole work, so a group that throws loses its remaining passes
  // too. A child's exception ends in the child's own Process, and the parent goes on to write its
  // end record.
  try {
    ProcessData(instance, rhsParentInst, parent, run);
  } catch (const std::exception& e) {
    logger("mapping").warn("Error with Element {}  {}", name_, e.what());
    run.failures.push_back({name_, e.what()});
  }
}

bool XElement::PreCondition(MapRun& run, int instance) {
  // No PreScript means go ahead, and no PostScript means do not repeat, so a group with neither
  // runs exactly once.
  if (!xProps_.HasProperty(XMPropsElement::PreScript)) return true;
  return evaluate(xProps_.GetProperty(XMPropsElement::PreScript), name_, instance, run)->boolValue();
}

bool XElement::PostCondition(MapRun& run, int instance) {
  if (!xProps_.HasProperty(XMPropsElement::PostScript)) return false;
  return evaluate(xProps_.GetProperty(XMPropsElement::PostScript), name_, instance, run)->boolValue();
}

PropertyDict XElement::AllPropsX(const std::string& page, int instance, MapRun& run) {
  PropertyDict out;
  // This covers every property, so PreScript, PostScript, ProcessScript and ValueScript are
  // evaluated here again, besides their use as condition or value. Scripts must bear being run
  // more than once for one instance.
  for (const auto& [key, prop] : xProps_.AllProperties()) {
    try {
      out[key] = evaluate(prop, page, instance, run)->stringValue();
    } catch (const std::exception& e) {
      logger("mapping").warn("{}", e.what());
      run.failures.push_back({name_, key + ": " + e.what()});
    }
  }
  return out;
}

void XElement::ProcessData(int instance, int rhsParentInst, XElement* parent, MapRun& run) {
  const bool hasGroupType = xProps_.HasProperty(XMPropsGroup::GroupType);
  // inst selects the copy read from the source and outInst the copy written to the target. They
  // may start apart but advance together, so an instance refused by PreCondition leaves its target
  // number unused.
  int inst = instance, outInst = rhsParentInst;
  for (;;) {
    currNS_.clear();
    propagteNS_ = false;
    if (PreCondition(run, inst)) {
      const std::string recordPage = parent ? parent->name() : std::string("XDOC");
      // A group without a GroupType writes no start or end record of its own; its children are
      // still processed.
      if (hasGroupType) {
        if (auto ns = xProps_.literal(XMPropsGroup::XmlNS)) {
          currNS_ = *ns;
          auto colon = ns->find(':');
          if (colon != std::string::npos) {
            // "a:true" splits into "a" and "true", so the stored literal becomes "a" and AllPropsX
            // below writes just that. "urn:x:y" gives "x" as its second part, which is no true
            // flag, and stays whole.
            std::string first = ns->substr(0, colon);
            std::string rest = ns->substr(colon + 1);
            std::string second = rest.substr(0, rest.find(':'));
            if (isTrueFlag(second)) {
              currNS_ = first;
              xProps_.addLiteral(XMPropsGroup::XmlNS, first);
              propagteNS_ = true;
            }
          }
        }
        PropertyDict props = AllPropsX(recordPage, inst, run);
        run.rhs->setValueWithProperties(recordPage, 0, name_, TaxValue::initNil(), props);
      }
      // Copy the list: a child's failure must not disturb the iteration.
      auto children = xmlElements_;
      for (auto& child : children) child->Process(inst, outInst, this, run);
      // The end record closes the one written before the children, so it must come after them and
      // use the same page and name.
      if (hasGroupType) {
        PropertyDict end{{XMPropsGroup::GroupType, "XmlGroupEnd"}};
        run.rhs->setValueWithProperties(recordPage, 0, name_, TaxValue::initNil(), end);
      }
    }
    ++inst;
    ++outInst;
    // The script is asked about the next instance, already counted up, and also after a refused
    // one. Starting at 1 with a PostScript true for 2 and 3 but false for 4, the passes are 1, 2
    // and 3. The script has to turn false for the loop to end.
    if (!PostCondition(run, inst)) break;
  }
}

void CellElement::ProcessData(int instance, int rhsParentInst, XElement* parent, MapRun& run) {
  if (!PreCondition(run, instance)) return;
  const std::string parentName = parent ? parent->name() : std::string();
  // Only literal keys redirect a cell: "Page" changes where it reads, "TargetPage" and
  // "TargetElement" where it writes. Each falls back on its own to the parent's or the cell's
  // name.
  const std::string scriptPage = xProps_.literal("Page").value_or(parentName);
  const std::string targetPage = xProps_.literal("TargetPage").value_or(parentName);
  const std::string targetElement = xProps_.literal("TargetElement").value_or(name_);

  // Done before AllPropsX so that the inherited namespace goes out with the properties; a cell
  // with its own XmlNS keeps it.
  if (!xProps_.HasProperty(XMPropsElement::XmlNS) && parent && parent->propagateNS())
    xProps_.addLiteral(XMPropsElement::XmlNS, parent->currNS());

  TaxValuePtr value;
  // The first source present wins: fixed text, then ProcessScript, then ValueScript, then the
  // source cell of the same name. A source that yields nil does not fall through to the next.
  if (xProps_.HasProperty(XMPropsElement::LiteralValue)) {
    value = TaxValue::initString(xProps_.GetProperty(XMPropsElement::LiteralValue)->strVal().value_or(""));
  } else if (xProps_.HasProperty(XMPropsElement::ProcessScript)) {
    value = evaluate(xProps_.GetProperty(XMPropsElement::ProcessScript), scriptPage, instance, run);
  } else if (xProps_.HasProperty(XMPropsElement::ValueScript)) {
    value = evaluate(xProps_.GetProperty(XMPropsElement::ValueScript), scriptPage, instance, run);
  } else {
    auto* forms = dynamic_cast<FormInclusion*>(run.lhs);
    // When the source does not hold the form, value stays unset, yet the record is still written
    // with its properties.
    if (run.lhs && forms && forms->ifForm(scriptPage))
      value = run.lhs->cellValueInCopy(scriptPage, instance, name_);
  }

  PropertyDict props = AllPropsX(scriptPage, instance, run);
  std::string parentGroupType, parentSequenced;
  if (parent) {
    parentGroupType = parent->xProps().literal(XMPropsGroup::GroupType).value_or("");
    parentSequenced = parent->xProps().literal(XMPropsGroup::Sequenced).value_or("");
  }
  // Set after AllPropsX, so these flags replace what the cell's own properties gave.
  if (parentGroupType == "LoopTableRow") {
    props[XMPropsElement::LoopTableField] = "TRUE";
    props[XMPropsElement::Sequenced] = "TRUE";
  } else if (isTrueFlag(parentSequenced)) {
    props[XMPropsElement::Sequenced] = "TRUE";
  }
  if (!props.count(XMPropsElement::Name)) props[XMPropsElement::Name] = targetElement;
  run.rhs->setValueWithProperties(targetPage, rhsParentInst, targetElement, value, props);
}

// ---- MappingEngine --------------------------------------------------------------------

MappingEngine::MappingEngine(ScriptDocument* lhsDocument, MappingOutput* rhsDocument, int mappingType)
    : lhsDocument_(lhsDocument), rhsDocument_(rhsDocument), mappingType_(mappingType) {}

void MappingEngine::MapDocuments() {
  // Cleared so that the list covers this run alone when the engine is used again.
  failures_.clear();
  try {
    LoadDocument();
  } catch (const std::exception& e) {
    logger("mapping").warn("Problem Loading Mapping File:  ");
    failures_.push_back({"(map)", std::string("the map could not be loaded: ") + e.what()});
    return;
  }
  try {
    ProcessMapping();
  } catch (const std::exception& e) {
    logger("mapping").warn("Problem Processing Mapping:   ");
    failures_.push_back({"(map)", std::string("the walk stopped: ") + e.what()});
  }
}

void MappingEngine::LoadDocument() {
  if (auto name = mapNameForType(mappingType_)) LoadDocFromMapName(*name);
}

void MappingEngine::LoadDocFromMapName(const std::string& mapName) {
  // Must come before the lookup, which can find a map class only once its provider is registered.
  registerYearMaps();
  mapClass_ = ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear(mapName));
  // The document needs the class before the map is built, since its nodes take the class from it.
  // Without a class the document stays empty and ProcessMapping returns early.
  xdocObj_ = std::make_shared<XDocument>(mapClass_);
  if (mapClass_) mapClass_->perform("loadMappingInfo:", OpArgs{std::any(xdocObj_.get())});
}

void MappingEngine::ProcessMapping() {
  if (!xdocObj_ || xdocObj_->docList().empty() || !rhsDocument_) return;
  ScriptHostImpl host(lhsDocument_);
  MapRun run;
  run.host = &host;
  run.lhs = lhsDocument_;
  run.rhs = rhsDocument_;
  // Top groups have no parent, so their records go to the page "XDOC", and source and target start
  // at the same instance.
  for (auto& group : xdocObj_->docList()) group->Process(givenInstance_, givenInstance_, nullptr, run);
  failures_.insert(failures_.end(), run.failures.begin(), run.failures.end());
}

}  // namespace ld
