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

const char kClassBaseName[] = "PackageDataLoaderImplEOLT2";
const char kClassName[] = "PackageDataLoaderImplEOLT2T22013";

const char kPrintSequence[] = "print-sequence.txt";
const char kDisplaySequence[] = "display-sequence.txt";
const char kPageIds[] = "page-ids.map";
const char kPageRange[] = "page-range.txt";
const char kConstants[] = "constants.txt";
const char kRateTables[] = "rate-tables.txt";
const char kPackages[] = "packages.txt";

std::string_view fileText(const PackageDataLoaderImplEOLT2T22013::FileSource& source, const std::string& name) {
  std::string_view text = source(name);
  if (!text.data()) throw PackageDataError(name, 0, "missing data file");
  return text;
}

}  // namespace

const std::vector<std::string>& PackageDataLoaderImplEOLT2T22013::dataFileNames() {
  static const std::vector<std::string> names = {
      kConstants, kDisplaySequence, kPageIds, kPageRange, kPrintSequence, kRateTables, kPackages,
      "forms-federal.txt", "forms-alberta.txt", "forms-ontario.txt", "forms-provinces.txt"};
  return names;
}

PackageDataLoaderImplEOLT2T22013::PackageDataLoaderImplEOLT2T22013()
    : PackageDataLoaderImplEOLT2T22013(FileSource(formbankPackageFile)) {}

PackageDataLoaderImplEOLT2T22013::PackageDataLoaderImplEOLT2T22013(const FileSource& source) {
  printSequence_ = parseNameList(kPrintSequence, fileText(source, kPrintSequence));
  displaySequence_ = parseNameList(kDisplaySequence, fileText(source, kDisplaySequence));
  const int lastPageId = parsePageRange(kPageRange, fileText(source, kPageRange));
  macPages_ = parsePageIds(kPageIds, fileText(source, kPageIds), lastPageId);
  constants_ = parseConstants(kConstants, fileText(source, kConstants));
  rateTables_ = parseRateTables(kRateTables, fileText(source, kRateTables));

  // Entry files are read when the package list first names them.
  std::map<std::string, std::vector<PackageFormEntry>> entryFiles;
  packages_ = parsePackages(kPackages, fileText(source, kPackages),
                            [&](const std::string& file) -> const std::vector<PackageFormEntry>* {
                              auto it = entryFiles.find(file);
                              if (it == entryFiles.end()) {
                                std::string_view text = source(file);
                                if (!text.data()) return nullptr;
                                it = entryFiles.emplace(file, parseFormEntries(file, text)).first;
                              }
                              return &it->second;
                            });
}

void PackageDataLoaderImplEOLT2T22013::initializePrintSequence(std::vector<std::string>& sequence) const {
  sequence.insert(sequence.end(), printSequence_.begin(), printSequence_.end());
}

void PackageDataLoaderImplEOLT2T22013::initializeDisplaySequence(std::vector<std::string>& sequence) const {
  sequence.insert(sequence.end(), displaySequence_.begin(), displaySequence_.end());
}

void PackageDataLoaderImplEOLT2T22013::initializeMacPages(std::map<std::string, std::string>& pages) const {
  for (const auto& [number, page] : macPages_) pages[number] = page;
}

void PackageDataLoaderImplEOLT2T22013::loadConstantCollection(ConstantMap& constants) {
  for (const auto& row : constants_) {
    if (row.kind == "Script")
      constants[row.name] = std::make_shared<Constant>(row.name, row.value);
    else
      constants[row.name] = std::make_shared<Constant>(row.name, Constant::intConstantTypeFromString(row.kind),
                                                       std::optional<std::string>(row.value));
  }
}

double PackageDataLoaderImplEOLT2T22013::tableLookUp(double amount, double tableId) const {
  return rateLookUp(rateTables_, amount, tableId);
}

JurisdictionPackagePtr PackageDataLoaderImplEOLT2T22013::provincialPackageData(const std::string& jurisdiction) const {
  for (const auto& p : packages_) {
    if (p.name != jurisdiction) continue;
    JurisdictionPackage::FormMap forms;
    for (const auto& e : p.entries) forms[e->name] = std::make_shared<PackageFormEntry>(*e);
    return std::make_shared<JurisdictionPackage>(std::move(forms));
  }
  return nullptr;
}

std::vector<std::string> PackageDataLoaderImplEOLT2T22013::packageNames() const {
  std::vector<std::string> names;
  for (const auto& p : packages_) names.push_back(p.name);
  return names;
}

void registerPackageData() {
  auto cls = std::make_shared<TableClass>(kClassName);
  cls->addOp("new", [](const OpArgs&) -> std::any {
    return ServicePtr(std::make_shared<PackageDataLoaderImplEOLT2T22013>());
  });
  ClassRegistry::shared().registerClass(cls);

  ServiceContainer::registerFactory("PackageDataLoader", []() -> ServicePtr {
    const std::string name = ServiceContainer::formatClassNameForYear(kClassBaseName);
    auto found = ClassRegistry::shared().find(name);
    if (!found || !found->respondsTo("new")) {
      logger("packages").warn("No package data class {}", name);
      return nullptr;
    }
    try {
      std::any made = found->perform("new", {});
      if (auto service = std::any_cast<ServicePtr>(&made)) return *service;
      logger("packages").warn("Class {} made no service", name);
    } catch (const std::exception& e) {
      logger("packages").warn("Package data could not be read: {}", e.what());
    }
    return nullptr;
  });
}

}  // namespace ld
