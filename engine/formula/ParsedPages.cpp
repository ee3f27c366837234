/*
 * Turns page trees and builder calls into compact byte records and back. Writer and Reader mirror
 * each other: a record carries no field names, so both must handle the same fields in the same
 * order. A page record decodes into a whole PageDef, while a calls record is walked once to note
 * where the packed arguments of its calls lie, checked, and later unpacked from those places call
 * by call. writeParsedPages puts a directory of keys, offsets and sizes before the records;
 * ParsedPages::read reads the directory and keeps views of the records, so the bytes must stay
 * alive as long as the views are used.
 */
#include "engine/formula/ParsedPages.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/formula/Interpreter.h"
#include "engine/formula/Parser.h"
#include "kits/helperkit/CompactRecord.h"

namespace ld::formula {

namespace {

// ParsedPages::read compares these bytes before it decodes anything, and nothing else in the data
// tells which layout was used. The number in the text therefore has to change along with any
// change to what Writer or the packed arguments put out.
constexpr std::string_view kMagic = "ldpages 7\n";

// The order of the calls is the format. A field added to a method here needs the same step at the
// same place in the Reader method of that name, or everything after it is read shifted. The
// operator() overloads let argFields hand its fields to a Writer as to any other visitor.
class Writer : public CompactWriter {
public:
  void loc(const SrcLoc& l) {
    i(l.line);
    i(l.col);
  }
  void operator()(const std::string& v) { s(v); }
  void operator()(const ArgText& v) { s(v); }
  void operator()(int v) { i(v); }
  void operator()(bool v) { b(v); }
  // The map gives its keys in sorted order, which is what makes the end hint in Reader::strings a
  // good one.
  void strings(const std::map<std::string, std::string>& m) {
    u(m.size());
    for (auto& [k, v] : m) {
      s(k);
      s(v);
    }
  }
  void texts(const Texts& t) {
    b(t.given);
    s(t.en);
    s(t.fr);
  }
  // The coefficient has 128 bits and goes out as two 64-bit halves, the low one first: 2^64 + 5 is
  // written as 5 and then 1.
  void decimal(const Decimal& d) {
    b(d.negativeFlag());
    unsigned __int128 c = d.coefficient();
    u(static_cast<unsigned long long>(c));
    u(static_cast<unsigned long long>(c >> 64));
    i(d.exponent());
  }
  // A leading flag stands for a null pointer. The kind comes before the number because the reader
  // needs it to know whether a number follows; the other fields are written for each kind, used or
  // not.
  void expr(const Expr* e) {
    b(e != nullptr);
    if (!e) return;
    u(static_cast<unsigned>(e->kind));
    loc(e->loc);
    u(static_cast<unsigned>(e->type));
    if (e->kind == ExprKind::Number) decimal(e->number);
    s(e->text);
    s(e->page);
    s(e->cell);
    u(static_cast<unsigned>(e->readKind));
    i(e->slot);
    u(e->args.size());
    for (auto& a : e->args) expr(a.get());
    b(e->explicitSelector);
    s(e->selector);
  }
  void block(const Block& body) {
    u(body.size());
    for (auto& st : body) stmt(*st);
  }
  // Each kind of statement has the same layout. One without an expression costs a single false
  // flag there, and one without branches a zero count.
  void stmt(const Stmt& st) {
    u(static_cast<unsigned>(st.kind));
    loc(st.loc);
    i(st.slot);
    // The letter is written as its character code, so a 'd' goes out as 100; the reader casts it
    // back to char.
    i(st.force);
    expr(st.expr.get());
    u(st.branches.size());
    for (auto& [cond, body] : st.branches) {
      expr(cond.get());
      block(body);
    }
    b(st.hasElse);
    block(st.elseBlock);
  }
  // Only the tree and its names are stored. What bindFunctions adds to a script is not in the
  // record, so Reader::script calls it again after decoding.
  void script(const ScriptPtr& sc) {
    b(sc != nullptr);
    if (!sc) return;
    s(sc->page);
    s(sc->cell);
    s(sc->selector);
    loc(sc->loc);
    block(sc->body);
    i(sc->letSlots);
  }
  void element(const ElementDef& e) {
    u(static_cast<unsigned>(e.kind));
    s(e.name);
    loc(e.loc);
    const Geometry& g = e.geo;
    b(g.given);
    for (int v : {g.x, g.y, g.w, g.h}) i(v);
    b(g.frGiven);
    for (int v : {g.fx, g.fy, g.fw, g.fh}) i(v);
    strings(e.attrs);
    u(e.attrLocs.size());
    for (auto& [k, l] : e.attrLocs) {
      s(k);
      loc(l);
    }
    texts(e.texts);
    script(e.script);
    script(e.frScript);
    script(e.comboScript);
    i(e.creationIndex);
    i(e.designMajor);
  }
  void diag(const DiagDef& d) {
    s(d.id);
    s(d.list);
    s(d.file);
    loc(d.loc);
    strings(d.attrs);
    for (auto* t : {&d.titleEn, &d.titleFr, &d.descEn, &d.descFr}) s(*t);
    script(d.script);
    u(d.targets.size());
    for (auto& t : d.targets) {
      for (auto* v : {&t.page, &t.element, &t.actionEn, &t.actionFr}) s(*v);
      loc(t.loc);
    }
  }
  void page(const PageDef& p) {
    s(p.name);
    s(p.path);
    loc(p.loc);
    strings(p.attrs);
    texts(p.title);
    texts(p.tip);
    b(p.tipGiven);
    s(p.bgEn);
    s(p.bgFr);
    i(p.bgEnIndex);
    i(p.bgFrIndex);
    u(p.elements.size());
    for (auto& e : p.elements) element(e);
    u(p.diags.size());
    for (auto& d : p.diags) diag(d);
    // The name index follows the elements so that the reader already knows their number when it
    // checks each index.
    u(p.elementIndex.size());
    for (auto& [k, v] : p.elementIndex) {
      s(k);
      i(v);
    }
  }
};

// Decodes what Writer put out, step for step. Damage found here ends in fail, which throws; no
// half-read object is returned.
class Reader : public CompactReader<Reader> {
public:
  Reader(const std::string& path, std::string_view in) : CompactReader(in), path_(path) {}

