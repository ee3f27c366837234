/*
 * Converts a set of returns to and from the scrambled file image, and offers cursors that walk the
 * data in and out. Saving builds the body and header XML, adds a checksum, scrambles the bytes and
 * writes them atomically; open reverses this and replays the XML through the same start, set and
 * end calls a document uses when saving. Both cursors share the current return, form, instance and
 * page, so a form, an instance and a page must be set before a cell is touched. The looked-up page
 * record is cached between reads and forgotten when the cursor moves or the data changes.
 */
#include "savefile/FileStructure.h"

#include "hashkit/Hashkit.h"
#include "savefile/AtomicWrite.h"
#include "savefile/ReturnYear.h"
#include "xmldock/XMLWriter.h"
#include "xmldock/XmlParse.h"
#include "foundation/Log.h"

#include <algorithm>
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace ld {
namespace {

constexpr const char* kSource = "FileStructure";

// A structural fault in a file being read.
struct Damage {
  // Thrown only while an image is read. setByteRepresentation logs the reason and throws the
  // general damaged-file error in its place.
  std::string reason;
};

[[noreturn]] void damage(std::string reason) { throw Damage{std::move(reason)}; }

// The checksum comment that ends the header: the SHA-256 of the header before it and the body.
constexpr std::string_view kSumStart = "\n<!-- sha256 ";
constexpr std::string_view kSumEnd = " -->";
// 13 + 64 + 4 = 81 characters. The fixed length lets checkSum find the comment by counting back
// from the end of the header.
constexpr std::size_t kSumLength = kSumStart.size() + 64 + kSumEnd.size();

// The digest functions proper: the provider look-up of the general interface costs the first
// file of a process more than hashing it.
std::string sha256Hex(std::string_view header, std::string_view body) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  const unsigned int n = SHA256_DIGEST_LENGTH;
  SHA256_CTX ctx;
  const bool ok = SHA256_Init(&ctx) == 1 && SHA256_Update(&ctx, header.data(), header.size()) == 1 &&
                  SHA256_Update(&ctx, body.data(), body.size()) == 1 && SHA256_Final(digest, &ctx) == 1;
  if (!ok) throw std::runtime_error("the file's checksum could not be computed");
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < n; ++i) {
    // High half first: the byte 0xA3 gives "a3". Lower-case digits matter because checkSum
    // compares the text exactly.
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

// What the checksum comment that ends a header says of the header before it and the body.
FileIntegrity checkSum(std::string_view header, std::string_view body) {
  if (header.size() < kSumLength) return FileIntegrity::NoChecksum;
  const std::size_t at = header.size() - kSumLength;
  const std::string_view tail = header.substr(at);
  const bool starts = tail.substr(0, kSumStart.size()) == kSumStart;
  const bool ends = tail.substr(kSumStart.size() + 64) == kSumEnd;
  if (!starts && !ends) return FileIntegrity::NoChecksum;
  // One of the two marks damaged is a changed file too, not one without a checksum.
  const std::string_view stored = tail.substr(kSumStart.size(), 64);
  if (!starts || !ends || stored != sha256Hex(header.substr(0, at), body)) return FileIntegrity::Changed;
  return FileIntegrity::Intact;
}

// Only a missing attribute is damage; an empty one is returned as "". The pointer belongs to the
// XML document and must not outlive it.
const char* requiredAttribute(const pugi::xml_node& n, const char* name) {
  const pugi::xml_attribute a = n.attribute(name);
  if (!a) damage(std::string("element ") + n.name() + " lacks attribute " + name);
  return a.value();
}

pugi::xml_node requiredChild(const pugi::xml_node& n, const char* name) {
  const pugi::xml_node c = n.child(name);
  if (!c) damage(std::string("element ") + n.name() + " lacks child " + name);
  return c;
}

// The whole text must be a number: "12a" stops at the "a", an empty text matches nothing, and a
// value beyond 32 bits sets ec. Blanks and a leading plus are refused too.
int32_t instanceNumber(const char* text) {
  int32_t v = 0;
  const char* end = text + std::strlen(text);
  const auto r = std::from_chars(text, end, v);
  if (r.ec != std::errc() || r.ptr != end || r.ptr == text) damage(std::string("bad instance number ") + text);
  return v;
}

// from_chars reads a decimal point whatever the locale, so a file reads alike on each system.
double amount(const char* text) {
  double v = 0;
  const char* end = text + std::strlen(text);
  const auto r = std::from_chars(text, end, v);
  if (r.ec != std::errc() || r.ptr != end || r.ptr == text) damage(std::string("bad amount ") + text);
  return v;
}

// Lowest byte first: 281 is 0x119 and becomes 19 01 00 00. getLength is the counterpart.
void putLength(std::string& out, uint32_t n) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
}

// Reads four bytes without a check, so the caller must have made sure they are there. The cast to
// unsigned keeps a byte above 127 from being sign-extended into the higher bits.
uint32_t getLength(std::string_view image) {
  uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(image[static_cast<std::size_t>(i)]);
  return n;
}

// Replays one "F" element (of "Forms", or of a "SectionData" when inSteps)
// through the saving cursor.
void readForm(FileStructure& fs, const pugi::xml_node& f, bool inSteps) {
  const std::string name = requiredAttribute(f, "N");
  // Handed to the cursor while still empty and filled instance by instance below; this works
  // because both share the one map. Forms inside a section carry none.
  AddedThroughStepsRef map = inSteps ? nullptr : std::make_shared<AddedThroughStepsMap>();
  bool started = false;
  for (const pugi::xml_node& i : f.children("I")) {
    const int32_t instance = instanceNumber(requiredAttribute(i, "K"));
    const bool visible = std::strcmp(requiredAttribute(i, "V"), "True") == 0;
    // The form starts with its first instance, whose visibility then holds for the pages of the
    // later ones too. An "F" without any "I" never starts and leaves no form.
    if (!started) {
      fs.startFormDataInTab(name, visible, map);
      started = true;
    }
    if (map)
      if (const pugi::xml_attribute s = i.attribute("S")) (*map)[std::to_string(instance)] = std::strcmp(s.value(), "True") == 0;
    fs.startFormInstanceData(instance);
    bool anyPage = false;
    for (const pugi::xml_node& p : i.children("P")) {
      anyPage = true;
      fs.startPageData(requiredAttribute(p, "N"));
      for (const pugi::xml_node& e : p.children("E")) {
        const std::string ele = requiredAttribute(e, "N");
        // An element with neither V nor O must have PV. As soon as one of V and O is present, both
        // are required.
        if (!e.attribute("V") && !e.attribute("O")) {
          // Only a previous-year value.
          fs.setElementDataPrevious(ele, requiredAttribute(e, "PV"));
          continue;
        }
        ElementData data(requiredAttribute(e, "V"), requiredAttribute(e, "O"));
        // An absent CS attribute reads as an empty string and so means no schedule. In the entries
        // the amount A is required, while a missing description D becomes empty.
        if (std::strcmp(e.attribute("CS").value(), "true") == 0) {
          if (const pugi::xml_node cs = e.child("CS")) {
            auto sched = std::make_shared<CommonSchedule>();
            sched->summary = cs.attribute("S").value();
            for (const pugi::xml_node& se : cs.children("SE"))
              sched->listScheduleEntries.push_back({se.attribute("D").value(), amount(requiredAttribute(se, "A"))});
            data.schedule = std::move(sched);
          }
        }
        fs.setElementData(ele, data);
        if (const pugi::xml_attribute pv = e.attribute("PV")) fs.setElementDataPrevious(ele, pv.value());
      }
      fs.endPageData();
    }
    if (!anyPage) {
      // A form saved without cells comes back as a form without instances.
      const std::shared_ptr<ReturnData>& r = fs.returnData();
      if (r)
        r->addCellData(name, instance, "", "", nullptr, visible,
                       map);
    }
    fs.endFormInstanceData();
  }
  if (started) fs.endFormData();
}

// Replays the returns in file order, each into a ReturnData of its own. The E, Forms and Steps
// elements must be present even when they are empty. Forms of sections are replayed between
// startStepsData and endStepsData, after addSectionData has named their section.
void readBody(FileStructure& fs, const pugi::xml_node& rs) {
  for (const pugi::xml_node& r : rs.children("R")) {
    fs.startNewReturn();
    const pugi::xml_node env = requiredChild(r, "E"), forms = requiredChild(r, "Forms"),
                         steps = requiredChild(r, "Steps");
    for (const pugi::xml_node& kv : env.children("KV"))
      fs.addEnvironmentValue(requiredAttribute(kv, "K"), requiredAttribute(kv, "V"));
    for (const pugi::xml_node& f : forms.children("F")) readForm(fs, f, false);
    fs.startStepsData();
    for (const pugi::xml_node& section : steps.children("Section")) {
      const pugi::xml_node sd = requiredChild(section, "SectionData");
      fs.addSectionData(requiredAttribute(section, "N"), requiredAttribute(sd, "GX"));
      for (const pugi::xml_node& f : sd.children("F")) readForm(fs, f, true);
    }
    fs.endStepsData();
  }
  // The links stand beside the returns, once for the whole file. Without the element they stay
  // unset and isLinkedwithSpouse answers false.
  if (const pugi::xml_node slm = rs.child("SLM")) fs.setSpouseLinks(xmlNodeText(slm));
}

}  // namespace

