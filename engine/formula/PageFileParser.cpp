/*
 * Turns the text of a page or diagnostics file into a PageDef, one line at a time. Templates are
 * expanded first; then the first word of each line selects a handler, which reads the rest through
 * the lexer and consumes the line end. Column, row and default lines fill a Layout that later
 * element lines draw on, so they must come before the elements that use them. Scripts are handed
 * to parseScriptAt at the current position. Once a page has been read to its end, a last pass
 * numbers its elements for design order.
 */
#include "engine/formula/PageFileParser.h"

#include <map>
#include <set>

#include "engine/formula/PageFileLexer.h"
#include "engine/formula/ScriptParser.h"
#include "engine/formula/TemplateExpander.h"

namespace ld::formula {

namespace {

// Checked for default lines and element lines alike. It also separates attributes from optional
// names: a word added here can no longer be the name of a Label, Box or other kind that needsName
// exempts.
const std::set<std::string> kAttributes = {
    "fmt", "font", "ha", "va", "zs", "tab", "de", "legit", "immut", "vis", "lang", "kern", "multi",
    "jump", "ext", "min", "max", "xsw", "dsw", "xs", "grp", "disp", "list", "vi", "di", "rg", "inv",
    "u", "pdft", "ord", "idx", "img", "arc", "cfont", "ctc", "cfc", "bfc", "lw", "rt", "calc", "w",
    "h", "dw", "rh", "count", "double", "comboscript", "register"};
const std::set<std::string> kDiagAttributes = {"sev", "cat", "form", "page"};
const std::set<std::string> kPageAttributes = {"w", "h", "depth", "sel", "help", "split", "valid", "vis", "readers"};

// What a page and the `use` files it reads share: kind defaults and the grid.
struct Layout {
  // Copied into an element when its line is read, so a default line has no effect on elements
  // above it.
  std::map<ElementKind, std::map<std::string, std::string>> defaults;
  std::map<std::string, ColumnDef> cols;
  std::map<std::string, int> rows;
  // One height for the whole grid rather than one per row; an element takes the value in force
  // when its line is read.
  int rowHeight = 16;
};

// The lines of a page file (and of the use and diagnostics files in the same format) into a
// PageDef; the scripts on its lines go to the script parser.
class PageFileParser {
public:
  PageFileParser(std::string path, ExpandedText src, UseResolver resolve)
      : src_(std::move(path), std::move(src)), lex_(src_), resolve_(std::move(resolve)) {}

  // page_ is a plain pointer into the object that the local shared pointer owns. The design order
  // comes last because it needs the page name and the complete element list.
  PageDefPtr run() {
    auto page = std::make_shared<PageDef>();
    page_ = page.get();
    page_->path = src_.path();
    while (true) {
      src_.skipBlankLines();
      if (src_.atEnd()) break;
      directive();
    }
    if (page_->name.empty()) src_.fail(src_.pos(), "file has no page line");
    assignDesignOrder();
    return page;
  }

  // A diagnostics file: `diags`, `diag` and `target` lines of the page `page`.
  PageDefPtr runDiagnostics(const std::string& page) {
    auto def = std::make_shared<PageDef>();
    page_ = def.get();
    page_->path = src_.path();
    // Setting the name up front satisfies the check in directive() that otherwise demands a page
    // line first.
    page_->name = page;
    page_->loc = SrcLoc{1, 1};
    diagFile_ = true;
    while (true) {
      src_.skipBlankLines();
      if (src_.atEnd()) break;
      size_t pos = src_.pos();
      // The first word is only peeked at: the position is put back because directive() reads the
      // same word again.
      size_t save = src_.pos();
      std::string w = lex_.word();
      src_.setPos(save);
      if (w != "diags" && w != "diag" && w != "target")
        src_.fail(pos, "a diagnostics file holds diags, diag and target lines only");
      directive();
    }
    return def;  // a `diags` line without records defines an empty list
  }

private:
  // --- directives
  void directive() {
    size_t pos = src_.pos();
    std::string w = lex_.word();
    // Later handlers build script selectors from the page name, so nothing may come before the
    // page line.
    if (w != "page" && page_->name.empty()) src_.fail(pos, "the file must begin with a page line");
    if (w == "page" && diagFile_) src_.fail(pos, "a diagnostics file holds diags, diag and target lines only");
    if (w == "page") return pageLine(pos);
    if (w == "title") {
      page_->title = lex_.textPair();
      // The title doubles as the tip until a tip line appears; tipGiven keeps a title line further
      // down from overwriting an explicit tip.
      if (!page_->tipGiven) page_->tip = page_->title;
      return lex_.expectLineEnd();
    }
    if (w == "tip") {
      page_->tip = lex_.textPair();
      page_->tipGiven = true;
      return lex_.expectLineEnd();
    }
    if (w == "bg") return bgLine();
    if (w == "use" || w == "default" || w == "col" || w == "rows") return sharedDirective(w, pos);
    if (w == "diag") return diagLine(pos);
    if (w == "target") return targetLine(pos);
    // Any other word has to name an element kind. `diags` comes through here too and is singled
    // out in elementLine.
    auto kind = elementKindFromName(w);
    if (!kind) src_.fail(pos, "unknown line kind '" + w + "'");
    elementLine(*kind, pos);
  }

