#pragma once
// The form-definition files of one tax year, held in memory, and the classes made of them.
// A page file is parsed once, when its class is first asked for; the reference tables and the
// diagnostics index are derived once, from every page, when first asked for, unless those made
// when the project was built were handed over.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formula/Ast.h"
#include "engine/formula/PageBuilder.h"
#include "engine/formula/PageCalls.h"
#include "engine/formula/ParsedPages.h"
#include "engine/formula/Parser.h"
#include "engine/formula/References.h"
#include "engine/formula/TableData.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/Reference.h"

namespace ld::formula {

// One file of the year folder, by its path relative to that folder ("pages/S1.form").
struct SourceFile {
  std::string path;
  std::string_view text;  // must outlive the library
};

// Layout of the year folder.
inline constexpr const char* kYearSuffix = "T22013";
std::string pagePath(const std::string& page);      // "pages/<Page>.form"
std::string usePath(const std::string& name);       // "pages/<name>.use"
std::string refsPath(const std::string& page);      // "references/<Page>.refs"
std::string diagnosticsPath(const std::string& page);  // "diagnostics/<Page>.diag"
inline constexpr const char* kPageIdsPath = "packages/page-ids.map";
inline constexpr const char* kReferenceDataClass = "ReferenceDataT22013";
inline constexpr const char* kDiagnosticsClass = "TaxDiagnosticsT22013";

class FormLibrary : public std::enable_shared_from_this<FormLibrary> {
public:
  explicit FormLibrary(std::vector<SourceFile> sources);

  std::vector<std::string> pageNames() const;  // every pages/*.form, in name order
  bool hasPage(const std::string& name) const;
  std::optional<std::string_view> source(const std::string& path) const;
  const std::vector<SourceFile>& sources() const { return sources_; }

  // The parsed page; throws FormError when the file does not parse, null when there is none.
  // A `diags` line with no records of its own carries the records of that list from the
  // page's diagnostics file.
  PageDefPtr page(const std::string& name);
  // Every diagnostics/*.diag, by page name in name order, and one of them parsed (null when
  // there is none; throws FormError when it does not parse).
  std::vector<std::string> diagnosticsFileNames() const;
  PageDefPtr diagnosticsFile(const std::string& page);
  const PageIdMap& pageIds();  // throws FormError
  // Derived tables. A page file that does not parse is logged and adds nothing; a page-id
  // map or reference side file that does not parse throws FormError.
  const DerivedTables& references();
  // Adds readers that live outside the page files; call before the first table is asked for.
  // Readers that tables handed over already include (the same names, in order) add nothing.
  void addExternalReaders(ExternalReaders readers);
  // Tables (and the diagnostics index, when given) derived beforehand from these very sources
  // and the readers they name: the library answers them instead of deriving its own.
  void useTables(TableData data);
  bool usesBuiltTables();
  // Where every diagnostics list and condition script is defined; derived from every page file
  // and diagnostics file (a file that does not parse is logged and adds nothing) unless handed over.
  const DiagnosticsIndex& diagnosticsIndex();
  DiagnosticsIndex deriveDiagnosticsIndex();
  // Page files and diagnostics files parsed so far (also those that failed), not counting
  // those decoded from parsed pages.
  size_t filesParsed();
  // Page and diagnostics files parsed beforehand from these very sources: a file with a record
  // there is decoded instead of parsed (a damaged record is logged and the file parsed).
  void useParsedPages(ParsedPages data);
  // The parsed pages of every page file and diagnostics file that parses.
  std::string writeParsedPages();
  // A new copy of a page's table (sharing its rows until set), null when the page has none or the
  // files do not parse.
  ReferenceTablePtr referenceTable(const std::string& page);
  bool hasReferenceTable(const std::string& page);

  // "<Page>T22013", "ReferenceDataT22013" and "TaxDiagnosticsT22013" (the diagnostics lists
  // and condition scripts of every page file and diagnostics file, each file parsed when one
  // of its own is performed); null for other names or a page file that does not parse (the
  // error is logged).
  RegisteredClassPtr classFor(const std::string& className);
  ClassRegistry::Provider provider();
  // The page's builder calls written with the parsed pages (without plain labels when asked);
  // null when there are none or they cannot be read (logged).
  std::shared_ptr<const PageCallsInPlace> builtCalls(const std::string& name, bool withLabels = true);

private:
  PageDefPtr withDiagnosticsFile(const PageDefPtr& page);
  // The file as the parser gives it: decoded from the parsed pages or parsed. Throws FormError.
  PageDefPtr readPage(const std::string& name);
  PageDefPtr readDiagnosticsFile(const std::string& name);
  PageDefPtr decoded(const std::string& path);

  std::vector<SourceFile> sources_;
  std::map<std::string, size_t> byPath_;
  std::recursive_mutex mutex_;
  std::map<std::string, PageDefPtr> parsed_;
  std::map<std::string, PageDefPtr> unmerged_;  // pages whose bare lists were filled, as parsed
  std::map<std::string, FormError> failed_;  // a file is parsed once, also when it fails
  std::map<std::string, PageDefPtr> diagParsed_;
  std::map<std::string, FormError> diagFailed_;
  std::set<std::string> reported_;            // pages whose failure was logged
  std::optional<PageIdMap> pageIds_;
  std::optional<DerivedTables> references_;
  std::optional<DiagnosticsIndex> diagnosticsIndex_;
  ParsedPages parsedPages_;
  size_t parses_ = 0;
  ExternalReaders external_;
  bool built_ = false;  // references_ were handed over (until other readers are added)
  std::vector<std::string> builtReaders_;
  bool builtReadersAdded_ = false;
};
using FormLibraryPtr = std::shared_ptr<FormLibrary>;

// Makes the builder calls of a page, in line order; answers what the page call answered.
std::any buildPage(const PageDef& page, PageBuilder& builder, const std::any& document);

// The builder's records of one diagnostics list of a page.
std::vector<DiagnosticInfoArgs> diagnosticsList(const PageDef& page, const std::string& list);

}  // namespace ld::formula