// ---------------------------------------------------------------- writing

std::string FileStructure::byteRepresentation() const {
  // The layout is length, header, checksum comment, body. The body is written first, but it goes
  // last in the image.
  XMLWriter body;
  body.writeStartDocument();
  body.writeIndentation();
  body.writeStartElement("RS");
  for (const auto& r : listReturns_) r->textRepresentation(body);
  if (spouseLinks_) {
    body.writeStartElement("SLM");
    body.writeCharacters(*spouseLinks_);
    body.writeEndElement();
  }
  body.writeEndDocument();

  XMLWriter header;
  header.writeStartDocument();
  header.writeIndentation();
  header.writeStartElement("HeaderList");
  for (const auto& r : listReturns_) r->writeHeaderKeys(header);
  header.writeEndDocument();

  const std::string& b = body.toData();
  std::string h = header.toData();
  // Must be taken before the comment is appended, since a digest cannot cover itself.
  const std::string sum = sha256Hex(h, b);
  h += kSumStart;
  h += sum;
  h += kSumEnd;
  // The length field has 32 bits; a longer header would be cut by the cast below and the body
  // would be looked for in the wrong place.
  if (h.size() > UINT32_MAX) throw std::length_error("FileStructure: header too large");
  std::string image;
  image.reserve(4 + h.size() + b.size());
  // Counts the checksum comment as part of the header: 200 bytes of XML give 281.
  putLength(image, static_cast<uint32_t>(h.size()));
  image += h;
  image += b;
  return image;
}

