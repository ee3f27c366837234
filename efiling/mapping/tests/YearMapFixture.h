#pragma once
// A filing map of the year as compiled in, loaded for each test, with lookups of its nodes and
// checks of its top groups' counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "efiling/mapping/MapCounts.h"
#include "efiling/mapping/MapFile.h"
#include "engine/runtime/ClassRegistry.h"

namespace ld::maptests {

// The operation a scripted property names, the text of a literal one.
inline std::string propertyText(const IXPropertyPtr& prop) {
  if (auto* scripted = dynamic_cast<XProperty*>(prop.get()); scripted && prop->valueType() == PropertyValueType::Scripted)
    return scripted->selector();
  return prop->strVal().value_or("?");
}

// Key -> operation for the scripted properties, key -> text for the others.
inline PropertyDict properties(const XElement& node) {
  PropertyDict out;
  for (const auto& [key, prop] : node.xProps().AllProperties()) out[key] = propertyText(prop);
  return out;
}

// The first child of that name; null when there is none.
inline const XElement* child(const XElement& node, const std::string& name) {
  for (const auto& c : node.xmlElements())
    if (c->name() == name) return c.get();
  return nullptr;
}

// The node at a path of names from a top group down, each step the first child of its name;
// null when a name is missing.
inline const XElement* findNode(const XDocument& doc, const std::vector<std::string>& names) {
  const XElement* node = nullptr;
  for (const auto& top : doc.docList())
    if (top->name() == names.at(0)) {
      node = top.get();
      break;
    }
  for (size_t i = 1; node && i < names.size(); ++i) node = child(*node, names[i]);
  return node;
}

// The same with the names joined by '/' ("G125/OperatingExpenses/No_Farming").
inline const XElement* findNode(const XDocument& doc, const std::string& path) {
  std::vector<std::string> names;
  for (size_t start = 0;;) {
    const size_t slash = path.find('/', start);
    names.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return findNode(doc, names);
}

// Every script property at or below a node names an operation of the map.
inline void expectScriptsResolve(const MapClass& map, const XElement& node) {
  for (const auto& [key, prop] : node.xProps().AllProperties())
    if (isScriptKey(key)) {
      EXPECT_EQ(prop->valueType(), PropertyValueType::Scripted) << node.name() << " " << key;
      EXPECT_TRUE(map.respondsTo(propertyText(prop))) << node.name() << " " << propertyText(prop);
    }
  for (const auto& c : node.xmlElements()) expectScriptsResolve(map, *c);
}

// The top groups from the one named first in `expected` on are `expected`, in that order and
// with those counts; answers the sum of their scripts.
inline int expectTopGroups(const XDocument& doc, const std::vector<MapGroupCounts>& expected) {
  const auto counts = countTopGroups(doc);
  auto first = std::find_if(counts.begin(), counts.end(),
                            [&](const MapGroupCounts& c) { return c.name == expected.at(0).name; });
  EXPECT_NE(first, counts.end()) << expected[0].name << " is not built";
  int scripts = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (first + i >= counts.end()) {
      ADD_FAILURE() << expected[i].name << " is missing after " << expected[0].name;
      break;
    }
    EXPECT_EQ(first[i], expected[i]);
    scripts += first[i].scripts;
  }
  return scripts;
}

class YearMapFixture : public ::testing::Test {
protected:
  void SetUp() override { load("T2CIFT22013"); }

  // Builds the map class of that name into `doc`.
  void load(const std::string& mapClass) {
    registerYearMaps();
    map = std::dynamic_pointer_cast<MapClass>(ClassRegistry::shared().find(mapClass));
    ASSERT_TRUE(map) << mapClass;
    doc = std::make_unique<XDocument>(map);
    map->perform("loadMappingInfo:", OpArgs{std::any(doc.get())});
  }

  const XElement* findNames(const std::vector<std::string>& names) const { return findNode(*doc, names); }
  const XElement* find(const std::string& path) const { return findNode(*doc, path); }

  static PropertyDict properties(const XElement& node) { return maptests::properties(node); }
  PropertyDict properties(const std::string& path) const {
    const XElement* node = find(path);
    EXPECT_TRUE(node) << path;
    return node ? properties(*node) : PropertyDict{};
  }

  int expectTopGroups(const std::vector<MapGroupCounts>& expected) const {
    return maptests::expectTopGroups(*doc, expected);
  }
  // Every script of the named top groups names an operation of the map.
  void expectScriptsResolve(const std::vector<std::string>& topGroups) const {
    for (const auto& name : topGroups) {
      const XElement* top = findNames({name});
      EXPECT_TRUE(top) << name;
      if (top) maptests::expectScriptsResolve(*map, *top);
    }
  }

  // A node, a script key and the operation it names.
  struct NamedScript {
    std::string path;
    std::string key;
    std::string selector;
  };
  // Each node carries its operation under its key, and the map answers that operation.
  void expectNamedScripts(const std::vector<NamedScript>& cases) const {
    for (const NamedScript& c : cases) {
      const PropertyDict props = properties(c.path);
      ASSERT_EQ(props.count(c.key), 1u) << c.path;
      EXPECT_EQ(props.at(c.key), c.selector) << c.path;
      EXPECT_TRUE(map->respondsTo(c.selector)) << c.selector;
    }
  }

  std::shared_ptr<MapClass> map;
  std::unique_ptr<XDocument> doc;
};

}  // namespace ld::maptests
