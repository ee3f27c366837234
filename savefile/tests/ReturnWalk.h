/*
 * Plain structs describe what a return holds; saveReturn replays them as start, set and end calls
 * on a Saveable, and expectReturn makes the matching calls on a Loadable with gtest expectations
 * in between. Both sides nest alike: form, instance, page, cell, with the return's own forms first
 * and the sections' forms between startStepsData and endStepsData. Name and instance lists are
 * compared sorted, so the order in which a Loadable lists them is free. The caller moves the
 * Loadable to the right return before calling expectReturn.
 */
#pragma once
// A return described as data, walked into a saving cursor the way a return
// document does it, and checked against a loading cursor.
#include "savefile/Loadable.h"
#include "savefile/Saveable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ld::test {

struct Cell {
  std::string name, value, code;
  // No value means that no previous value was set; an empty string is a value of its own and must
  // come back as one.
  std::optional<std::string> previous;
};
struct Page {
  std::string name;
  std::vector<Cell> cells;
};
struct Instance {
  int32_t number;
  std::vector<Page> pages;
};
struct Form {
  std::string name;
  bool visible = true;
  // Keys are instance numbers as text, so "2" stands for the Instance whose number is 2.
  std::optional<AddedThroughStepsMap> added;
  std::vector<Instance> instances;
};
struct Section {
  std::string name, xml;
  std::vector<Form> forms;
};
struct Return {
  StringMap env;
  std::vector<Form> forms;
  std::vector<Section> sections;
};

// With inSteps set, the form goes out as not visible and without its map, whatever the struct
// says; expectForm leaves the map unchecked for the same reason.
inline void saveForm(Saveable& s, const Form& f, bool inSteps) {
  s.startFormDataInTab(
      f.name, inSteps ? false : f.visible,
      (!inSteps && f.added) ? std::make_shared<AddedThroughStepsMap>(*f.added) : nullptr);
  for (const Instance& i : f.instances) {
    s.startFormInstanceData(i.number);
    for (const Page& p : i.pages) {
      s.startPageData(p.name);
      for (const Cell& c : p.cells) {
        s.setElementData(c.name, ElementData(c.value, c.code));
        if (c.previous) s.setElementDataPrevious(c.name, *c.previous);
      }
      s.endPageData();
    }
    s.endFormInstanceData();
  }
  s.endFormData();
}

inline void saveReturn(Saveable& s, const Return& r) {
  s.startNewReturn();
  for (const auto& [k, v] : r.env) s.addEnvironmentValue(k, v);
  for (const Form& f : r.forms) saveForm(s, f, false);
  s.startStepsData();
  for (const Section& sec : r.sections) {
    s.addSectionData(sec.name, sec.xml);
    for (const Form& f : sec.forms) saveForm(s, f, true);
  }
  s.endStepsData();
}

// Takes its argument by value, so the caller's vector keeps its order.
inline std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

inline void expectForm(Loadable& l, const Form& f, bool inSteps) {
  SCOPED_TRACE("form " + f.name);
  l.startFormData(f.name);
  std::vector<std::string> keys;
  for (const Instance& i : f.instances) keys.push_back(std::to_string(i.number));
  const auto got = l.instancesForForm();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(sorted(*got), sorted(keys));
  if (!inSteps) {
    auto map = l.addedThroughStepsForForm(f.name);
    ASSERT_TRUE(map);
    // Just the true entries whose key is a saved instance are expected back. For instances 0, 2
    // and 5 with the map 0 false, 2 true, 9 true, that leaves the single key 2: 0 is false and 9
    // has no instance.
    std::set<std::string> wantTrue, gotTrue;
    if (f.added)
      for (const auto& [k, v] : *f.added)
        if (v && std::count(keys.begin(), keys.end(), k)) wantTrue.insert(k);
    for (const auto& [k, v] : *map)
      if (v) gotTrue.insert(k);
    EXPECT_EQ(gotTrue, wantTrue);
  }
  for (const Instance& i : f.instances) {
    l.startFormInstanceData(i.number);
    for (const Page& p : i.pages) {
      l.startPageDataLoadable(p.name);
      for (const Cell& c : p.cells) {
        SCOPED_TRACE("cell " + p.name + "." + c.name);
        const auto d = l.elementData(c.name);
        ASSERT_TRUE(d.has_value());
        // A cell's items are its value and then its code, in the order ElementData was given them
        // when saving.
        EXPECT_EQ(d->items, (std::vector<std::string>{c.value, c.code}));
        EXPECT_EQ(l.elementDataPrevious(c.name), c.previous);
      }
      EXPECT_FALSE(l.elementData("no such cell").has_value());
      l.endPageData();
    }
    l.endFormInstanceData();
  }
  l.endFormData();
}

inline void expectReturn(Loadable& l, const Return& r) {
  StringMap env;
  for (const auto& [k, v] : r.env)
    if (!v.empty()) env[k] = v;  // empty environment values are not kept in the body
  EXPECT_EQ(l.environmentValues(), env);
  std::vector<std::string> all, visible;
  for (const Form& f : r.forms) {
    all.push_back(f.name);
    if (f.visible) visible.push_back(f.name);
  }
  EXPECT_EQ(sorted(l.formNames(false)), sorted(all));
  EXPECT_EQ(sorted(l.formNames(true)), sorted(visible));
  for (const Form& f : r.forms) expectForm(l, f, false);
  l.startStepsData();
  std::vector<std::string> sections;
  for (const Section& s : r.sections) sections.push_back(s.name);
  EXPECT_EQ(sorted(l.sectionNames()), sorted(sections));
  for (const Section& s : r.sections) {
    EXPECT_EQ(l.sectionData(s.name), s.xml);
    l.startSectionData(s.name);
    std::vector<std::string> names;
    for (const Form& f : s.forms) names.push_back(f.name);
    // Once a section is started, formNames lists the forms of that section, no longer those of the
    // whole return.
    EXPECT_EQ(sorted(l.formNames(false)), sorted(names));
    for (const Form& f : s.forms) expectForm(l, f, true);
  }
  l.endStepsData();
}

}  // namespace ld::test