  // A record has no line or column, so both are given as 0 and the message names the byte reached
  // instead.
  [[noreturn]] void fail(const std::string& msg) const {
    throw FormError(path_, 0, 0, "damaged page record at byte " + std::to_string(at_) + ": " + msg);
  }
  // Numbers are stored with up to 64 bits. The range is checked before narrowing, so 2147483648 is
  // refused instead of turning into a negative int.
  [[gnu::always_inline]] int n() {
    long long v = i();
    if (v < INT32_MIN || v > INT32_MAX) fail("number out of range");
    return static_cast<int>(v);
  }
  // Callers pass the last enumerator as the bound. A kind added behind that one is refused until
  // the bound at the call is moved as well.
  template <class E>
  E kind(unsigned last) {
    unsigned long long v = u();
    if (v > last) fail("unknown kind " + std::to_string(v));
    return static_cast<E>(v);
  }
  [[gnu::always_inline]] void operator()(std::string& v) {
    const std::string_view text = view();
    v.clear();
    // An empty view may hold a null pointer, so append is not called for it.
    if (!text.empty()) v.append(text.data(), text.size());
  }
  // Arguments decoded this way are usable only while the record's bytes live.
  [[gnu::always_inline]] void operator()(ArgText& v) { v = view(); }  // a view of the record
  [[gnu::always_inline]] void operator()(int& v) { v = n(); }
  [[gnu::always_inline]] void operator()(bool& v) { v = b(); }
  SrcLoc loc() {
    SrcLoc l;
    l.line = n();
    l.col = n();
    return l;
  }
  std::map<std::string, std::string> strings() {
    std::map<std::string, std::string> m;
    for (size_t k = count(); k > 0; --k) {
      // The key is read in a statement of its own: the order in which the arguments of one call
      // are evaluated is not fixed, and the value could otherwise be read first.
      std::string key = s();
      m.emplace_hint(m.end(), std::move(key), s());
    }
    return m;
  }
  Texts texts() {
    Texts t;
    t.given = b();
    t.en = s();
    t.fr = s();
    return t;
  }
  Decimal decimal() {
    bool neg = b();
    // Declarators of one declaration are evaluated from left to right, so the low half is read
    // first, as Writer::decimal wrote it.
    unsigned __int128 lo = u(), hi = u();
    int e = n();
    try {
      return Decimal::fromParts(neg, (hi << 64) | lo, e);
    } catch (const std::exception&) {
      fail("bad number");
    }
  }
  // The depth counts levels of the tree, with the root at 0, and anything below level 1000 is
  // refused so that damaged data cannot drive the recursion further. In 1 + 2 + 3 the literal 1
  // lies at level 2, since each further + takes the sum so far as its left argument.
  ExprPtr expr(int depth) {
    if (depth > 1000) fail("expression nested too deep");
    if (!b()) return nullptr;
    auto e = std::make_unique<Expr>();
    e->kind = kind<ExprKind>(static_cast<unsigned>(ExprKind::UserCall));
    e->loc = loc();
    e->type = kind<StaticType>(static_cast<unsigned>(StaticType::Bool));
    if (e->kind == ExprKind::Number) e->number = decimal();
    e->text.assign(view());
    e->page.assign(view());
    e->cell.assign(view());
    e->readKind = kind<ReadKind>(static_cast<unsigned>(ReadKind::Bool));
    e->slot = n();
    size_t args = count();
    e->args.reserve(args);
    for (size_t k = 0; k < args; ++k) e->args.push_back(expr(depth + 1));
    e->explicitSelector = b();
    e->selector.assign(view());
    return e;
  }
  // Statements of a block keep the block's own depth; stmt adds one for the expressions and blocks
  // inside them.
  Block block(int depth) {
    if (depth > 1000) fail("statements nested too deep");
    Block body;
    size_t k = count();
    body.reserve(k);
    for (; k > 0; --k) body.push_back(stmt(depth));
    return body;
  }
  StmtPtr stmt(int depth) {
    auto st = std::make_unique<Stmt>();
    st->kind = kind<StmtKind>(static_cast<unsigned>(StmtKind::Eval));
    st->loc = loc();
    st->slot = n();
    st->force = static_cast<char>(n());
    st->expr = expr(depth + 1);
    for (size_t k = count(); k > 0; --k) {
      // The condition is read before the call that appends the branch, because Writer::stmt put it
      // before the block.
      ExprPtr cond = expr(depth + 1);
      st->branches.emplace_back(std::move(cond), block(depth + 1));
    }
    st->hasElse = b();
    st->elseBlock = block(depth + 1);
    return st;
  }
  ScriptPtr script() {
    if (!b()) return nullptr;
    auto sc = std::make_shared<Script>();
    sc->page = s();
    sc->cell = s();
    sc->selector = s();
    sc->loc = loc();
    sc->body = block(0);
    sc->letSlots = n();
    // Comes last, when the body is complete, since the record holds the calls in it without their
    // bindings.
    bindFunctions(*sc, ScriptFunctionTable::shared());
    return sc;
  }
  ElementDef element() {
    ElementDef e;
    e.kind = kind<ElementKind>(static_cast<unsigned>(ElementKind::Diags));
    e.name = s();
    e.loc = loc();
    Geometry& g = e.geo;
    g.given = b();
    for (int* v : {&g.x, &g.y, &g.w, &g.h}) *v = n();
    g.frGiven = b();
    for (int* v : {&g.fx, &g.fy, &g.fw, &g.fh}) *v = n();
    e.attrs = strings();
    for (size_t k = count(); k > 0; --k) {
      std::string key = s();
      e.attrLocs.emplace_hint(e.attrLocs.end(), std::move(key), loc());
    }
    e.texts = texts();
    e.script = script();
    e.frScript = script();
    e.comboScript = script();
    e.creationIndex = n();
    // Read with i() and not n(): the order number may be larger than an int, so no range check
    // applies.
    e.designMajor = i();
    return e;
  }
  DiagDef diag() {
    DiagDef d;
    d.id = s();
    d.list = s();
    d.file = s();
    d.loc = loc();
    d.attrs = strings();
    for (auto* t : {&d.titleEn, &d.titleFr, &d.descEn, &d.descFr}) *t = s();
    d.script = script();
    for (size_t k = count(); k > 0; --k) {
      TargetDef t;
      for (auto* v : {&t.page, &t.element, &t.actionEn, &t.actionFr}) *v = s();
      t.loc = loc();
      d.targets.push_back(std::move(t));
    }
    return d;
  }
  std::shared_ptr<PageDef> page() {
    auto p = std::make_shared<PageDef>();
    p->name = s();
    p->path = s();
    p->loc = loc();
    p->attrs = strings();
    p->title = texts();
    p->tip = texts();
    p->tipGiven = b();
    p->bgEn = s();
    p->bgFr = s();
    p->bgEnIndex = n();
    p->bgFrIndex = n();
    size_t k = count();
    p->elements.reserve(k);
    for (; k > 0; --k) p->elements.push_back(element());
    k = count();
    p->diags.reserve(k);
    for (; k > 0; --k) p->diags.push_back(diag());
    for (k = count(); k > 0; --k) {
      std::string key = s();
      int v = n();
      // An index is a position in elements. With three elements, 0 to 2 pass and 3 fails, so a
      // lookup by name cannot lead outside the vector.
      if (v < 0 || static_cast<size_t>(v) >= p->elements.size()) fail("element index out of range");
      p->elementIndex.emplace_hint(p->elementIndex.end(), std::move(key), v);
    }
    return p;
  }

private:
  std::string path_;
};

// Writes (Writer) or reads (Reader) one call's arguments.
template <class IO, class A>
void callArgs(IO& io, A& args) {
  using T = std::remove_const_t<A>;
  // The diagnostics arguments hold lists inside lists, so their fields are spelled out here with a
  // count before each list; the flat argument types go through argFields alone.
  if constexpr (std::is_same_v<T, PageDiagnosticsArgs>) {
    io(args.PageName);
    // The constness of the arguments gives the direction. Const ones are being written, so the
    // count goes out; others are being read, so the list is first resized to the count read and
    // then filled by the same loop.
    if constexpr (std::is_const_v<A>) {
      io.u(args.Diags.size());
    } else {
      args.Diags.resize(io.count());
    }
    for (auto& d : args.Diags) {
      for (auto* v : {&d.Identifier, &d.Form, &d.Page, &d.Category, &d.Severity, &d.Title, &d.Desc, &d.FTitle,
                      &d.FDesc, &d.Script})
        io(*v);
      if constexpr (std::is_const_v<A>) {
        io.u(d.targets.size());
      } else {
        d.targets.resize(io.count());
      }
      for (auto& t : d.targets) argFields(t, io);
    }
  } else {
    argFields(args, io);
  }
}

// Packed arguments: each field at a fixed place, in argFields' order; a text is the place of its
// characters in the record's text list and their number (4 bytes each), a number 4 bytes, a
// flag one byte (0 or 1). Numbers are little-endian.
void put32(std::string& out, uint32_t v) {
  // The lowest byte goes first on any machine: 258 becomes 2, 1, 0, 0.
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}
// Packed fields follow each other without padding, so p may be unaligned and the bytes are copied
// instead of read through a uint32_t pointer. The caller must know that four bytes are there.
[[gnu::always_inline]] inline uint32_t get32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

// Calls f on every field (whole), on those that go into the element (Part::Element) or on those
// of its views only (Part::Views).
enum class Part { Whole, Element, Views };
// Bit k set: the k-th field (in argFields' order) goes into the element.
template <class T>
constexpr uint64_t elementFieldBits() {
  // makesElement is asked about the address of each field of a default object, which lets the
  // answer be worked out while compiling.
  const T a{};
  uint64_t b = 0;
  unsigned k = 0;
  argFields(a, [&](const auto& v) {
    if (makesElement(a, &v)) b |= uint64_t{1} << k;
    ++k;
  });
  // The result is used as a compile-time constant, so reaching this throw is a compile error and
  // not an exception at run time.
  return k <= 64 ? b : throw "arguments of more than 64 fields";
}
// Element and Views split the fields between them without overlap. With bits 101 in binary,
// Element visits the first and third of three fields and Views the second. Packing, unpacking,
// measuring and checking all walk through here, which keeps their field order the same.
template <Part P, class A, class F>
[[gnu::always_inline]] constexpr inline void fieldsOf(A& a, F&& f) {
  if constexpr (P == Part::Whole) {
    argFields(a, f);
  } else {
    constexpr uint64_t bits = elementFieldBits<std::remove_const_t<A>>();
    constexpr uint64_t wanted = P == Part::Element ? 1 : 0;
    unsigned k = 0;
    argFields(a, [&](auto& v) __attribute__((always_inline)) {
      // k moves on for skipped fields too; otherwise the bits would no longer match the fields
      // behind them.
      if (((bits >> k++) & 1) == wanted) f(v);
    });
  }
}

// The size of a type's packed arguments, or of a part of them.
template <class T, Part P = Part::Whole>
constexpr size_t packedSize() {
  // Worked out from the types alone: two texts, a number and a flag take 8 + 8 + 4 + 1 = 21 bytes.
  // A field of another type stops the build at the static_assert.
  const T a{};
  size_t n = 0;
  fieldsOf<P>(a, [&](const auto& v) {
    using V = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<V, ArgText>) n += 8;
    else if constexpr (std::is_same_v<V, int>) n += 4;
    else {
      static_assert(std::is_same_v<V, bool>);
      n += 1;
    }
  });
  return n;
}

// The texts of a record, each kept once.
class TextList {
public:
  // Texts are shared only when they are equal as a whole. Placing "ab", "cd" and "ab" again gives
  // 0, 2 and 0. An empty text is not stored; its place 0 has no meaning, because unpackInto looks
  // at the size first.
  uint32_t place(std::string_view text) {
    if (text.empty()) return 0;
    if (auto it = places_.find(text); it != places_.end()) return it->second;
    const auto at = static_cast<uint32_t>(texts.size());
    texts.append(text);
    places_.emplace(std::string(text), at);
    return at;
  }
  std::string texts;

private:
  std::map<std::string, uint32_t, std::less<>> places_;
};

// The fixed-size fields go to out and the characters to texts, so several output strings can share
// one text list. A negative number is stored as its unsigned 32-bit pattern and comes back through
// the cast in unpackInto.
template <Part P = Part::Whole, class A>
void pack(std::string& out, TextList& texts, const A& args) {
  fieldsOf<P>(args, [&](const auto& v) {
    using V = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<V, ArgText>) {
      put32(out, texts.place(v));
      put32(out, static_cast<uint32_t>(v.size()));
    } else if constexpr (std::is_same_v<V, int>) {
      put32(out, static_cast<uint32_t>(v));
    } else {
      out.push_back(v ? 1 : 0);
    }
  });
}