  void pageLine(size_t pos) {
    if (!page_->name.empty()) src_.fail(pos, "a file holds one page");
    page_->loc = src_.loc(pos);
    page_->name = lex_.identWord();
    // keyValues stops in front of the line end, which is why expectLineEnd still follows. Only the
    // presence of w and h is checked here, not that they are numbers.
    page_->attrs = lex_.keyValues(kPageAttributes);
    if (!page_->attrs.count("w") || !page_->attrs.count("h")) src_.fail(pos, "page needs w= and h=");
    lex_.expectLineEnd();
  }

  // Reads `"file":index` or the word none, which gives an empty file name and index 0. The ':'
  // must touch the closing quote. The index runs to the next blank, so a '/' introducing the
  // French background needs a blank before it.
  void bgOne(std::string& file, int& index) {
    src_.skipSpaces();
    if (src_.peek() == '"') {
      file = src_.quoted();
      if (src_.peek() != ':') src_.fail(src_.pos(), "expected ':' and the page index after the file name");
      src_.advance();
      size_t pos = src_.pos();
      index = lex_.intValue(lex_.word(), pos);
    } else {
      size_t pos = src_.pos();
      std::string w = lex_.identWord();
      if (w != "none") src_.fail(pos, "expected \"file\":index or none");
      file.clear();
      index = 0;
    }
  }
  void bgLine() {
    bgOne(page_->bgEn, page_->bgEnIndex);
    // French starts as a copy of English and is replaced as a whole, file and index together, when
    // a '/' part follows.
    page_->bgFr = page_->bgEn;
    page_->bgFrIndex = page_->bgEnIndex;
    src_.skipSpaces();
    if (src_.peek() == '/') {
      src_.advance();
      bgOne(page_->bgFr, page_->bgFrIndex);
    }
    lex_.expectLineEnd();
  }