bool FileStructure::save(const std::string& path, std::string* error) {
  std::string why;
  try {
    std::string buffer = byteRepresentation();
    // Scrambles the local buffer in place; the object itself is not touched. The same call with
    // the same key in open turns it back.
    HashAll(buffer.data(), buffer.size(), initHashkit(hashkitFileKey()));
    if (writeFileAtomically(path, buffer, &why)) return true;
  } catch (const std::exception& e) {
    // Failures while building the image, such as a header that is too large, are reported like a
    // failed write instead of leaving save as an exception.
    why = e.what();
  }
  logger("savefile").warn("could not save {}: {}", path, why);
  if (error) *error = why;
  return false;
}

// ---------------------------------------------------------------- reading

void FileStructure::setByteRepresentation(std::string_view image) {
  forgetPageRecord();
  // The image is read into a scratch object, so damage found halfway leaves the returns of this
  // one as they were.
  auto fs = std::make_shared<FileStructure>();
  try {
    if (image.size() < 4) damage("shorter than its length field");
    const uint32_t n = getLength(image);
    // Comparing with size - 4 avoids adding to n, and the test above keeps the subtraction from
    // wrapping. In an image of 100 bytes, 96 is the largest length accepted, and it leaves an
    // empty body.
    if (n > image.size() - 4) damage("header length " + std::to_string(n) + " exceeds the file");
    const std::string_view headerPart = image.substr(4, n), bodyPart = image.substr(4 + std::size_t(n));
    std::string why;
    pugi::xml_document header;
    if (!parseXmlText(header, headerPart, &why)) damage("header: " + why);
    if (std::strcmp(header.document_element().name(), "HeaderList") != 0) damage("no header list");
    pugi::xml_document body;
    if (!parseXmlText(body, bodyPart, &why)) damage("body: " + why);
    const pugi::xml_node rs = body.document_element();
    if (std::strcmp(rs.name(), "RS") != 0) damage("no return set");
    readBody(*fs, rs);
    // The code below takes the first return with front(), which needs at least one.
    if (fs->listReturns_.empty()) damage("no return");
    // A wrong checksum does not stop the reading; it is only recorded, and the caller finds it
    // through integrity().
    fs->integrity_ = checkSum(headerPart, bodyPart);
    fs->hdrDataBytes_ = std::make_shared<Bytes>(headerPart.data(), static_cast<int32_t>(headerPart.size()));
  } catch (const Damage& d) {
    logger("savefile").warn("{}", d.reason);
    throw ReturnFileError::damaged();
  } catch (const InternalConsistencyError& e) {
    // The cursor calls throw this for content that breaks their rules, such as an empty page name,
    // so here it means a damaged file.
    logger("savefile").warn("{}", e.what());
    throw ReturnFileError::damaged();
  }
  fs->endStepsData();
  fs->currentFormID_.reset();
  fs->currentFormInstanceID_ = -1;
  fs->currentPageID_.reset();
  fs->includedThroughStep_.reset();
  fs->bFormVisibleInTab_ = false;
  // After the replay the last return is current. Loading begins at the first, which is usable even
  // before startNextReturn is called.
  fs->returnData_ = fs->listReturns_.front();
  fs->curLoadingReturn_ = 0;

  // From here on the checked content is only moved over, after every step that can refuse the
  // image.
  returnData_ = std::move(fs->returnData_);
  hdrDataBytes_ = std::move(fs->hdrDataBytes_);
  listReturns_ = std::move(fs->listReturns_);
  currentFormID_.reset();
  bFormVisibleInTab_ = false;
  currentFormInstanceID_ = -1;
  currentPageID_.reset();
  spouseLinks_ = std::move(fs->spouseLinks_);
  integrity_ = fs->integrity_;
  curLoadingReturn_ = 0;
  includedThroughStep_.reset();
}