// Checks nothing itself: p must point to a full packed part and the places must lie in texts,
// which readPageCallsInPlace has tested with soundPacked. The texts it sets are views into the
// text list.
template <Part P = Part::Whole, class A>
[[gnu::always_inline]] inline void unpackInto(A& a, const char* p, const char* texts) {
  fieldsOf<P>(a, [&](auto& v) __attribute__((always_inline)) {
    using V = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<V, ArgText>) {
      const uint32_t at = get32(p), size = get32(p + 4);
      v = size ? ArgText(std::string_view(texts + at, size)) : ArgText();
      p += 8;
    } else if constexpr (std::is_same_v<V, int>) {
      v = static_cast<int>(get32(p));
      p += 4;
    } else {
      v = *p++ != 0;
    }
  });
}

template <class A>
A unpack(const char* p, const char* texts) {
  A a;
  unpackInto(a, p, texts);
  return a;
}

// Whether every text of the packed arguments lies in the text list and every flag is 0 or 1.
template <class A, Part P = Part::Whole>
bool soundPacked(const char* p, size_t textsSize) {
  // Only the types of the fields matter here; their values are not looked at.
  static const A shape{};
  bool sound = true;
  fieldsOf<P>(shape, [&](const auto& v) __attribute__((always_inline)) {
    using V = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<V, ArgText>) {
      // The sum is formed in 64 bits. In 32 bits a place of 4294967295 and a size of 2 would wrap
      // to 1 and seem to fit.
      sound &= uint64_t{get32(p)} + get32(p + 4) <= textsSize;
      p += 8;
    } else if constexpr (std::is_same_v<V, int>) {
      p += 4;
    } else {
      sound &= static_cast<unsigned char>(*p++) <= 1;
    }
  });
  return sound;
}

}  // namespace

