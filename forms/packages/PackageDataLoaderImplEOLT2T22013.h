#pragma once
// The package data service of tax year 2013: every answer comes from the data files of
// forms/2013/packages, read once when the object is made (the default one decodes the record
// written from them when the project is built).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/documents/PackageDataLoader.h"
#include "forms/packages/PackageData.h"

namespace ld {

class PackageDataLoaderImplEOLT2T22013 : public PackageDataLoader {
public:
  using FileSource = PackageFileSource;

  // Decodes the built record of the embedded files (reads the files when it is damaged).
  // Throws PackageDataError (file and line) on a bad file.
  PackageDataLoaderImplEOLT2T22013();
  explicit PackageDataLoaderImplEOLT2T22013(const FileSource& source);
  explicit PackageDataLoaderImplEOLT2T22013(PackageData data) : data_(std::move(data)) {}

  void initializePrintSequence(std::vector<std::string>& sequence) const override;
  void initializeMacPages(std::map<std::string, std::string>& pages) const override;
  void loadConstantCollection(ConstantMap& constants) override;
  double tableLookUp(double amount, double tableId) const override;
  JurisdictionPackagePtr provincialPackageData(const std::string& jurisdiction) const override;
  bool visitPackageEntries(const std::string& jurisdiction,
                           const std::function<void(const PackageFormEntry&)>& f) const override;
  void initializeDisplaySequence(std::vector<std::string>& sequence) const override;

  // The data files it reads, and the package names in order of comparison.
  static const std::vector<std::string>& dataFileNames();
  std::vector<std::string> packageNames() const;

private:
  PackageData data_;
};

// Registers the class "PackageDataLoaderImplEOLT2T22013" (operation "new" makes an object,
// answered as a ServicePtr) and the factory of the service "PackageDataLoader", which
// binds the class by name for the year of return.
void registerPackageData();

}  // namespace ld
