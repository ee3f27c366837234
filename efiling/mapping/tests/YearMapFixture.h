#pragma once
// The year's filing map as compiled in, loaded for each test, with lookups of its nodes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "efiling/mapping/MapCounts.h"
#include "efiling/mapping/MapFile.h"
#include "engine/runtime/ClassRegistry.h"

namespace ld::maptests {

class YearMapFixture : public ::testing::Test {
protected:
  void SetUp() override {
    registerYearMaps();
    map = std::dynamic_pointer_cast<MapClass>(ClassRegistry::shared().find("T2CIFT22013"));
    ASSERT_TRUE(map);
    doc = std::make_unique<XDocument>(map);
    map->perform("loadMappingInfo:", OpArgs{std::any(doc.get())});
  }

  // The node at a path of names from a top group down; null when a name is missing.
  const XElement* findNames(const std::vector<std::string>& names) const {
    const XElement* node = nullptr;
    for (const auto& top : doc->docList())
      if (top->name() == names.at(0)) node = top.get();
    for (size_t i = 1; node && i < names.size(); ++i) {
      const XElement* next = nullptr;
      for (const auto& c : node->xmlElements())
        if (c->name() == names[i]) next = c.get();
      node = next;
    }
    return node;
  }

  // The same with the names joined by '/' ("G125/OperatingExpenses/No_Farming").
  const XElement* find(const std::string& path) const {
    std::vector<std::string> names;
    for (size_t start = 0;;) {
      const size_t slash = path.find('/', start);
      names.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return findNames(names);
  }

  // Key -> operation for the scripted properties, key -> text for the others.
  static PropertyDict properties(const XElement& node) {
    PropertyDict out;
    for (const auto& [key, prop] : node.xProps().AllProperties()) {
      auto* scripted = dynamic_cast<XProperty*>(prop.get());
      out[key] = scripted && prop->valueType() == PropertyValueType::Scripted ? scripted->selector()
                                                                               : prop->strVal().value_or("?");
    }
    return out;
  }

  PropertyDict properties(const std::string& path) const {
    const XElement* node = find(path);
    EXPECT_TRUE(node) << path;
    return node ? properties(*node) : PropertyDict{};
  }

  std::shared_ptr<MapClass> map;
  std::unique_ptr<XDocument> doc;
};

}  // namespace ld::maptests
