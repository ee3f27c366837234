/*
 * Exercises the XML writer, the checked parser and the item tree, mostly by writing values out and
 * reading them back. One list of awkward strings feeds both the tree round trip and the writer
 * round trip, so a string added there is tried as item name, property, attribute and element text.
 * Other tests cover refused documents, misuse of the writer, broken UTF-8 and the release of very
 * deep trees.
 */
#include "xmldock/XMLWriter.h"
#include "xmldock/XmlParse.h"
#include "xmldock/XmldockDocumentManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ld {
namespace {

// Mixes markup characters, text that already looks escaped, line ends and outer blanks. "&amp;"
// must come back as those five characters, not as a single ampersand.
const std::string kAwkward[] = {
    "", "plain", "a & b", "<tag>", "say \"hi\" 'x'", "&amp;", "&qout;", "é à ç",
    "line1\nline2\r\nline3", "\ttab", "  lead and trail  ", "]]>", "#\"", "\", \"",
};

// Whether two trees have the same items, order, types, names and properties.
void expectSameTree(const XmldockItem& a, const XmldockItem& b) {
  EXPECT_EQ(a.type(), b.type());
  EXPECT_EQ(a.name(), b.name());
  EXPECT_EQ(a.properties(), b.properties());
  // Stops this call on a size mismatch, since the loop below indexes both lists by the first one's
  // size.
  ASSERT_EQ(a.childItems().size(), b.childItems().size()) << a.name();
  for (std::size_t i = 0; i < a.childItems().size(); ++i) expectSameTree(*a.childItems()[i], *b.childItems()[i]);
}

TEST(XmldockDocumentManager, RoundTripKeepsItemsAndTexts) {
  for (bool multi : {false, true}) {
    XmldockDocumentManager m(multi);
    auto root = m.ensureRootItem("Links", "root é");
    root->addProperty("version", "1");
    int n = 0;
    for (const std::string& s : kAwkward) {
      std::string name = s;
      // The empty string becomes "z0" as a name here; an item with an empty name is added after
      // the loop.
      if (name.empty()) name.append("z").append(std::to_string(n));
      auto child = root->addChildItem(n % 2 ? "Return" : "Step", name);
      child->addProperty("text", s);
      // The counter moves on here, after the name and the type have used it.
      child->addProperty("other", std::to_string(n++));
      child->addChildItem("Leaf", "leaf")->addProperty("v", s);
    }
    root->addChildItem("Empty", "");
    XmldockDocumentManager back(multi);
    std::string error;
    ASSERT_TRUE(back.loadXmlString(m.xml(), &error)) << error;
    ASSERT_TRUE(back.rootItem());
    expectSameTree(*m.rootItem(), *back.rootItem());
    // Writing the loaded tree again must give identical text, so the form is stable over repeated
    // saves.
    EXPECT_EQ(back.xml(), m.xml());
  }
}

TEST(XmldockDocumentManager, PropertiesReplaceOrAccumulateByMode) {
  XmldockDocumentManager single;
  auto a = single.ensureRootItem("T", "a");
  a->addProperty("p", "1");
  a->addProperty("q", "x");
  a->addProperty("p", "2");
  // The new value takes the old place: p stays ahead of q although it was set last.
  EXPECT_EQ(a->properties(), (std::vector<XmldockItem::Property>{{"p", "2"}, {"q", "x"}}));

  auto multi = XmldockDocumentManager::initForMultiProperties(true);
  auto b = multi->ensureRootItem("T", "b");
  b->addProperty("p", "1");
  b->addProperty("p", "2");
  EXPECT_EQ(b->valuesForProperty("p"), (std::vector<std::string>{"1", "2"}));
  // With several values, the single lookup gives the first.
  EXPECT_EQ(b->propertyValue("p", "d"), "1");
  b->addChildItem("C", "child")->addProperty("p", "3");
  b->childItems()[0]->addProperty("p", "4");  // children inherit the mode

  XmldockDocumentManager back(true);
  ASSERT_TRUE(back.loadXmlString(multi->xml()));
  // Loading appends each property, so repeated names survive in their written order.
  EXPECT_EQ(back.rootItem()->valuesForProperty("p"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(back.rootItem()->childItems()[0]->valuesForProperty("p"), (std::vector<std::string>{"3", "4"}));

  b->removeProperty("p");
  EXPECT_TRUE(b->properties().empty());
  EXPECT_EQ(b->propertyValue("p", "d"), "d");
}

TEST(XmldockDocumentManager, ItemLookupsAndRoot) {
  XmldockDocumentManager m;
  EXPECT_FALSE(m.rootItem());
  auto root = m.ensureRootItem("T", "r");
  EXPECT_EQ(m.ensureRootItem("T", "r"), root);
  auto first = root->addChildItem("A", "same");
  root->addChildItem("B", "same");
  root->addChildItem("C", "other");
  const auto byName = root->children();
  // Three children but two names: the second "same" does not replace the first.
  ASSERT_EQ(byName.size(), 2u);
  EXPECT_EQ(byName.at("same"), first);
  // The local root pointer keeps the old item alive, so the new one cannot have the same address.
  EXPECT_NE(m.ensureRootItem("T", "new"), root);
  EXPECT_TRUE(m.rootItem()->childItems().empty());

  XmldockDocumentManager empty, back;
  ASSERT_TRUE(back.loadXmlString(empty.xml()));
  // An empty document is a success that yields no root, not an error.
  EXPECT_FALSE(back.rootItem());
}

TEST(XmldockDocumentManager, BadTextIsAnErrorAndKeepsTheTree) {
  const char* bad[] = {
      "",
      "not xml",
      "<Xmldock><Item type=\"T\" name=\"a\">",  // truncated
      "<Xmldock><Item type=\"T\"/></Xmldock>",   // no name
      "<Xmldock><Item type=\"T\" name=\"a\"/><Item type=\"T\" name=\"b\"/></Xmldock>",
      "<Xmldock><Item type=\"T\" name=\"a\"><Bogus/></Item></Xmldock>",
      "<Other/>",
      "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><Xmldock><Item type=\"&e;\" name=\"a\"/></Xmldock>",
      "<?xml version=\"1.0\"?><!DOCTYPE Xmldock><Xmldock/>",
      "<Xmldock><Item type=\"T\" name=\"\xff\"/></Xmldock>",
  };
  for (const char* text : bad) {
    XmldockDocumentManager m;
    // Each text meets a fresh manager with a known tree, so a load that fails halfway but still
    // touched the tree would show up.
    m.ensureRootItem("Keep", "me");
    std::string error;
    EXPECT_FALSE(m.loadXmlString(text, &error)) << text;
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(m.rootItem());
    EXPECT_EQ(m.rootItem()->name(), "me");
  }
}

TEST(XmldockDocumentManager, DeepNestingRefusedDeepTreesFreeSafely) {
  std::string text = "<Xmldock>";
  for (int i = 0; i < 100000; ++i) text += "<Item type=\"t\" name=\"n\">";
  XmldockDocumentManager m;
  EXPECT_FALSE(m.loadXmlString(text));

  XmldockDocumentManager built;
  auto item = built.ensureRootItem("t", "0");
  // Deep enough that releasing one item inside another's destructor, level by level, could exhaust
  // the stack.
  for (int i = 0; i < 200000; ++i) item = item->addChildItem("t", "n");
  // Lets go of the innermost item, so the manager is the only owner and the whole chain is
  // released next.
  item.reset();
  built.ensureRootItem("t", "other");  // releases the deep tree
}

TEST(XMLWriter, EscapesAndIndents) {
  XMLWriter w;
  w.writeStartDocument();
  w.writeIndentation();
  w.writeStartElement("A");
  w.writeAttribute("v", "a&b<c>\"d\"\n");
  w.writeStartElement("B");
  w.writeEndElement();
  w.writeStartElement("T");
  // The line break stays raw in text but becomes a reference in the attribute above. Because T
  // holds text, its end tag gets no indentation, which would alter that text.
  w.writeCharacters("x < y & z\n");
  w.writeEndElement();
  w.writeEndDocument();
  EXPECT_EQ(w.toData(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<A v=\"a&amp;b&lt;c&gt;&quot;d&quot;&#10;\">\n"
            "  <B/>\n"
            "  <T>x &lt; y &amp; z\n</T>\n"
            "</A>");
}

TEST(XMLWriter, MisuseThrows) {
  XMLWriter w;
  EXPECT_THROW(w.writeAttribute("a", "b"), std::logic_error);
  EXPECT_THROW(w.writeEndElement(), std::logic_error);
  EXPECT_THROW(w.writeCharacters("x"), std::logic_error);
  // Refused names change nothing, which is why the same writer can open a valid element
  // afterwards.
  EXPECT_THROW(w.writeStartElement("1bad"), std::invalid_argument);
  EXPECT_THROW(w.writeStartElement(""), std::invalid_argument);
  w.writeStartElement("ok");
  w.writeCharacters("t");
  EXPECT_THROW(w.writeAttribute("late", "x"), std::logic_error);
  // The check for an open start tag comes before the name check, so the bad name is not examined
  // here.
  EXPECT_THROW(w.writeAttribute("a b", "x"), std::logic_error);
}

TEST(XMLWriter, EveryValueParsesBackExactly) {
  std::string controls;
  // Starts at 1 because the writer drops NUL, which could not come back.
  for (int c = 1; c < 0x20; ++c) controls += static_cast<char>(c);
  std::vector<std::string> values(std::begin(kAwkward), std::end(kAwkward));
  values.push_back(controls);
  for (const std::string& v : values) {
    XMLWriter w;
    w.writeStartDocument();
    w.writeIndentation();
    w.writeStartElement("R");
    w.writeAttribute("a", v);
    w.writeStartElement("T");
    w.writeCharacters(v);
    // Closes both T and R, which are still open.
    w.writeEndDocument();
    pugi::xml_document doc;
    std::string error;
    ASSERT_TRUE(parseXmlText(doc, w.toData(), &error)) << error;
    EXPECT_EQ(std::string(doc.child("R").attribute("a").value()), v);
    // Text keeps everything but a lone carriage return's line-end folding.
    EXPECT_EQ(xmlNodeText(doc.child("R").child("T")), v);
  }
}

TEST(XMLWriter, InvalidUtf8ReplacedTextStillParses) {
  // Broken sequences give one replacement per byte: after ED is refused, A0 and 80 are tried alone
  // and neither can start a character. The explicit length 3 keeps the NUL inside the last input,
  // which a plain literal would cut off.
  const std::pair<std::string, std::string> cases[] = {
      {"a\xff" "b", "a\xEF\xBF\xBD" "b"},
      {"\xC3", "\xEF\xBF\xBD"},                  // cut sequence
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xC3\xA9", "\xC3\xA9"},
      {std::string("a\0b", 3), "ab"},
  };
  for (const auto& [in, out] : cases) {
    std::string s;
    appendXmlEscaped(s, in, true);
    EXPECT_EQ(s, out);
    // Whatever the input, the escaped result must itself be valid UTF-8, as parseXmlText demands.
    EXPECT_TRUE(isValidUtf8(s));
  }
}

}  // namespace
}  // namespace ld