  // Lines allowed in `use` files as well as in pages.
  void sharedDirective(const std::string& w, size_t pos) {
    if (w == "use") {
      std::string name = lex_.identWord();
      lex_.expectLineEnd();
      // The depth is raised before the test and handed down to the nested parser, so eight levels
      // pass and the ninth fails. This also ends a use file that includes itself. Lowering it
      // afterwards keeps use lines that follow one another from adding up.
      if (++useDepth_ > 8) src_.fail(pos, "use files nest too deeply");
      auto text = resolve_ ? resolve_(name) : std::nullopt;
      if (!text) src_.fail(pos, "unknown use file '" + name + "'");
      parseUse(name, *text);
      --useDepth_;
      return;
    }
    if (w == "default") {
      size_t kp = src_.pos();
      std::string k = lex_.identWord();
      auto kind = elementKindFromName(k);
      if (!kind) src_.fail(kp, "unknown element kind '" + k + "'");
      while (!lex_.atLineEnd()) {
        size_t ap = src_.pos();
        std::string key, value;
        lex_.readAttribute(key, value);
        if (!kAttributes.count(key)) src_.fail(ap, "unknown attribute '" + key + "'");
        // Merges key by key: a second default line for the same kind adds to the first and
        // overwrites only the keys it repeats.
        layout_.defaults[*kind][key] = value;
      }
      return lex_.expectLineEnd();
    }
    if (w == "col") {
      std::string name = lex_.identWord();
      auto kv = lex_.keyValues({"x", "w", "fx", "fw"});
      ColumnDef c;
      if (!kv.count("x") || !kv.count("w")) src_.fail(pos, "col needs x= and w=");
      c.x = lex_.intValue(kv["x"], pos);
      c.w = lex_.intValue(kv["w"], pos);
      // French values start from the English ones, and giving either marks the column as French.
      // For example, x=10 w=50 fx=12 results in fx 12, fw 50 and frGiven true.
      c.fx = c.x;
      c.fw = c.w;
      if (kv.count("fx")) c.fx = lex_.intValue(kv["fx"], pos), c.frGiven = true;
      if (kv.count("fw")) c.fw = lex_.intValue(kv["fw"], pos), c.frGiven = true;
      layout_.cols[name] = c;
      return lex_.expectLineEnd();
    }
    // rows [h=n] name=y ...
    while (!lex_.atLineEnd()) {
      size_t ap = src_.pos();
      std::string key, value;
      lex_.readAttribute(key, value);
      if (value == "1" && src_.text()[src_.pos() - 1] != '1') src_.fail(ap, "expected name=y");
      int v = lex_.intValue(value, ap);
      // The key h is taken for the row height, so no row can be called h.
      if (key == "h") layout_.rowHeight = v;
      else layout_.rows[key] = v;
    }
    lex_.expectLineEnd();
  }

  // The nested parser gets a copy of the layout, and its result is copied back at the end. A use
  // file therefore sees what was defined before it, and its own columns, rows and defaults hold
  // for the lines after the use line. Failures are raised on the nested source, so they refer to
  // the use file's own text.
  void parseUse(const std::string& name, const std::string& text) {
    // A use file is parsed on its own text with its own positions.
    std::string subPath = "pages/" + name + ".use";
    PageFileParser sub(subPath, expandTemplates(subPath, text), resolve_);
    sub.page_ = page_;
    sub.layout_ = layout_;
    sub.useDepth_ = useDepth_;
    while (true) {
      sub.src_.skipBlankLines();
      if (sub.src_.atEnd()) break;
      size_t pos = sub.src_.pos();
      std::string w = sub.lex_.word();
      if (w != "use" && w != "default" && w != "col" && w != "rows")
        sub.src_.fail(pos, "a use file holds only use, default, col and rows lines");
      sub.sharedDirective(w, pos);
    }
    layout_ = sub.layout_;
  }