// The meaning of c.args depends on the kind: an index into diagnostics, which are already decoded
// and returned by reference, or else a byte offset in the record. Labels are packed as a whole and
// the other kinds in two parts. When the views were left out, the fields of that part keep the
// values of a default T.
template <class T>
std::conditional_t<std::is_same_v<T, PageDiagnosticsArgs>, const T&, T> PageCallsInPlace::at(
    const CallInPlace& c) const {
  if constexpr (std::is_same_v<T, PageDiagnosticsArgs>) {
    return diagnostics[c.args];
  } else if constexpr (std::is_same_v<T, LabelArgs>) {
    return unpack<T>(record.data() + c.args, texts.data());
  } else {
    T a;
    unpackInto<Part::Element>(a, record.data() + c.args, texts.data());
    if (views) unpackInto<Part::Views>(a, record.data() + c.views, texts.data());
    return a;
  }
}

// The body of at is in this source file, so each argument type that other source files ask for
// needs its line here, or linking fails.
template UserEntryFieldArgs PageCallsInPlace::at<UserEntryFieldArgs>(const CallInPlace&) const;
template LabelArgs PageCallsInPlace::at<LabelArgs>(const CallInPlace&) const;
template ScriptLabelArgs PageCallsInPlace::at<ScriptLabelArgs>(const CallInPlace&) const;
template NullDocumentArgs PageCallsInPlace::at<NullDocumentArgs>(const CallInPlace&) const;
template PageFunctionArgs PageCallsInPlace::at<PageFunctionArgs>(const CallInPlace&) const;
template CheckBoxArgs PageCallsInPlace::at<CheckBoxArgs>(const CallInPlace&) const;
template RadioButtonArgs PageCallsInPlace::at<RadioButtonArgs>(const CallInPlace&) const;
template ComboboxArgs PageCallsInPlace::at<ComboboxArgs>(const CallInPlace&) const;
template Pdf417Args PageCallsInPlace::at<Pdf417Args>(const CallInPlace&) const;
template CaptionedRectangleArgs PageCallsInPlace::at<CaptionedRectangleArgs>(const CallInPlace&) const;
template RectangleArgs PageCallsInPlace::at<RectangleArgs>(const CallInPlace&) const;
template LineArgs PageCallsInPlace::at<LineArgs>(const CallInPlace&) const;
template ImageArgs PageCallsInPlace::at<ImageArgs>(const CallInPlace&) const;
template DoNotPrintLineArgs PageCallsInPlace::at<DoNotPrintLineArgs>(const CallInPlace&) const;
template MeshArgs PageCallsInPlace::at<MeshArgs>(const CallInPlace&) const;
template const PageDiagnosticsArgs& PageCallsInPlace::at<PageDiagnosticsArgs>(const CallInPlace&) const;