std::shared_ptr<FileStructure> FileStructure::fromPlainImage(std::string_view image) {
  auto fs = std::make_shared<FileStructure>();
  fs->setByteRepresentation(image);
  // returnData_ is set here, because setByteRepresentation throws when there is no return. Only
  // the first return's year is checked.
  const StringMap& env = fs->returnData_->readEnvironmentValues();
  auto yor = env.find(kYearOfReturnName);
  if (yor == env.end() || yor->second.empty()) {  // an empty value would not be saved again
    logger("savefile").warn("the first return has no {}", kYearOfReturnName);
    throw ReturnFileError::damaged();
  }
  return fs;
}

std::shared_ptr<FileStructure> FileStructure::open(const std::string& path, bool checkVersion) {
  try {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ReturnFileError(ReturnFileError::Kind::Unreadable, "this file could not be read: " + std::string(std::strerror(errno)));
    struct stat st;
    // Asked of the open descriptor and not of the path, so the answer is about the very file that
    // is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      throw ReturnFileError(ReturnFileError::Kind::Unreadable, "this file could not be read: not a regular file");
    }
    // Refuses an oversized file before any of it is read into memory.
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileSize) {
      ::close(fd);
      logger("savefile").warn("{} is too large for a return file", path);
      throw ReturnFileError::damaged();
    }
    std::string buffer;
    char chunk[65536];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      // A signal interrupted the read before any data came; nothing is lost by asking again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // Kept because close may overwrite errno before the message is built.
        const int err = errno;
        ::close(fd);
        throw ReturnFileError(ReturnFileError::Kind::Unreadable, "this file could not be read: " + std::string(std::strerror(err)));
      }
      if (n == 0) break;
      buffer.append(chunk, static_cast<std::size_t>(n));
      // The file can grow after fstat, so the limit is checked again on what was really read.
      if (buffer.size() > kMaxFileSize) {
        ::close(fd);
        throw ReturnFileError::damaged();
      }
    }
    ::close(fd);
    HashAll(buffer.data(), buffer.size(), initHashkit(hashkitFileKey()));
    auto fs = fromPlainImage(buffer);
    if (checkVersion) {
      const StringMap& env = fs->returnData_->readEnvironmentValues();
      auto it = env.find("FormsVersion");
      std::string fileVersion;
      if (it != env.end()) {
        fileVersion = it->second;
      } else {
        const auto forms = fs->returnData_->formNames(false);
        // A file without FormsVersion is placed by its forms: "2008_2" if it has FederalNetfile,
        // visible or not, else "2008_1".
        fileVersion = std::find(forms.begin(), forms.end(), "FederalNetfile") != forms.end() ? "2008_2" : "2008_1";
      }
      // The qualifier is needed: inside the class the plain name finds the member function
      // instead.
      fs->formsVersionUse_ = ld::formsVersionUse(fileVersion, returnsaverFormsVersion());
    }
    return fs;
  } catch (const ReturnFileError& e) {
    logger("savefile").warn("the file could not be read: {}", e.what());
    throw;
  }
}

