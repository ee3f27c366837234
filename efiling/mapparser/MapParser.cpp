/*
 * Reads the text of a map file into a MapDef: a tree of groups and cells with their properties,
 * and the parsed scripts keyed by selector. MapParser takes one directive at a time and keeps a
 * stack of the open groups, while readEntries reads the rest of the line and queues any scripts
 * until the node's properties are complete. An included file gets a parser of its own that writes
 * into the same MapDef. Errors are thrown as FormError with file, line and column, so a caller
 * gets a whole map or none. mapScriptReaders later walks the finished tree and pairs scripts with
 * node references.
 */
#include "efiling/mapparser/MapParser.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>

#include "engine/formula/Parser.h"

namespace ld {

// The size test must come first: for a shorter key the subtraction would wrap and compare would
// throw. The key "Script" itself passes.
bool isScriptKey(const std::string& key) {
  static const std::string suffix = "Script";
  return key.size() >= suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Spells out each 2 in the parent's name but leaves those in the node's name. Parent "T2", node
// "G200" and key "PreScript" give "TTwoG200_PreScript:".
std::string mapScriptSelector(const std::string& parentName, const std::string& nodeName, const std::string& key) {
  std::string p;
  for (char c : parentName) {
    if (c == '2') p += "Two";
    else p += c;
  }
  return p + nodeName + "_" + key + ":";
}

namespace {

using formula::FormError;

// The cast matters because isalnum is undefined for negative char values, which bytes above 127
// can be.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The folder part of a path with its slash ("cif/" of "cif/T2CIF.map"); empty for none.
std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Empty pieces are kept so that the caller can refuse them: "A,,B" gives "A", "" and "B", and an
// empty text gives one empty name. At the last piece min turns npos into the text's size, and b
// then passes the end and stops the loop.
std::vector<std::string> splitNames(const std::string& text) {
  std::vector<std::string> out;
  size_t b = 0;
  while (b <= text.size()) {
    size_t c = std::min(text.find(',', b), text.size());
    out.push_back(text.substr(b, c - b));
    b = c + 1;
  }
  return out;
}

// One parser reads one file once. It holds a view of the text, so the caller must keep that text
// alive until parse returns.
class MapParser {
public:
  // The main file of a map.
  MapParser(const std::string& path, std::string_view text, const MapFileReader& reader)
      : path_(path), text_(text), reader_(reader) {
    def_ = std::make_shared<MapDef>();
    def_->path = path;
  }
  // A file the main file includes: its top groups and scripts go into the same map.
  MapParser(const std::string& path, std::string_view text, std::shared_ptr<MapDef> def)
      : path_(path), text_(text), def_(std::move(def)), included_(true) {}

  MapDefPtr parse() {
    parseNodes();
    // Left to the main file's parser, which runs it after the included files have added their
    // groups, so clashes between files are found too.
    if (!included_) checkTopGroupNames();
    return def_;
  }

private:
  void parseNodes() {
    // Pointers to the open groups. They stay valid because a list grows only while none of its own
    // elements is open: siblings are added after "end", and includes are taken only with the stack
    // empty.
    std::vector<MapNodeDef*> stack;
    bool headerSeen = false;
    while (!atEnd()) {
      skipBlanks();
      if (atEnd()) break;
      if (peek() == '#' || peek() == '\n') {
        skipLine();
        continue;
      }
      int line = line_, col = col_;
      std::string word = readName();
      if (word.empty()) fail(line, col, "expected a directive");
      // Inside a group these two words fail this test and end as unknown directives.
      if ((word == "include" || word == "pending") && stack.empty()) {
        if (included_) fail(line, col, "an included file holds groups only");
        if (word == "include") includeFile(line, col);
        else readPending(line, col);
      } else if (word == "map") {
        if (included_) fail(line, col, "an included file holds groups only");
        // A group or pending entry read earlier would have been handled without the prefix.
        // Defaults may stand before "map".
        if (headerSeen || !def_->topGroups.empty() || !def_->pending.empty())
          fail(line, col, "\"map\" must come first, once");
        headerSeen = true;
        for (auto& [k, v] : readEntries(nullptr, "", "", true)) {
          if (k.first != "prefix") fail(k.second.first, k.second.second, "unknown map attribute " + k.first);
          def_->prefix = v;
        }
      } else if (word == "default") {
        skipBlanks();
        int l2 = line_, c2 = col_;
        std::string kind = readName();
        if (kind != "cell" && kind != "group") fail(l2, c2, "expected \"default cell\" or \"default group\"");
        // Defaults add up over several lines, a later value replacing an earlier one for the same
        // key. They reach only nodes read after them, as each node copies them when it is read.
        for (auto& [k, v] : readEntries(nullptr, "", "", true)) (kind == "cell" ? cellDefaults_ : groupDefaults_)[k.first] = v;
      } else if (word == "group" || word == "cell") {
        skipBlanks();
        int l2 = line_, c2 = col_;
        std::string name = readName();
        if (name.empty()) fail(l2, c2, "expected a node name");
        if (word == "cell" && stack.empty()) fail(line, col, "a cell must be inside a group");
        MapNodeDef node;
        node.group = word == "group";
        node.name = name;
        node.line = line;
        node.file = path_;
        // Starts from the defaults; the node's own entries overwrite them below.
        node.props = node.group ? groupDefaults_ : cellDefaults_;
        // A top group has no parent, so the map's prefix takes that place in its selectors.
        const std::string parentName = stack.empty() ? def_->prefix : stack.back()->name;
        auto entries = readEntries(&node, parentName, stack.empty() ? std::string() : stack.back()->name, false);
        for (auto& [k, v] : entries) node.props[k.first] = v;
        // Scripts are parsed after all entries are known: a cell's "Page" decides the page
        // its reads without a page name belong to.
        for (auto& pending : pendingScripts_) {
          // A group's script belongs to the page of the group's own name, a cell's to that of its
          // enclosing group. "Page" is looked up in the merged properties, so a default cell value
          // counts as well.
          std::string page = node.group ? node.name : stack.back()->name;
          if (!node.group) {
            auto it = node.props.find("Page");
            if (it != node.props.end()) page = it->second;
          }
          auto script = formula::parseScriptText(path_, pending.text, page, node.name, pending.selector);
          // The scripts are shared with included files, so a selector must be unique over the
          // whole map. Two different parents can clash, since "A2" and "ATwo" spell the same.
          if (def_->scripts.count(pending.selector))
            fail(pending.line, pending.col, "two scripts are performed as " + pending.selector);
          def_->scripts[pending.selector] = script;
          def_->scriptFiles[pending.selector] = path_;
        }
        pendingScripts_.clear();
        auto& siblings = stack.empty() ? def_->topGroups : stack.back()->children;
        siblings.push_back(std::move(node));
        // Points at the stored element, as node itself has been moved from. Cells are not pushed,
        // so they take no children and no "end".
        if (word == "group") stack.push_back(&siblings.back());
      } else if (word == "end") {
        if (stack.empty()) fail(line, col, "\"end\" without a group");
        stack.pop_back();
        // Needed here because no readEntries call follows to consume the rest of the line.
        expectLineEnd();
      } else {
        fail(line, col, "unknown directive " + word);
      }
    }
    // Reported at the line that opened the innermost unclosed group, since the end of the file
    // would not show which one it is.
    if (!stack.empty()) fail(stack.back()->line, 1, "group " + stack.back()->name + " has no \"end\"");
  }

  // include FILE: the top groups of FILE (a path from this file's folder) stand here.
  void includeFile(int line, int col) {
    skipBlanks();
    int l2 = line_, c2 = col_;
    std::string file;
    // Reads up to a blank or #, not with readName, because a path holds dots and slashes.
    while (!atEnd() && peek() != ' ' && peek() != '\t' && peek() != '\n' && peek() != '\r' && peek() != '#') {
      file += peek();
      advance();
    }
    if (file.empty()) fail(l2, c2, "expected the file to include");
    expectLineEnd();
    const std::string path = folderOf(path_) + file;
    // Without a reader every include fails with the message below. The path is relative to this
    // file's folder: "x.map" in "cif/T2CIF.map" asks for "cif/x.map".
    std::optional<std::string_view> text = reader_ ? reader_(path) : std::nullopt;
    if (!text) fail(line, col, "no map file " + path + " to include");
    for (const auto& done : includedPaths_)
      if (done == path) fail(line, col, path + " is included twice");
    includedPaths_.push_back(path);
    MapParser(path, *text, def_).parse();
  }

  // pending NAME forms=A,B: a top group of the map's order that is not built yet, with the
  // forms it files.
  void readPending(int line, int col) {
    skipBlanks();
    int l2 = line_, c2 = col_;
    std::string name = readName();
    if (name.empty()) fail(l2, c2, "expected the name of the pending top group");
    MapPendingGroup g;
    g.name = name;
    g.line = line;
    for (auto& [k, v] : readEntries(nullptr, "", "", true)) {
      if (k.first != "forms") fail(k.second.first, k.second.second, "unknown pending attribute " + k.first);
      for (auto& f : splitNames(v)) {
        // The empty test is needed because all_of is true for an empty name.
        if (f.empty() || !std::all_of(f.begin(), f.end(), isNameChar))
          fail(k.second.first, k.second.second, "bad form name '" + f + "' in forms=");
        g.forms.push_back(f);
      }
    }
    // Reached when forms= is left out; an empty forms= already fails above, as it splits into one
    // empty name.
    if (g.forms.empty()) fail(line, col, "pending " + name + " names no forms=");
    def_->pending.push_back(std::move(g));
  }

  // A top group is built or pending, once.
  void checkTopGroupNames() {
    // Shared by both loops, so a pending group is also checked against the built ones.
    std::map<std::string, int> seen;
    for (const auto& g : def_->topGroups)
      if (!seen.emplace(g.name, g.line).second)
        throw FormError(g.file, g.line, 1, "top group " + g.name + " is added twice");
    for (const auto& g : def_->pending)
      if (!seen.emplace(g.name, g.line).second) fail(g.line, 1, "top group " + g.name + " is built and pending");
  }

  // A script waiting for its node's entries to be complete. The line and column are those of its
  // key, used when the selector turns out to be taken.
  struct Pending {
    std::string selector, text;
    int line, col;
  };
  using Loc = std::pair<int, int>;
  using Entries = std::vector<std::pair<std::pair<std::string, Loc>, std::string>>;

  [[noreturn]] void fail(int line, int col, const std::string& msg) { throw FormError(path_, line, col, msg); }
  bool atEnd() const { return pos_ >= text_.size(); }
  // Neither peek nor advance checks for the end, so callers must test atEnd first.
  char peek() const { return text_[pos_]; }
  // The only place that moves the position, which keeps line and column in step with it.
  void advance() {
    if (text_[pos_] == '\n') {
      ++line_;
      col_ = 1;
    } else {
      ++col_;
    }
    ++pos_;
  }
  void skipBlanks() {
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\r')) advance();
  }
  void skipLine() {
    while (!atEnd() && peek() != '\n') advance();
    // The last line may lack a newline.
    if (!atEnd()) advance();
  }
  void expectLineEnd() {
    skipBlanks();
    if (atEnd()) return;
    if (peek() == '#') {
      skipLine();
      return;
    }
    if (peek() != '\n') fail(line_, col_, "unexpected text at the end of the line");
    advance();
  }
  // Returns an empty string and moves nothing when no name starts here; callers turn that into
  // their own error.
  std::string readName() {
    std::string s;
    while (!atEnd() && isNameChar(peek())) {
      s += peek();
      advance();
    }
    return s;
  }
  // Called with the position on the opening quote. A text cannot span lines, so a newline in it
  // has to be written as \n.
  std::string readQuoted() {
    int line = line_, col = col_;
    advance();  // opening quote
    std::string s;
    for (;;) {
      if (atEnd() || peek() == '\n') fail(line, col, "text without a closing quote");
      char c = peek();
      advance();
      if (c == '"') return s;
      if (c == '\\') {
        if (atEnd()) fail(line, col, "text without a closing quote");
        char e = peek();
        advance();
        switch (e) {
          case 'n': s += '\n'; break;
          case 't': s += '\t'; break;
          case 'r': s += '\r'; break;
          case '"': s += '"'; break;
          case '\\': s += '\\'; break;
          // The escaped character has already been passed, hence the column one back.
          default: fail(line_, col_ - 1, std::string("unknown escape \\") + e);
        }
      } else {
        s += c;
      }
    }
  }
  // A balanced { ... } block, which may span lines; quoted texts and comments inside it
  // do not count braces.
  std::string readBlock() {
    int line = line_, col = col_;
    std::string s;
    // The first character is the opening brace, which takes this to 1; the block ends when it
    // returns to 0. In "{a{b}c}" that is the last brace.
    int depth = 0;
    bool inText = false;
    while (!atEnd()) {
      char c = peek();
      s += c;
      advance();
      if (inText) {
        // Takes the character after a backslash along, so that \" does not end the text. The
        // escape stays as written for the script parser.
        if (c == '\\' && !atEnd()) {
          s += peek();
          advance();
        } else if (c == '"') {
          inText = false;
        }
        continue;
      }
      if (c == '"') inText = true;
      else if (c == '#') {
        // Drops the # just added and the comment after it. The newline is left for the next round,
        // so later lines keep their numbers.
        s.pop_back();
        while (!atEnd() && peek() != '\n') advance();
      } else if (c == '{') ++depth;
      else if (c == '}' && --depth == 0) return s;
    }
    fail(line, col, "script block without a closing brace");
  }

  // key=value, key="text" and Key{ script } entries up to the end of the line.
  Entries readEntries(MapNodeDef* node, const std::string& parentName, const std::string&, bool literalsOnly) {
    // Also consumes the newline, so the caller goes on at the next line. Entries keep their order
    // and the position of their key for later errors.
    Entries out;
    for (;;) {
      skipBlanks();
      if (atEnd()) break;
      if (peek() == '\n') {
        advance();
        break;
      }
      if (peek() == '#') {
        skipLine();
        break;
      }
      int line = line_, col = col_;
      std::string key = readName();
      if (key.empty()) fail(line, col, "expected key=value");
      for (auto& e : out)
        if (e.first.first == key) fail(line, col, "key " + key + " given twice");
      if (!atEnd() && peek() == '{') {
        if (literalsOnly || !node) fail(line, col, "a script is not allowed here");
        if (!isScriptKey(key)) fail(line, col, "only a key ending in \"Script\" takes a script");
        std::string selector = mapScriptSelector(parentName, node->name, key);
        // Blanks before the block keep the script's positions those of the file.
        std::string at = std::string(static_cast<size_t>(line_ - 1), '\n') + std::string(static_cast<size_t>(col_ - 1), ' ');
        pendingScripts_.push_back({selector, at + readBlock(), line, col});
        // The property's value is the selector, not the script text; mapScriptReaders finds the
        // script through it.
        out.push_back({{key, {line, col}}, selector});
        continue;
      }
      if (atEnd() || peek() != '=') fail(line_, col_, "expected = after " + key);
      advance();
      std::string value;
      if (!atEnd() && peek() == '"') {
        value = readQuoted();
      } else {
        // An unquoted value runs to the next blank, so a # inside belongs to it. Nothing after the
        // = gives an empty value, which is allowed.
        while (!atEnd() && peek() != ' ' && peek() != '\t' && peek() != '\n' && peek() != '\r') {
          value += peek();
          advance();
        }
      }
      out.push_back({{key, {line, col}}, value});
    }
    return out;
  }

  std::string path_;
  std::string_view text_;
  MapFileReader reader_;
  size_t pos_ = 0;
  int line_ = 1, col_ = 1;
  std::shared_ptr<MapDef> def_;
  bool included_ = false;
  std::vector<std::string> includedPaths_;
  PropertyDict cellDefaults_, groupDefaults_;
  std::vector<Pending> pendingScripts_;
};

}  // namespace

MapDefPtr parseMapFile(const std::string& path, std::string_view text, const MapFileReader& reader) {
  return MapParser(path, text, reader).parse();
}

// Yields one entry for each PreScript or ProcessScript of the tree, a node before its children. A
// PreScript on node G1000 is listed under the given page as "G1000_Pre". Other script keys are
// passed over.
formula::ExternalReaders mapScriptReaders(const MapDef& def, const std::string& page) {
  formula::ExternalReaders out;
  // A std::function because the lambda has to call itself by name.
  std::function<void(const MapNodeDef&)> walk = [&](const MapNodeDef& node) {
    for (const auto& [key, suffix] : {std::pair<const char*, const char*>{"PreScript", "_Pre"}, {"ProcessScript", "_Process"}}) {
      auto prop = node.props.find(key);
      if (prop == node.props.end()) continue;
      auto script = def.scripts.find(prop->second);
      // These keys can also hold plain text given as key=value, which normally matches no selector
      // and is then left out.
      if (script != def.scripts.end()) out.emplace_back(Reference{page, node.name + suffix}, script->second);
    }
    for (const auto& c : node.children) walk(c);
  };
  for (const auto& g : def.topGroups) walk(g);
  return out;
}

}  // namespace ld