// Valid only for kinds that isGroupedCall accepts, since c.group is set for no others.
DataGroupArgs PageCallsInPlace::groupOf(const CallInPlace& c) const {
  return unpack<DataGroupArgs>(record.data() + c.group, texts.data());
}

std::any makeCalls(const PageCallsInPlace& calls, PageBuilder& b, const std::any& doc) {
  return makeEachCall(calls, b, doc);
}

// A page's calls: the page call, the kinds of the element calls, then each call's packed
// element fields and group in line order (a page's diagnostics as texts), the diagnostics lists
// the page's lines name, the text list, the packed fields of the calls' views in line order and
// last the plain labels' packed arguments in line order, so that a reader that leaves views out
// touches neither of the last two.
std::string writePageCalls(const PageCalls& calls) {
  Writer w;
  TextList texts;
  // These two fill up while the loop writes the main part, and go out as blocks of their own at
  // the end.
  std::string views, labels;
  argFields(calls.page, w);
  w.u(calls.calls.size());
  // The kinds come first because the packed arguments carry no length: the reader derives the size
  // of each call's part from its kind.
  for (const StoredCall& c : calls.calls) w.u(static_cast<unsigned>(c.kind));
  for (const StoredCall& c : calls.calls) {
    if (c.kind == BuilderCallKind::Label) {
      pack(labels, texts, calls.at<LabelArgs>(c));
      continue;
    }
    if (c.kind == BuilderCallKind::PageDiagnostics) {
      callArgs(w, calls.at<PageDiagnosticsArgs>(c));
      continue;
    }
    withArgType(c.kind, [&](auto* type) {
      using T = std::remove_pointer_t<decltype(type)>;
      if constexpr (!std::is_same_v<T, PageDiagnosticsArgs>) {
        pack<Part::Element>(w.out, texts, calls.at<T>(c));
        pack<Part::Views>(views, texts, calls.at<T>(c));
      }
    });
    if (isGroupedCall(c.kind)) pack(w.out, texts, calls.groups[c.group]);
  }
  w.u(calls.lists.size());
  for (auto& l : calls.lists) w.s(l);
  // Must come after the last pack call, as each of them may still add to the text list.
  w.s(texts.texts);
  w.s(views);
  w.s(labels);
  // The member is not a local variable, so without the move the whole record would be copied.
  return std::move(w.out);
}