// ---------------------------------------------------------------- saving cursor

void FileStructure::checkCursor(const char* operation) const {
  if (!currentFormID_) throw InternalConsistencyError(operation, kSource, "");
  if (currentFormInstanceID_ == -1) throw InternalConsistencyError(operation, kSource, "");
  if (!currentPageID_) throw InternalConsistencyError(operation, kSource, "");
}

void FileStructure::startNewReturn() {
  forgetPageRecord();
  returnData_ = std::make_shared<ReturnData>();
  // The list and returnData_ share one object, so what the cursor adds from now on appears in the
  // listed return, which is what gets saved.
  listReturns_.push_back(returnData_);
}

void FileStructure::addEnvironmentValue(const std::string& name, const std::string& value) {
  forgetPageRecord();
  // Without a current return the value is dropped silently, as in the other saving calls that test
  // returnData_.
  if (returnData_) returnData_->addEnvironmentValue(name, value);
}

void FileStructure::startFormDataInTab(const std::string& form, bool visibleInTab,
                                       AddedThroughStepsRef addedThroughSteps) {
  forgetPageRecord();
  currentFormID_ = form;
  bFormVisibleInTab_ = visibleInTab;
  // The map is shared, not frozen: entries the caller adds later are seen here as well.
  includedThroughStep_ = std::move(addedThroughSteps);
}

void FileStructure::startFormInstanceData(int32_t instance) {
  forgetPageRecord();
  currentFormInstanceID_ = instance;
}

void FileStructure::startPageData(const std::string& page) {
  forgetPageRecord();
  if (page.empty()) throw InternalConsistencyError("startPageData:", kSource, "Invalid Page Name.");
  currentPageID_ = page;
  // Announces the page with an empty element name and no data, before any cell arrives. Without a
  // current form the page only becomes the cursor's page.
  if (returnData_ && currentFormID_)
    returnData_->addCellData(
        *currentFormID_, currentFormInstanceID_, page, "", nullptr, bFormVisibleInTab_, includedThroughStep_);
}

void FileStructure::setElementData(const std::string& element, const ElementData& data) {
  forgetPageRecord();
  checkCursor("setElementData:elementData:");
  if (returnData_)
    returnData_->addCellData(
        *currentFormID_, currentFormInstanceID_, *currentPageID_, element, &data, bFormVisibleInTab_,
        includedThroughStep_);
}