  // --- geometry
  struct RawGeo {
    bool given = false;
    std::vector<int> en, fr;
    bool grid = false;
    std::string col, row;
    size_t pos = 0;
  };
  std::vector<int> numberList(const std::string& t, size_t pos) {
    std::vector<int> out;
    size_t b = 0;
    // The <= lets a trailing comma produce an empty last piece, which intValue rejects: "10,"
    // gives "10" and then "". Without the comma, "10,20" ends with b at 6, past the size of 5.
    while (b <= t.size()) {
      size_t c = t.find(',', b);
      if (c == std::string::npos) c = t.size();
      out.push_back(lex_.intValue(t.substr(b, c - b), pos));
      b = c + 1;
    }
    return out;
  }
  // Splits a word such as "@a:top/5,6" into column a, row top and the French numbers 5 and 6. A
  // ':' is looked for in the English half only, so the French half must be plain numbers. The word
  // ends at the first blank, so none may stand inside a geometry.
  RawGeo geometry(const std::string& w, size_t pos) {
    RawGeo g;
    g.given = true;
    g.pos = pos;
    std::string body = w.substr(1);
    std::string en = body, fr;
    size_t slash = body.find('/');
    if (slash != std::string::npos) {
      en = body.substr(0, slash);
      fr = body.substr(slash + 1);
    }
    size_t colon = en.find(':');
    if (colon != std::string::npos) {
      g.grid = true;
      g.col = en.substr(0, colon);
      g.row = en.substr(colon + 1);
    } else {
      if (en.empty()) src_.fail(pos, "empty geometry");
      g.en = numberList(en, pos);
    }
    if (slash != std::string::npos) {
      if (fr.empty()) src_.fail(pos, "empty French geometry");
      g.fr = numberList(fr, pos);
    }
    return g;
  }
  // Works out the final English and French rectangles. It runs after the attributes are in place,
  // since those can supply or override sizes, and it reads the layout as it stands at this line.
  void resolveGeometry(ElementDef& e, const RawGeo& g) {
    Geometry& out = e.geo;
    if (!g.given) {
      out.given = false;
      // Without a geometry the sizes can still come from attributes, and they serve both
      // languages.
      if (e.has("w")) out.w = out.fw = e.intAttr("w", 0);
      if (e.has("h")) out.h = out.fh = e.intAttr("h", 0);
      return;
    }
    out.given = true;
    std::vector<int> en = g.en;
    if (g.grid) {
      auto c = layout_.cols.find(g.col);
      if (c == layout_.cols.end()) src_.fail(g.pos, "unknown column '" + g.col + "'");
      auto r = layout_.rows.find(g.row);
      if (r == layout_.rows.end()) src_.fail(g.pos, "unknown row '" + g.row + "'");
      // With column x=10 w=50, row top=30 and row height 16, "@a:top" becomes 10, 30, 50, 16.
      en = {c->second.x, r->second, c->second.w, layout_.rowHeight};
      // The column's French values apply only if the element has no French numbers of its own.
      // Setting frGiven here also keeps the copy from English further down from replacing them.
      if (g.fr.empty() && c->second.frGiven) {
        out.frGiven = true;
        out.fx = c->second.fx;
        out.fy = r->second;
        out.fw = c->second.fw;
        out.fh = layout_.rowHeight;
      }
    }
    // A Dnp has a single number, its y. A grid reference always yields four, so it fails the size
    // check for this kind.
    size_t want = e.kind == ElementKind::Dnp ? 1 : 4;
    // Position alone is enough for a Label or NBox, or when w or h is set. The zeros are
    // placeholders that the attributes below may replace: "@10,20" with w=80 gives 10, 20, 80, 0.
    if (en.size() == 2 && want == 4 && (e.has("w") || e.has("h") || e.kind == ElementKind::Label ||
                                         e.kind == ElementKind::NBox)) {
      en.push_back(0);
      en.push_back(0);
    }
    if (en.size() != want)
      src_.fail(g.pos, "expected " + std::to_string(want) + " numbers in the geometry of " + elementKindName(e.kind));
    if (want == 1) {
      out.y = en[0];
      out.fy = out.y;
      if (!g.fr.empty()) {
        if (g.fr.size() != 1) src_.fail(g.pos, "expected one French number");
        out.fy = g.fr[0];
        out.frGiven = true;
      }
      return;
    }
    out.x = en[0];
    out.y = en[1];
    out.w = en[2];
    out.h = en[3];
    // Attributes win over the numbers in the geometry, and that includes ones inherited from a
    // default line. A French width taken from the column is left as it is.
    if (e.has("w")) out.w = e.intAttr("w", out.w);
    if (e.has("h")) out.h = e.intAttr("h", out.h);
    if (!out.frGiven) {
      out.fx = out.x;
      out.fy = out.y;
      out.fw = out.w;
      out.fh = out.h;
    }
    if (!g.fr.empty()) {
      out.frGiven = true;
      // Two French numbers only move the element; its size is the English one after w= and h= have
      // been applied.
      if (g.fr.size() == 2) {
        out.fx = g.fr[0];
        out.fy = g.fr[1];
        out.fw = out.w;
        out.fh = out.h;
      } else if (g.fr.size() == 4) {
        out.fx = g.fr[0];
        out.fy = g.fr[1];
        out.fw = g.fr[2];
        out.fh = g.fr[3];
      } else {
        src_.fail(g.pos, "expected two or four French numbers");
      }
    }
  }

  // Kinds listed here may go without a name. A new kind falls into the default branch and requires
  // one until it is added.
  static bool needsName(ElementKind k) {
    switch (k) {
      case ElementKind::Label: case ElementKind::NBox: case ElementKind::Box: case ElementKind::Rect:
      case ElementKind::Line: case ElementKind::Dnp: case ElementKind::Mesh:
        return false;
      default:
        return true;
    }
  }

