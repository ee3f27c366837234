/*
 * Builds one PackageData from the data files and converts it to and from a compact byte record.
 * Parsing pulls each file through a source callback, while writePackageData and readPackageData
 * walk the same fields in the same order, so a change to one needs the same change in the other.
 * Form entries are shared objects: the record holds each once and packages refer to it by number,
 * and equality checks the sharing as well as the values. Missing fixed files and damaged records
 * are reported as PackageDataError.
 */
#include "forms/packages/PackageData.h"

#include <bit>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

#include "kits/helperkit/CompactRecord.h"

namespace ld {

namespace {

const char kPrintSequence[] = "print-sequence.txt";
const char kDisplaySequence[] = "display-sequence.txt";
const char kPageIds[] = "page-ids.map";
const char kPageRange[] = "page-range.txt";
const char kConstants[] = "constants.txt";
const char kRateTables[] = "rate-tables.txt";
const char kPackages[] = "packages.txt";

// "ldpackages 1\n", then the lists in the order of PackageData; the entries once each, in the
// order packages first take them, and each package as the numbers of its entries. Numbers are
// variable-length, texts a length and their bytes, a missing text a 0 flag, decimals 8 bytes.
constexpr std::string_view kMagic = "ldpackages 1\n";

// Takes the place of the file name in errors about the record, which has no file or line of its
// own.
const char kRecord[] = "package-data";

std::string_view fileText(const PackageFileSource& source, const std::string& name) {
  std::string_view text = source(name);
  // The null pointer, not a length of zero, marks a missing file, so an empty file still goes to
  // its parser.
  if (!text.data()) throw PackageDataError(name, 0, "missing data file");
  return text;
}

class Writer : public CompactWriter {
public:
  Writer() { out = kMagic; }

  // The flag keeps a missing text apart from an empty one: the first is the flag alone, the second
  // the flag and a length of 0.
  void o(const std::optional<std::string>& v) {
    b(v.has_value());
    if (v) s(*v);
  }
  void d(double v) {
    // The bits are stored exactly, lowest byte first, by shifting, so the record does not depend
    // on the byte order of the machine. For 1.0 that is six zero bytes, then F0 and 3F in hex.
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int k = 0; k < 8; ++k) out.push_back(static_cast<char>((bits >> (8 * k)) & 0xff));
  }
  void names(const std::vector<std::string>& list) {
    u(list.size());
    for (auto& n : list) s(n);
  }
};

class Reader : public CompactReader<Reader> {
public:
  using CompactReader::CompactReader;

  [[noreturn]] void fail(const std::string& msg) const {
    throw PackageDataError(kRecord, 0, damage(msg));
  }
  void magic() { header(kMagic, "package data"); }
  std::optional<std::string> o() {
    if (!b()) return std::nullopt;
    return s();
  }
  double d() {
    // Checked before the loop because the indexing below has no bounds check; with 7 bytes left it
    // fails instead of reading past the end.
    if (in_.size() - at_ < 8) fail("ends inside a decimal");
    std::uint64_t bits = 0;
    // The step through unsigned char matters where char is signed: a byte such as F0 would
    // otherwise widen to a negative number and set all the higher bits.
    for (int k = 0; k < 8; ++k) bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[at_++])) << (8 * k);
    return std::bit_cast<double>(bits);
  }
  std::vector<std::string> names() {
    std::vector<std::string> list(count());
    for (auto& n : list) n = s();
    return list;
  }
};

// The optional texts of an entry, for writing and reading alike.
template <class E, class F>
void entryTexts(E& e, F&& f) {
  // The order here is the order in the record. A text added to the list is written and read at
  // once, but records made before the change no longer match.
  for (auto* v : {&e.category, &e.frCategory, &e.province, &e.keyWords, &e.description, &e.title, &e.frKeyWords,
                  &e.frDescription, &e.frTitle, &e.formJump})
    f(*v);
}

}  // namespace

bool isPackageDataFileName(const std::string& name) {
  // A name needs at least one character before the ending, so ".txt" alone is refused; the length
  // test also keeps the substr below in range.
  if (name.find('/') != std::string::npos || name.size() <= 4) return false;
  const std::string_view end = std::string_view(name).substr(name.size() - 4);
  return end == ".txt" || end == ".map";
}

bool operator==(const PackageData& a, const PackageData& b) {
  // The package counts have to match before the loop, which uses one index for both lists.
  if (a.printSequence != b.printSequence || a.displaySequence != b.displaySequence || a.macPages != b.macPages ||
      a.constants != b.constants || a.rateTables != b.rateTables || a.packages.size() != b.packages.size())
    return false;
  // Entries pair one to one: the same entry of a stands where the same entry of b stands.
  std::map<const PackageFormEntry*, const PackageFormEntry*> ab, ba;
  for (size_t p = 0; p < a.packages.size(); ++p) {
    const PackageDefinition &x = a.packages[p], &y = b.packages[p];
    if (x.name != y.name || x.entries.size() != y.entries.size()) return false;
    for (size_t k = 0; k < x.entries.size(); ++k) {
      const PackageFormEntry *ex = x.entries[k].get(), *ey = y.entries[k].get();
      // Two null entries count as equal, and a null never equals an entry.
      if (!ex || !ey) {
        if (ex != ey) return false;
        continue;
      }
      if (!(*ex == *ey)) return false;
      // emplace returns the earlier partner if there is one. If two packages of a share one entry
      // and b has two equal copies there, the second visit finds the first copy as partner and the
      // result is false; ba catches the reverse case.
      if (ab.emplace(ex, ey).first->second != ey || ba.emplace(ey, ex).first->second != ex) return false;
    }
  }
  return true;
}

