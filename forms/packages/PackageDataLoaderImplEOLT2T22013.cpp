/*
 * Serves the package data: print and display order, page names, constants, rate lookups and the
 * forms of each jurisdiction. The data is loaded once, when the object is constructed, and the
 * queries then answer from that copy. registerPackageData has to run before the service is
 * requested, since it registers both the class and the factory that finds the class by its name
 * for the current year.
 */
#include "forms/packages/PackageDataLoaderImplEOLT2T22013.h"

#include <any>
#include <exception>
#include <iostream>

#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/ServiceContainer.h"
#include "forms/packages/PackageFiles.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// Formatting the first name for the year has to give the second, or the factory does not find this
// class.
const char kClassBaseName[] = "PackageDataLoaderImplEOLT2";
const char kClassName[] = "PackageDataLoaderImplEOLT2T22013";

// Only a PackageDataError from the record leads to the files. An error while parsing them is not
// caught here and leaves the constructor.
PackageData builtOrParsed() {
  try {
    return readPackageData(formbankPackageData());
  } catch (const PackageDataError& e) {
    logger("packages").warn("Built package data not used: {}", e.what());  // read from the files instead
  }
  return parsePackageData(formbankPackageFile);
}

}  // namespace

const std::vector<std::string>& PackageDataLoaderImplEOLT2T22013::dataFileNames() {
  // The first seven are the names parsePackageData asks for itself; a forms file is read only when
  // the package list names it.
  static const std::vector<std::string> names = {
      "constants.txt", "display-sequence.txt", "page-ids.map", "page-range.txt", "print-sequence.txt",
      "rate-tables.txt", "packages.txt",
      "forms-federal.txt", "forms-alberta.txt", "forms-ontario.txt", "forms-provinces.txt"};
  return names;
}

PackageDataLoaderImplEOLT2T22013::PackageDataLoaderImplEOLT2T22013() : data_(builtOrParsed()) {}

// Parses the given source directly and does not try the built record.
PackageDataLoaderImplEOLT2T22013::PackageDataLoaderImplEOLT2T22013(const FileSource& source)
    : data_(parsePackageData(source)) {}

void PackageDataLoaderImplEOLT2T22013::initializePrintSequence(std::vector<std::string>& sequence) const {
  // Appends, so what the caller already has stays in front, and a second call adds the names
  // again.
  sequence.insert(sequence.end(), data_.printSequence.begin(), data_.printSequence.end());
}

void PackageDataLoaderImplEOLT2T22013::initializeDisplaySequence(std::vector<std::string>& sequence) const {
  sequence.insert(sequence.end(), data_.displaySequence.begin(), data_.displaySequence.end());
}

void PackageDataLoaderImplEOLT2T22013::initializeMacPages(std::map<std::string, std::string>& pages) const {
  // Overwrites numbers already in the map and leaves the others; if an id is repeated, its last
  // page stays.
  for (const auto& [number, page] : data_.macPages) pages[number] = page;
}

void PackageDataLoaderImplEOLT2T22013::loadConstantCollection(ConstantMap& constants) {
  for (const auto& row : data_.constants) {
    // A Script row passes its value straight to the two-argument constructor. For any other kind,
    // the kind becomes a constant type and the value is passed on as text.
    if (row.kind == "Script")
      constants[row.name] = std::make_shared<Constant>(row.name, row.value);
    else
      constants[row.name] = std::make_shared<Constant>(row.name, Constant::intConstantTypeFromString(row.kind),
                                                       std::optional<std::string>(row.value));
  }
}

double PackageDataLoaderImplEOLT2T22013::tableLookUp(double amount, double tableId) const {
  return rateLookUp(data_.rateTables, amount, tableId);
}

JurisdictionPackagePtr PackageDataLoaderImplEOLT2T22013::provincialPackageData(const std::string& jurisdiction) const {
  for (const auto& p : data_.packages) {
    if (p.name != jurisdiction) continue;
    JurisdictionPackage::FormMap forms;
    // Each entry is copied, so a change to the returned forms does not reach data_ or another
    // package. The map is keyed by name, so of two entries with the same name the later one stays.
    for (const auto& e : p.entries) forms[e->name] = std::make_shared<PackageFormEntry>(*e);
    return std::make_shared<JurisdictionPackage>(std::move(forms));
  }
  return nullptr;
}

bool PackageDataLoaderImplEOLT2T22013::visitPackageEntries(
    const std::string& jurisdiction, const std::function<void(const PackageFormEntry&)>& f) const {
  for (const auto& p : data_.packages) {
    if (p.name != jurisdiction) continue;
    // Visits the stored entries in list order without copying, repeated names included. A known
    // jurisdiction with no entries still gives true.
    for (const auto& e : p.entries) f(*e);
    return true;
  }
  return false;
}

std::vector<std::string> PackageDataLoaderImplEOLT2T22013::packageNames() const {
  std::vector<std::string> names;
  for (const auto& p : data_.packages) names.push_back(p.name);
  return names;
}

void registerPackageData() {
  auto cls = std::make_shared<TableClass>(kClassName);
  cls->addOp("new", [](const OpArgs&) -> std::any {
    // Wrapped as ServicePtr because the factory below asks std::any for exactly that type.
    return ServicePtr(std::make_shared<PackageDataLoaderImplEOLT2T22013>());
  });
  ClassRegistry::shared().registerClass(cls);

  ServiceContainer::registerFactory("PackageDataLoader", []() -> ServicePtr {
    // Worked out at each call of the factory, so it follows the year in force then and not the one
    // at registration.
    const std::string name = ServiceContainer::formatClassNameForYear(kClassBaseName);
    auto found = ClassRegistry::shared().find(name);
    if (!found || !found->respondsTo("new")) {
      logger("packages").warn("No package data class {}", name);
      return nullptr;
    }
    try {
      // The data is read during this call, so a bad file ends as a warning and a null service, not
      // as an exception in the caller.
      std::any made = found->perform("new", {});
      // The pointer form of any_cast gives null for another type instead of throwing.
      if (auto service = std::any_cast<ServicePtr>(&made)) return *service;
      logger("packages").warn("Class {} made no service", name);
    } catch (const std::exception& e) {
      logger("packages").warn("Package data could not be read: {}", e.what());
    }
    return nullptr;
  });
}

}  // namespace ld