  void elementLine(ElementKind kind, size_t pos) {
    ElementDef e;
    e.kind = kind;
    e.loc = src_.loc(pos);
    // Equals the element's index in page_->elements, since nothing else is added before addElement
    // appends it.
    e.creationIndex = static_cast<int>(page_->elements.size());
    auto d = layout_.defaults.find(kind);
    // Defaults go in first so that attributes on the line overwrite them. attrLocs is filled only
    // for attributes written on the line itself.
    if (d != layout_.defaults.end()) e.attrs = d->second;
    src_.skipSpaces();
    if (needsName(kind)) {
      e.name = lex_.identWord();
    } else if (isIdentStart(src_.peek())) {
      // An optional name looks just like an attribute. A known attribute word, or any word
      // directly followed by '=', is put back for the loop below; anything else becomes the name.
      size_t save = src_.pos();
      std::string w = lex_.identWord();
      if (kAttributes.count(w) || src_.peek() == '=') src_.setPos(save);
      else e.name = w;
    }
    // A diags line has nothing but a name. It becomes the list that the following diag lines join,
    // until the next diags line.
    if (kind == ElementKind::Diags) {
      if (diagsLists_.count(e.name)) src_.fail(pos, "diagnostics list '" + e.name + "' registered twice");
      diagsLists_.insert(e.name);
      currentList_ = e.name;
      lex_.expectLineEnd();
      addElement(std::move(e), pos);
      return;
    }
    RawGeo raw;
    while (!lex_.atLineEnd()) {
      size_t wp = src_.pos();
      char c = src_.peek();
      if (c == '@') {
        if (raw.given) src_.fail(wp, "geometry given twice");
        raw = geometry(lex_.word(), wp);
      } else if (c == '"') {
        if (e.texts.given) src_.fail(wp, "texts given twice");
        e.texts = lex_.textPair();
      } else if (c == '=' || c == '{') {
        if (e.script) src_.fail(wp, "script given twice");
        e.script = scriptAfter(e, "_Script:");
      } else if (isIdentStart(c)) {
        size_t save = src_.pos();
        std::string key = lex_.identChars();
        // `fr` and `combo` introduce scripts only when '=' or '{' follows directly. Otherwise the
        // position goes back, because readAttribute reads the key itself.
        if ((key == "fr" || key == "combo") && (src_.peek() == '=' || src_.peek() == '{')) {
          ScriptPtr sc = scriptAfter(e, key == "fr" ? "_FrScript:" : "_ComboScript:");
          if (key == "fr") e.frScript = sc;
          else e.comboScript = sc;
          continue;
        }
        src_.setPos(save);
        std::string value;
        lex_.readAttribute(key, value);
        if (!kAttributes.count(key)) src_.fail(wp, "unknown attribute '" + key + "'");
        e.attrs[key] = value;
        e.attrLocs[key] = src_.loc(wp);
      } else {
        src_.fail(wp, "unexpected '" + std::string(1, c) + "'");
      }
    }
    // Scripts are followed by nothing but the end of the line.
    lex_.expectLineEnd();
    // Has to wait until the loop is done, so that w= and h= count wherever they stand on the line.
    resolveGeometry(e, raw);
    if ((e.script || e.frScript || e.comboScript) && e.name.empty()) src_.fail(pos, "a script needs a named element");
    addElement(std::move(e), pos);
  }

  // The index is taken before the append, so it is the slot the element is about to fill. Unnamed
  // elements are stored but cannot be found through elementIndex, and any number of them may
  // exist.
  void addElement(ElementDef e, size_t pos) {
    if (!e.name.empty()) {
      if (page_->elementIndex.count(e.name)) src_.fail(pos, "element '" + e.name + "' defined twice");
      page_->elementIndex[e.name] = static_cast<int>(page_->elements.size());
    }
    page_->elements.push_back(std::move(e));
  }