void FileStructure::setElementDataPrevious(const std::string& element, const std::string& value) {
  forgetPageRecord();
  checkCursor("setElementDataPrevious:elementData:");
  if (returnData_)
    returnData_->addPreviousCellDataTab(*currentFormID_, currentFormInstanceID_,
                                        *currentPageID_, element, &value,
                                        bFormVisibleInTab_);
}

void FileStructure::endPageData() {
  // Must run before forgetPageRecord, which clears pageHandedOut_, and before the page name is
  // reset. A caller has to be finished with the pointer from currentPageData by then.
  if (pageHandedOut_ && dropPagesOnceRead_ && returnData_ && currentFormID_ && currentPageID_)
    returnData_->clearPageData(*currentFormID_, currentInstanceKey(), *currentPageID_);
  forgetPageRecord();
  currentPageID_.reset();
}
void FileStructure::endFormInstanceData() {
  forgetPageRecord();
  currentFormInstanceID_ = -1;
}
void FileStructure::endFormData() {
  forgetPageRecord();
  currentFormID_.reset();
}

void FileStructure::merge(const std::shared_ptr<FileStructure>& other) {
  forgetPageRecord();
  if (!other) throw InternalConsistencyError("merge:", kSource, "");
  // Joins only the current return of each side; other returns in either list are left alone.
  if (other->returnData_ && returnData_) returnData_->merge(*other->returnData_);
}

void FileStructure::addSectionData(const std::string& section, const std::string& xml) {
  forgetPageRecord();
  if (returnData_) returnData_->addSectionData(section, xml);
}

void FileStructure::startStepsData() {
  forgetPageRecord();
  if (returnData_) returnData_->startStepsData();
}

void FileStructure::endStepsData() {
  forgetPageRecord();
  if (returnData_) returnData_->endStepsData();
}

// Passing nothing removes the links, and the next image then has no SLM element. The page record
// can stay, since the links are not part of a return.
void FileStructure::setSpouseLinks(std::optional<std::string> links) { spouseLinks_ = std::move(links); }

void FileStructure::renameForm(const std::string& from, const std::string& to) {
  forgetPageRecord();
  if (returnData_) returnData_->renameForm(from, to);
}

// ---------------------------------------------------------------- loading cursor

bool FileStructure::startNextReturn() {
  forgetPageRecord();
  // The index names the return to hand out next. With two returns the calls take 0 and 1, then 2
  // answers false and the second return stays current. The test for negative values is there
  // because setCurLoadingReturn takes any number.
  if (curLoadingReturn_ < 0 || static_cast<std::size_t>(curLoadingReturn_) >= listReturns_.size()) return false;
  returnData_ = listReturns_[static_cast<std::size_t>(curLoadingReturn_)];
  ++curLoadingReturn_;
  return true;
}

StringMap& FileStructure::environmentValues() {
  if (returnData_) return returnData_->readEnvironmentValues();
  // Emptied on each call, because the caller gets a reference it can write to and an earlier entry
  // would otherwise show up again.
  noEnvironment_.clear();
  return noEnvironment_;
}

std::vector<std::string> FileStructure::formNames(bool visibleOnly) {
  return returnData_ ? returnData_->formNames(visibleOnly) : std::vector<std::string>{};
}

void FileStructure::startFormData(const std::string& form) {
  forgetPageRecord();
  currentFormID_ = form;
}

std::optional<std::vector<std::string>> FileStructure::instancesForForm() {
  if (!currentFormID_) throw InternalConsistencyError("instancesForForm", kSource, "");
  return returnData_ ? returnData_->instancesForForm(*currentFormID_) : std::nullopt;
}

// Unlike startPageData this adds nothing to the return and accepts an empty name.
void FileStructure::startPageDataLoadable(const std::string& page) {
  forgetPageRecord();
  currentPageID_ = page;
}