// Goes over the record in order once, noting offsets; the places of views and labels stay relative
// until the start of their blocks is known. Then these become offsets into the record, and last
// the packed fields are checked. The result points into the record, which must outlive it.
PageCallsInPlace readPageCallsInPlace(const std::string& page, std::string_view record, bool withLabels) {
  Reader r("calls of " + page, record);
  PageCallsInPlace out;
  out.record = record;
  out.views = withLabels;
  argFields(out.page, r);
  std::vector<BuilderCallKind> kinds(r.count());
  size_t calls = 0;
  for (BuilderCallKind& kind : kinds) {
    kind = r.kind<BuilderCallKind>(static_cast<unsigned>(BuilderCallKind::PageDiagnostics));
    // Counts the calls that will be kept, for the reserve below: labels drop out when withLabels
    // is false.
    calls += withLabels || kind != BuilderCallKind::Label;
  }
  out.calls.reserve(calls);
  size_t labels = 0, viewBytes = 0;
  for (BuilderCallKind kind : kinds) {
    CallInPlace c;
    c.kind = kind;
    if (kind == BuilderCallKind::Label) {
      c.args = static_cast<unsigned>(labels++);  // its place among the labels, until their block is found
      if (withLabels) out.calls.push_back(c);
      continue;
    }
    if (kind == BuilderCallKind::PageDiagnostics) {
      c.args = static_cast<unsigned>(out.diagnostics.size());
      callArgs(r, out.diagnostics.emplace_back());
    } else {
      c.args = static_cast<unsigned>(r.position());
      withArgType(kind, [&](auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        if constexpr (!std::is_same_v<T, PageDiagnosticsArgs>) {
          // The packed fields are stepped over, not decoded; at does that when the call is asked
          // for.
          r.skip(packedSize<T, Part::Element>());
          c.views = static_cast<unsigned>(viewBytes);  // its place in the views' block, until the block is found
          viewBytes += packedSize<T, Part::Views>();
        }
      });
      if (isGroupedCall(kind)) {
        c.group = static_cast<unsigned>(r.position());
        r.skip(packedSize<DataGroupArgs>());
      }
    }
    out.calls.push_back(c);
  }
  out.lists.resize(r.count());
  for (auto& l : out.lists) l = r.s();
  out.texts = r.view();
  const std::string_view viewArgs = r.view();
  // The expected size follows from the kinds, so once it matches, each relative offset noted above
  // lies inside the block.
  if (viewArgs.size() != viewBytes) r.fail("views of another size than their calls");
  const std::string_view labelArgs = r.view();
  // Labels are counted even when they are left out, so the size is checked in both cases.
  if (labelArgs.size() != labels * packedSize<LabelArgs>()) r.fail("labels of another size than their record");
  if (!r.done()) r.fail("bytes after the record");
  if (withLabels) {
    const auto labelsAt = static_cast<size_t>(labelArgs.data() - record.data());
    const auto viewsAt = static_cast<size_t>(viewArgs.data() - record.data());
    // A label's index becomes a byte offset: were the block to start at 500 with 40 bytes for each
    // label, the label with index 2 would lie at 580. The other kinds add the start of the views'
    // block to the offset they already have.
    for (CallInPlace& c : out.calls)
      if (c.kind == BuilderCallKind::Label)
        c.args = static_cast<unsigned>(labelsAt + c.args * packedSize<LabelArgs>());
      else if (c.kind != BuilderCallKind::PageDiagnostics)
        c.views = static_cast<unsigned>(viewsAt + c.views);
  }
  // Runs after the offsets are final, because the check reads through them. Diagnostics were
  // decoded by the Reader and need no check here. Without labels, c.views is still relative and is
  // not followed.
  for (const CallInPlace& c : out.calls) {
    if (c.kind == BuilderCallKind::PageDiagnostics) continue;
    const bool sound = withArgType(c.kind, [&](auto* type) {
      using T = std::remove_pointer_t<decltype(type)>;
      if constexpr (std::is_same_v<T, PageDiagnosticsArgs>)
        return true;
      else if constexpr (std::is_same_v<T, LabelArgs>)
        return soundPacked<T>(record.data() + c.args, out.texts.size());
      else
        return soundPacked<T, Part::Element>(record.data() + c.args, out.texts.size()) &&
               (!withLabels || soundPacked<T, Part::Views>(record.data() + c.views, out.texts.size()));
    });
    if (!sound || (isGroupedCall(c.kind) && !soundPacked<DataGroupArgs>(record.data() + c.group, out.texts.size())))
      r.fail("arguments of a call beyond its texts");
  }
  return out;
}

