/*
 * Gives each element test the same surroundings: SetUp installs the runtime hooks, registers the
 * sample pages, clears their run counts and sets a style resolver with one formatter and one font.
 * TearDown removes the hooks and restores the default resolver, which matters because some of
 * these lambdas capture the fixture.
 */
#pragma once
#include <gtest/gtest.h>

#include "ElementTestKit.h"
#include "SamplePage.h"
#include "engine/elements/DefaultFormatter.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/RuntimeOptions.h"

namespace ld::test {

// English, year 2013, the sample page classes, formatter "Fmt" and font "Font1".
class ElementTest : public ::testing::Test {
protected:
  void SetUp() override {
    RuntimeOptions::Hooks hooks;
    hooks.yor = [] { return 2013; };
    // Read at each call, so a test can switch language midway by changing english.
    hooks.isEnglish = [this] { return english; };
    hooks.appConstantValue = [](const std::string&) { return std::string(); };
    RuntimeOptions::setHooks(hooks);
    EventManager::reset();
    registerSamplePages();
    sampleRuns().clear();
    formatter = DefaultFormatter::withAlign("Fmt", 3);
    StyleResolver styles;
    styles.formatter = [this](const std::string& name) -> const TaxFormatter* {
      // Hands out a raw pointer; the formatter member keeps the object alive.
      return name == "Fmt" ? formatter.get() : nullptr;
    };
    styles.font = [](const std::string& name) -> std::optional<TaxFont> {
      if (name != "Font1") return std::nullopt;
      TaxFont f;
      f.styleName = name;
      f.family = "Arial";
      f.size = 9.0f;
      return f;
    };
    GenHelper::shared().setStyleResolver(styles);
  }
  void TearDown() override {
    GenHelper::shared().setStyleResolver(GenHelper::defaultStyleResolver());
    RuntimeOptions::clearHooks();
  }

  // A script that has not run gives 0.
  int runs(const std::string& script) { return sampleRuns().runs[script]; }

  bool english = true;
  std::shared_ptr<DefaultFormatter> formatter;
};

}  // namespace ld::test