  void diagLine(size_t pos) {
    if (currentList_.empty()) src_.fail(pos, "diag before any diags line");
    DiagDef d;
    d.loc = src_.loc(pos);
    d.file = src_.path();
    d.list = currentList_;
    d.id = lex_.identWord();
    // An id must be unique across all lists in the file, not just within the current one.
    for (auto& other : page_->diags)
      if (other.id == d.id) src_.fail(pos, "diagnostic '" + d.id + "' defined twice");
    int texts = 0;
    while (!lex_.atLineEnd()) {
      size_t wp = src_.pos();
      char c = src_.peek();
      if (c == '"') {
        Texts t = lex_.textPair();
        // Texts are told apart by order: the first pair is the title, the second the description.
        // Attributes may stand between them.
        if (texts == 0) d.titleEn = t.en, d.titleFr = t.fr;
        else if (texts == 1) d.descEn = t.en, d.descFr = t.fr;
        else src_.fail(wp, "a diagnostic has a title and a description only");
        ++texts;
      } else if (c == '=' || c == '{') {
        ElementDef holder;
        holder.name = d.id;
        d.script = scriptAfter(holder, "_DiagScript:");
        break;
      } else {
        std::string key, value;
        lex_.readAttribute(key, value);
        if (!kDiagAttributes.count(key)) src_.fail(wp, "unknown attribute '" + key + "'");
        d.attrs[key] = value;
      }
    }
    lex_.expectLineEnd();
    if (!d.script) src_.fail(pos, "a diagnostic needs a condition script");
    page_->diags.push_back(std::move(d));
  }

  // Attaches to the most recent diag line, so the order of lines decides which diagnostic owns the
  // target.
  void targetLine(size_t pos) {
    if (page_->diags.empty()) src_.fail(pos, "target before any diag line");
    TargetDef t;
    t.loc = src_.loc(pos);
    src_.skipSpaces();
    // `target` alone (or with texts only) is the empty target: no page, no element.
    if (src_.peek() != '"' && !lex_.atLineEnd()) {
      t.page = lex_.identWord();
      // The '.' must follow the page name without a blank; a page without an element is accepted.
      if (src_.peek() == '.') {
        src_.advance();
        t.element = lex_.identWord();
      }
    }
    src_.skipSpaces();
    if (src_.peek() == '"') {
      Texts tx = lex_.textPair();
      t.actionEn = tx.en;
      t.actionFr = tx.fr;
    }
    lex_.expectLineEnd();
    page_->diags.back().targets.push_back(std::move(t));
  }

  // --- design order: explicit ord=, else the number of a <Page>_<n> name, else the place of
  // the element created before.
  void assignDesignOrder() {
    long long last = 0;
    std::string prefix = page_->name + "_";
    for (auto& e : page_->elements) {
      long long major = last;
      if (e.has("ord")) {
        major = e.intAttr("ord", 0);
      } else if (e.name.size() > prefix.size() && e.name.compare(0, prefix.size(), prefix) == 0) {
        std::string rest = e.name.substr(prefix.size());
        // At most nine digits, so std::stoll cannot overflow. A longer number or a tail like "12a"
        // does not count, and the element takes the number before it.
        bool digits = !rest.empty() && rest.size() < 10;
        for (char c : rest) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits) major = std::stoll(rest);
      }
      e.designMajor = major;
      last = major;
    }
  }

  // Builds the selector the script is known by: element Total on page Main gives
  // "Main_Total_Script:". Diagnostics leave out the page name, so D1 gives "D1_DiagScript:".
  // Callers carry on reading from src_ and rely on it standing behind the script.
  ScriptPtr scriptAfter(const ElementDef& e, const char* suffix) {
    std::string selector = page_->name + "_" + e.name + suffix;
    if (std::string(suffix) == "_DiagScript:") selector = e.name + suffix;
    return parseScriptAt(src_, page_->name, e.name, selector);
  }

  SourceText src_;
  // Holds a reference to src_, so the parser and the lexer move one common read position.
  PageFileLexer lex_;
  UseResolver resolve_;
  PageDef* page_ = nullptr;
  Layout layout_;
  int useDepth_ = 0;
  std::set<std::string> diagsLists_;
  // Empty until the first diags line, which is how diagLine notices a diag without a list.
  std::string currentList_;
  bool diagFile_ = false;
};

}  // namespace

PageDefPtr parsePage(const std::string& path, std::string_view text, const UseResolver& resolveUse) {
  PageFileParser p(path, expandTemplates(path, text), resolveUse);
  return p.run();
}

PageDefPtr parseDiagnosticsFile(const std::string& path, std::string_view text, const std::string& page) {
  // No resolver is needed, as runDiagnostics refuses use lines before they could reach it.
  PageFileParser p(path, expandTemplates(path, text), nullptr);
  return p.runDiagnostics(page);
}

}  // namespace ld::formula