PageCalls readPageCalls(const std::string& page, std::string_view record, bool withLabels) {
  const PageCallsInPlace in = readPageCallsInPlace(page, record, withLabels);
  PageCalls out;
  out.page = in.page;
  for (const CallInPlace& c : in.calls)
    withArgType(c.kind, [&](auto* type) {
      using T = std::remove_pointer_t<decltype(type)>;
      // A call of an ungrouped kind gets a default group, since its c.group leads nowhere.
      out.add(c.kind, in.at<T>(c), isGroupedCall(c.kind) ? in.groupOf(c) : DataGroupArgs{});
    });
  out.lists = in.lists;
  return out;
}

std::string writePageRecord(const PageDef& page) {
  Writer w;
  w.page(page);
  return std::move(w.out);
}

PageDefPtr readPageRecord(const std::string& path, std::string_view record) {
  Reader r(path, record);
  auto p = r.page();
  // Bytes left over mean that reading and writing were out of step, even if each single value
  // looked valid.
  if (!r.done()) r.fail("bytes after the record");
  return p;
}

// Offsets count from the end of the directory, so they can be written before its length is known,
// and run on from the first map into the second. Records of 10 and 20 bytes and one calls record
// of 5 get the offsets 0, 10 and 30.
std::string writeParsedPages(const std::map<std::string, std::string>& records,
                             const std::map<std::string, std::string>& calls) {
  Writer list;
  unsigned long long offset = 0;
  for (auto* m : {&records, &calls}) {
    list.u(m->size());
    for (auto& [key, record] : *m) {
      list.s(key);
      list.u(offset);
      list.u(record.size());
      offset += record.size();
    }
  }
  std::string out(kMagic);
  out.reserve(out.size() + list.out.size() + offset);
  out += list.out;
  // The records must follow in the order in which the loop above gave out the offsets.
  for (auto* m : {&records, &calls})
    for (auto& [_, record] : *m) out += record;
  return out;
}