PackageData parsePackageData(const PackageFileSource& source) {
  PackageData d;
  d.printSequence = parseNameList(kPrintSequence, fileText(source, kPrintSequence));
  d.displaySequence = parseNameList(kDisplaySequence, fileText(source, kDisplaySequence));
  // Read before the page ids, which are checked against this last id.
  const int lastPageId = parsePageRange(kPageRange, fileText(source, kPageRange));
  d.macPages = parsePageIds(kPageIds, fileText(source, kPageIds), lastPageId);
  d.constants = parseConstants(kConstants, fileText(source, kConstants));
  d.rateTables = parseRateTables(kRateTables, fileText(source, kRateTables));

  // Entry files are read when the package list first names them.
  std::map<std::string, std::vector<PackageFormEntry>> entryFiles;
  d.packages = parsePackages(kPackages, fileText(source, kPackages),
                             [&](const std::string& file) -> const std::vector<PackageFormEntry>* {
                               // Each file is parsed once, and packages that name it again get the
                               // same vector. A std::map does not move its elements on insertion,
                               // so pointers given out earlier stay valid while more files are
                               // added.
                               auto it = entryFiles.find(file);
                               if (it == entryFiles.end()) {
                                 std::string_view text = source(file);
                                 // Null hands the missing file to the package list parser instead
                                 // of throwing from here.
                                 if (!text.data()) return nullptr;
                                 it = entryFiles.emplace(file, parseFormEntries(file, text)).first;
                               }
                               return &it->second;
                             });
  return d;
}

std::string writePackageData(const PackageData& data) {
  Writer w;
  w.names(data.printSequence);
  w.names(data.displaySequence);
  w.u(data.macPages.size());
  for (auto& [id, page] : data.macPages) {
    w.s(id);
    w.s(page);
  }
  w.u(data.constants.size());
  for (auto& c : data.constants) {
    w.s(c.name);
    w.s(c.kind);
    w.s(c.value);
  }
  w.u(data.rateTables.size());
  for (auto& t : data.rateTables) {
    w.d(t.id);
    w.u(t.brackets.size());
    for (auto& br : t.brackets) {
      w.d(br.lower);
      w.d(br.upper);
      w.b(br.point);
      w.d(br.value);
    }
  }
  // Numbers entries by address, not by value, so equal but separate entries stay separate. If one
  // package holds e1 and e2 and the next e2 and e3, the entries get 0, 1 and 2, and the packages
  // are written as 0 1 and 1 2.
  std::unordered_map<const PackageFormEntry*, size_t> number;
  std::vector<const PackageFormEntry*> entries;
  for (auto& p : data.packages)
    for (auto& e : p.entries)
      if (number.emplace(e.get(), entries.size()).second) entries.push_back(e.get());
  // Entries come before packages so that the reader can resolve each number as it meets it.
  w.u(entries.size());
  for (const PackageFormEntry* e : entries) {
    for (bool v : {e->allowMultipleInstances, e->federal, e->required, e->visible}) w.b(v);
    w.s(e->name);
    w.names(e->pages);
    entryTexts(*e, [&](const std::optional<std::string>& v) { w.o(v); });
  }
  w.u(data.packages.size());
  for (auto& p : data.packages) {
    w.s(p.name);
    w.u(p.entries.size());
    for (auto& e : p.entries) w.u(number.at(e.get()));
  }
  // out is a member, so a plain return would copy it.
  return std::move(w.out);
}

PackageData readPackageData(std::string_view record) {
  Reader r(record);
  r.magic();
  PackageData d;
  d.printSequence = r.names();
  d.displaySequence = r.names();
  d.macPages.resize(r.count());
  for (auto& [id, page] : d.macPages) {
    id = r.s();
    page = r.s();
  }
  d.constants.resize(r.count());
  for (auto& c : d.constants) {
    c.name = r.s();
    c.kind = r.s();
    c.value = r.s();
  }
  d.rateTables.resize(r.count());
  for (auto& t : d.rateTables) {
    t.id = r.d();
    t.brackets.resize(r.count());
    for (auto& br : t.brackets) {
      br.lower = r.d();
      br.upper = r.d();
      br.point = r.b();
      br.value = r.d();
    }
  }
  std::vector<std::shared_ptr<const PackageFormEntry>> entries(r.count());
  for (auto& shared : entries) {
    auto e = std::make_shared<PackageFormEntry>();
    for (bool* v : {&e->allowMultipleInstances, &e->federal, &e->required, &e->visible}) *v = r.b();
    e->name = r.s();
    e->pages = r.names();
    entryTexts(*e, [&](std::optional<std::string>& v) { v = r.o(); });
    // Filled in as a mutable object and then kept as a pointer to const, so no package can change
    // an entry that others share.
    shared = std::move(e);
  }
  d.packages.resize(r.count());
  for (auto& p : d.packages) {
    p.name = r.s();
    p.entries.resize(r.count());
    for (auto& e : p.entries) {
      const unsigned long long k = r.u();
      // k is unsigned, so this one test covers the whole range; with no entries every number
      // fails.
      if (k >= entries.size()) r.fail("entry number out of range");
      // Copies the pointer, not the entry, which restores the sharing that the writer numbered.
      e = entries[k];
    }
  }
  // Bytes left over mean the record and this layout disagree, even if every field could be
  // decoded.
  if (!r.done()) r.fail("bytes after the record");
  return d;
}

}  // namespace ld
