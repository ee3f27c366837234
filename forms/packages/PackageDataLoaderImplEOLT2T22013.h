#pragma once
// The package data service of tax year 2013: every answer comes from the data files of
// forms/2013/packages, read once when the object is made.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/documents/PackageDataLoader.h"
#include "forms/packages/PackageDataParser.h"

namespace ld {

class PackageDataLoaderImplEOLT2T22013 : public PackageDataLoader {
public:
  // The text of a data file by name; a null data pointer for a missing file.
  using FileSource = std::function<std::string_view(const std::string& name)>;

  // Reads the embedded files. Throws PackageDataError (file and line) on a bad file.
  PackageDataLoaderImplEOLT2T22013();
  explicit PackageDataLoaderImplEOLT2T22013(const FileSource& source);

  void initializePrintSequence(std::vector<std::string>& sequence) const override;
  void initializeMacPages(std::map<std::string, std::string>& pages) const override;
  void loadConstantCollection(ConstantMap& constants) override;
  double tableLookUp(double amount, double tableId) const override;
  JurisdictionPackagePtr provincialPackageData(const std::string& jurisdiction) const override;
  void initializeDisplaySequence(std::vector<std::string>& sequence) const override;

  // The data files it reads, and the package names in order of comparison.
  static const std::vector<std::string>& dataFileNames();
  std::vector<std::string> packageNames() const;

private:
  std::vector<std::string> printSequence_;
  std::vector<std::string> displaySequence_;
  std::vector<std::pair<std::string, std::string>> macPages_;
  std::vector<ConstantRow> constants_;
  std::vector<RateTable> rateTables_;
  std::vector<PackageDefinition> packages_;
};

// Registers the class "PackageDataLoaderImplEOLT2T22013" (operation "new" makes an object,
// answered as a ServicePtr) and the factory of the service "PackageDataLoader", which
// binds the class by name for the year of return.
void registerPackageData();

}  // namespace ld