// The caller must have checked the cursor and returnData_, which are used here without a test. The
// result has three cases: nothing means ask cell by cell, a null pointer means the page has no
// record, and otherwise it is the record.
std::optional<const PageData*> FileStructure::currentPageRecord() {
  if (!pageRecordKnown_) {
    pageRecord_ = returnData_->pageData(*currentFormID_, currentInstanceKey(), *currentPageID_);
    pageRecordKnown_ = true;
  }
  return pageRecord_;
}

std::optional<ElementData> FileStructure::elementData(const std::string& element) {
  const ElementData* d = elementDataRef(element);
  return d ? std::optional<ElementData>(*d) : std::nullopt;
}

// The pointer leads into the return's own data, so it must not be kept past a change to that data;
// elementData gives a copy instead.
const ElementData* FileStructure::elementDataRef(const std::string& element) {
  checkCursor("elementData:");
  if (!returnData_) return nullptr;
  if (auto page = currentPageRecord()) return *page ? dataWalk_.find((*page)->eleName2Data(), element) : nullptr;
  return returnData_->readCellData(*currentFormID_, currentInstanceKey(), *currentPageID_, element);
}

std::optional<std::string> FileStructure::elementDataPrevious(const std::string& element) {
  checkCursor("elementDataPrevious:");
  if (!returnData_) return std::nullopt;
  const std::string* v = nullptr;
  // The previous-year values have a walk of their own, so reading current and previous values in
  // turn does not disturb either position.
  if (auto page = currentPageRecord())
    v = *page ? previousWalk_.find((*page)->eleName2DataPre(), element) : nullptr;
  else
    v = returnData_->readPreviousCellData(*currentFormID_, currentInstanceKey(), *currentPageID_, element);
  return v ? std::optional<std::string>(*v) : std::nullopt;
}

std::optional<const PageData*> FileStructure::currentPageData() {
  // A cursor not on a page answers cell by cell (and so reports the broken rule as before).
  if (!currentFormID_ || currentFormInstanceID_ == -1 || !currentPageID_) return std::nullopt;
  // A null pointer inside a filled answer says there is no record, which differs from the empty
  // answer above.
  if (!returnData_) return static_cast<const PageData*>(nullptr);
  const std::optional<const PageData*> page = currentPageRecord();
  // Set only for a real record; it is one of the conditions under which endPageData drops the
  // page.
  pageHandedOut_ = page && *page;
  return page;
}

std::vector<std::string> FileStructure::sectionNames() {
  return returnData_ ? returnData_->sectionNames() : std::vector<std::string>{};
}

std::optional<std::string> FileStructure::sectionData(const std::string& section) {
  return returnData_ ? returnData_->sectionData(section) : std::nullopt;
}

void FileStructure::startSectionData(const std::string& section) {
  forgetPageRecord();
  if (returnData_) returnData_->startSectionData(section);
}

// Searches without using or moving the cursor. The listed forms come first, in the order given,
// and then every form of the return in map order, so a list sets a preference and does not limit
// the search.
std::optional<ElementData> FileStructure::elementDataOf(
    const std::optional<std::vector<std::string>>& forms, const std::string& page, int32_t instance,
    const std::string& element) {
  if (!returnData_) return std::nullopt;
  const FormMap& all = returnData_->getFormID2FormData();
  const std::string key = std::to_string(instance);
  if (forms)
    for (const std::string& name : *forms) {
      auto it = all.find(name);
      if (it == all.end()) continue;
      if (const ElementData* d = it->second->readCellData(key, page, element)) return *d;
    }
  for (const auto& [name, f] : all)
    if (const ElementData* d = f->readCellData(key, page, element)) return *d;
  return std::nullopt;
}

std::optional<std::string> FileStructure::formName(const std::string& page) {
  return returnData_ ? returnData_->formName(page) : std::nullopt;
}

std::optional<std::vector<std::string>> FileStructure::instancesForForm(const std::string& form) {
  return returnData_ ? returnData_->instancesForForm(form) : std::nullopt;
}

AddedThroughStepsRef FileStructure::addedThroughStepsForForm(const std::string& form) {
  return returnData_ ? returnData_->addedThroughSteps(form) : nullptr;
}

}  // namespace ld