ParsedPages ParsedPages::read(std::string_view bytes) {
  // Data shorter than the header gives a shorter piece here and fails the comparison too.
  if (bytes.substr(0, kMagic.size()) != kMagic)
    throw FormError("parsed-pages", 0, 0, "not parsed page records (or another version)");
  Reader r("parsed-pages", bytes.substr(kMagic.size()));
  ParsedPages data;
  using Entries = std::vector<std::tuple<std::string, unsigned long long, unsigned long long>>;
  Entries files, calls;
  for (Entries* entries : {&files, &calls})
    for (size_t k = r.count(); k > 0; --k) {
      std::string key = r.s();
      unsigned long long offset = r.u(), size = r.u();
      entries->emplace_back(std::move(key), offset, size);
    }
  // The reader began behind the header, so the header's length is added to get a position in
  // bytes.
  const size_t listEnd = kMagic.size() + r.position();
  std::string_view records = bytes.substr(listEnd);
  for (auto [entries, into] : {std::pair{&files, &data.records_}, std::pair{&calls, &data.calls_}})
    for (auto& [key, offset, size] : *entries) {
      // Compared in two steps because offset + size could wrap: with 100 bytes of data, offset 90
      // and size 2^64 - 50 would add up to 40.
      if (offset > records.size() || size > records.size() - offset)
        throw FormError("parsed-pages", 0, 0, "the record of " + key + " lies beyond the data");
      (*into)[key] = records.substr(offset, size);
    }
  return data;
}

std::string_view ParsedPages::record(const std::string& path) const {
  auto it = records_.find(path);
  return it == records_.end() ? std::string_view() : it->second;
}

// Each call decodes the record anew and returns a separate tree; nothing is cached here.
PageDefPtr ParsedPages::page(const std::string& path) const {
  auto it = records_.find(path);
  if (it == records_.end()) return nullptr;
  return readPageRecord(path, it->second);
}

std::string_view ParsedPages::callsRecord(const std::string& page) const {
  auto it = calls_.find(page);
  return it == calls_.end() ? std::string_view() : it->second;
}

std::vector<std::string> ParsedPages::paths() const {
  std::vector<std::string> out;
  for (auto& [p, _] : records_) out.push_back(p);
  return out;
}

}  // namespace ld::formula
