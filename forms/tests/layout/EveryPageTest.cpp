// Properties every page of the year holds, whatever its content: one page record of its own
// name, every element drawn inside the page in both languages, every label readable in both
// languages, no two value cells on one spot, no two tab stops with one tab index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/formbank/FormbankIndex.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"

namespace ld::layouttests {
namespace {

using testing::builtPage;
using testing::Call;
using testing::Kind;
using testing::PageBox;
using testing::PageCallRecorder;

std::vector<std::string> everyPage() {
  std::vector<std::string> pages;
  for (const std::string& path : embeddedFormFilesIn("pages/")) {
    const std::string suffix = ".form";
    if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
      pages.push_back(path.substr(6, path.size() - 6 - suffix.size()));
  }
  return pages;
}

// Pages of later issues, which cells may already jump to.
std::set<std::string> pendingPages() {
  std::ifstream in(std::string(LD_FORMS_YEAR_DIR) + "/pending-pages");
  EXPECT_TRUE(in) << "no pending-pages";
  std::set<std::string> out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    for (std::string w; words >> w;) out.insert(w);
  }
  return out;
}

// The boxes of the value cells (fields, pick lists, check boxes, radio buttons) in one language.
std::vector<PageBox> valueBoxes(const PageCallRecorder& rec, bool french) {
  std::vector<PageBox> out;
  for (auto& f : rec.fields)
    if (f.Visible)
      out.push_back(french ? PageBox{f.Name, f.frX, f.frY, f.FrWidth, f.FrHeight}
                           : PageBox{f.Name, f.X, f.Y, f.Width, f.Height});
  for (auto& c : rec.combos)
    out.push_back(french ? PageBox{c.Name, c.frX, c.frY, c.FrWidth, c.FrHeight}
                         : PageBox{c.Name, c.X, c.Y, c.Width, c.Height});
  // Check boxes and radio buttons take only their French position in both languages.
  for (auto& c : rec.checks) out.push_back({c.Name, c.frX, c.frY, c.Width, c.Height});
  for (auto& r : rec.radios) out.push_back({r.Name, r.frX, r.frY, r.Width, r.Height});
  return out;
}

// Pages whose stated layout departs from a property, by property: the diagnostics pages'
// French texts run past the page's right edge, cells kept below their page's drawn area
// (among them the bar-code worksheet's and the Alberta return's status code), cells that
// stand one over another where only one of them shows at a time, schedule 8's row numbers
// drawn under the class cell, schedule 569's radio buttons, which keep their French position
// in English too, and the credit continuity's year cells, whose boxes reach into the first
// amount column (1 and 8 units; the dates are centred); pages with an English tab title
// only; the British Columbia return's page footers, English only; schedule 569's cells,
// placed for each language over its one English background.
const std::map<std::string, std::set<std::string>> kStatedExceptions = {
    {"inside", {"AT1_1", "BCD", "Diags", "Diags2", "E2_1", "ID"}},
    {"apart", {"Amendment", "Diags", "ID", "S8", "S31_ITC", "S569"}},
    {"title", {"S381_3", "S390", "S391", "Sch4_5", "Sch4_6"}},
    {"bilingual", {"BCR", "BCR_2", "BCR_3"}},
    {"in place", {"S569", "S569_2"}},
};

bool stated(const std::string& property, const std::string& page) {
  auto it = kStatedExceptions.find(property);
  return it != kStatedExceptions.end() && it->second.count(page);
}

TEST(EveryPage, HasOneRecordOfItsName) {
  for (const std::string& page : everyPage()) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    EXPECT_EQ(rec.pageCalls, 1);
    EXPECT_EQ(rec.page.Name, page);
    EXPECT_GT(rec.page.Width, 0);
    EXPECT_GT(rec.page.Height, 0);
  }
}

TEST(EveryPage, ElementsLieInsideThePage) {
  for (const std::string& page : everyPage()) {
    if (stated("inside", page)) continue;
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    const int w = rec.page.Width, h = std::max(rec.page.Height, rec.page.PrnDepth);
    auto inside = [&](const PageBox& b) {
      EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= w && b.y + b.h <= h)
          << b.what << " at " << b.x << "," << b.y << " size " << b.w << "x" << b.h;
    };
    for (bool french : {false, true})
      for (const PageBox& b : valueBoxes(rec, french)) inside(b);
    auto label = [&](const LabelArgs& l) {
      inside({"label \"" + l.Text + "\"", l.X, l.Y, l.Width, l.Height});
      inside({"French label \"" + l.FrText + "\"", l.frX, l.frY, l.FrWidth, l.FrHeight});
    };
    for (auto& l : rec.labels) label(l);
    for (auto& l : rec.scriptLabels) label(l);
    for (auto& b : rec.frames) {
      inside({"box \"" + b.eCaption + "\"", b.X, b.Y, b.W, b.H});
      inside({"French box \"" + b.fCaption + "\"", b.fX, b.fY, b.fW, b.fH});
    }
    for (auto& l : rec.lines) {
      inside({"line", std::min(l.X, l.X1), std::min(l.Y, l.Y1), std::abs(l.X1 - l.X), std::abs(l.Y1 - l.Y)});
      inside({"French line", std::min(l.fX, l.fX1), std::min(l.fY, l.fY1), std::abs(l.fX1 - l.fX),
              std::abs(l.fY1 - l.fY)});
    }
  }
}

TEST(EveryPage, LabelsReadInBothLanguages) {
  for (const std::string& page : everyPage()) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    // A label without letters ("$", "+", a line number) reads the same in both languages.
    auto hasLetters = [](const std::string& t) {
      return std::any_of(t.begin(), t.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
    };
    for (auto& l : rec.labels)
      if (hasLetters(l.Text)) {
        EXPECT_FALSE(l.FrText.empty()) << "\"" << l.Text << "\" at " << l.X << "," << l.Y;
      }
    if (stated("bilingual", page)) continue;
    for (auto& l : rec.scriptLabels)
      if (hasLetters(l.Text)) {
        EXPECT_FALSE(l.FrText.empty()) << l.Name << " \"" << l.Text << "\"";
      }
  }
}

TEST(EveryPage, NoTwoValueCellsShareASpot) {
  for (const std::string& page : everyPage()) {
    if (stated("apart", page)) continue;
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    for (bool french : {false, true}) {
      std::vector<PageBox> boxes = valueBoxes(rec, french);
      for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
          EXPECT_FALSE(boxes[i].overlaps(boxes[j]))
              << (french ? "French: " : "") << boxes[i].what << " overlaps " << boxes[j].what;
    }
  }
}

TEST(EveryPage, TabStopsHaveTheirOwnIndex) {
  for (const std::string& page : everyPage()) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    std::map<int, std::string> seen;
    auto stop = [&](bool tab, int index, const std::string& name) {
      if (!tab) return;
      auto [it, fresh] = seen.emplace(index, name);
      EXPECT_TRUE(fresh) << name << " and " << it->second << " share tab index " << index;
    };
    for (auto& f : rec.fields) stop(f.TabStop, f.TabIndex, f.Name);
    for (auto& c : rec.checks) stop(c.TabStop, c.TabIndex, c.Name);
    for (auto& r : rec.radios) stop(r.TabStop, r.TabIndex, r.Name);
  }
}

TEST(EveryPage, PageTitlesInBothLanguages) {
  for (const std::string& page : everyPage()) {
    if (stated("title", page)) continue;
    SCOPED_TRACE(page);
    const PageDocumentArgs& p = builtPage(page).page;
    EXPECT_EQ(p.Title.empty(), p.FTitle.empty()) << "\"" << p.Title << "\" / \"" << p.FTitle << "\"";
    EXPECT_EQ(p.Tooltip.empty(), p.FTooltip.empty()) << "\"" << p.Tooltip << "\" / \"" << p.FTooltip << "\"";
  }
}

// Every script an element names is the page's own operation for that element, and the page
// class performs it.
TEST(EveryPage, ScriptsAreTheirCellsOwn) {
  registerFormbank();
  for (const std::string& page : everyPage()) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    auto cls = ClassRegistry::shared().find(page + "T22013");
    ASSERT_TRUE(cls);
    auto own = [&](const std::string& name, const std::string& sel, const char* suffix) {
      if (sel.empty()) return;
      EXPECT_EQ(sel, page + "_" + name + suffix);
      EXPECT_TRUE(cls->respondsTo(sel)) << sel;
    };
    for (auto& f : rec.fields) {
      own(f.Name, f.ScriptSel, "_Script:");
      EXPECT_EQ(f.HasScript, !f.ScriptSel.empty()) << f.Name;
    }
    for (auto& n : rec.nulls) own(n.Name, n.ScriptSel, "_Script:");
    for (auto& n : rec.pageFunctions) own(n.Name, n.ScriptSel, "_Script:");
    for (auto& c : rec.checks) own(c.Name, c.Script, "_Script:");
    for (auto& r : rec.radios) own(r.Name, r.Script, "_Script:");
    for (auto& c : rec.combos) {
      own(c.Name, c.Script, "_Script:");
      own(c.Name, c.ComboScript, "_ComboScript:");
      EXPECT_EQ(c.IsComboScript, !c.ComboScript.empty()) << c.Name;
    }
    for (auto& s : rec.scriptLabels) {
      own(s.Name, s.ScriptSel, "_Script:");
      own(s.Name, s.FrScriptSel, "_FrScript:");
    }
  }
}

// The tab key reaches exactly the cells the user types into; a calculated cell the user may
// type over is one whose script proposes its value.
TEST(EveryPage, TabKeyReachesTheEntryCells) {
  for (const std::string& page : everyPage()) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    for (auto& f : rec.fields) {
      if (f.Visible) {
        EXPECT_EQ(f.TabStop, f.DataEntry) << f.Name;
      }
      if (f.IsCalculated && f.DataEntry) {
        EXPECT_TRUE(f.HasScript) << f.Name;
      }
    }
    for (auto& c : rec.checks) {
      EXPECT_EQ(c.IsCalculated, !c.Script.empty()) << c.Name;
      if (!c.IsCalculated) {
        EXPECT_TRUE(c.DataEntry && c.TabStop) << c.Name;
      }
      if (c.TabStop) {
        EXPECT_TRUE(c.DataEntry) << c.Name;
      }
    }
  }
}

// The tab key runs through the tab stops in creation order: each stop's index is greater than
// the one before it, and no cell is reached twice.
TEST(EveryPage, TabChainRunsInCreationOrder) {
  for (const std::string& page : everyPage()) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    std::set<std::string> names;
    int last = -1;
    std::string lastName = "the page";
    auto stop = [&](const std::string& name, int index) {
      EXPECT_TRUE(names.insert(name).second) << name << " twice in the chain";
      EXPECT_GT(index, last) << name << " after " << lastName;
      last = index;
      lastName = name;
    };
    for (const Call& c : rec.calls) {
      if (c.kind == Kind::Field && rec.fields[c.index].TabStop && rec.fields[c.index].Visible)
        stop(c.name, rec.fields[c.index].TabIndex);
      else if (c.kind == Kind::Check && rec.checks[c.index].TabStop)
        stop(c.name, rec.checks[c.index].TabIndex);
      else if (c.kind == Kind::Radio)
        stop(c.name, rec.radios[c.index].TabIndex);
      else if (c.kind == Kind::Combo)
        stop(c.name, rec.combos[c.index].TabIndex);
    }
  }
}

// Every font, formatter and colour an element names is one of the year's styles.
TEST(EveryPage, StylesNamedExist) {
  registerFormbankStyles();
  for (const std::string& page : everyPage()) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    // An element without a font or formatter takes the view's own.
    auto font = [](const std::string& name, const std::string& who) {
      if (!name.empty()) {
        EXPECT_TRUE(formbankFont(name)) << who << " font \"" << name << "\"";
      }
    };
    auto format = [](const std::string& name, const std::string& who) {
      if (!name.empty()) {
        EXPECT_TRUE(formbankFormatter(name)) << who << " formatter \"" << name << "\"";
      }
    };
    for (auto& f : rec.fields) font(f.TaxFont, f.Name), format(f.TaxFormat, f.Name);
    for (auto& l : rec.labels) font(l.TaxFont, l.Name + " \"" + l.Text + "\"");
    for (auto& s : rec.scriptLabels) font(s.TaxFont, s.Name), format(s.TaxFormat, s.Name);
    for (auto& c : rec.checks) font(c.TaxFont, c.Name), format(c.TaxFormat, c.Name);
    for (auto& r : rec.radios) font(r.TaxFont, r.Name), format(r.TaxFormat, r.Name);
    for (auto& c : rec.combos) font(c.TaxFont, c.Name), format(c.TaxFormat, c.Name);
    for (auto& n : rec.nulls) format(n.TaxFormat, n.Name);
    for (auto& n : rec.pageFunctions) format(n.TaxFormat, n.Name);
    for (auto& b : rec.frames) {
      font(b.CaptionFont, "box \"" + b.eCaption + "\"");
      for (const ArgText* c : {&b.captionTextColor, &b.captionFillColor, &b.bodyFillColor})
        if (!c->empty()) {
          EXPECT_TRUE(formbankColor(*c)) << "box \"" << b.eCaption << "\" colour \"" << *c << "\"";
        }
    }
  }
}

// A page drawn over one background in both languages keeps every element where it stands.
TEST(EveryPage, OneBackgroundKeepsFrenchInPlace) {
  for (const std::string& page : everyPage()) {
    const PageCallRecorder& rec = builtPage(page);
    if (rec.page.PdfFile.empty() || rec.page.PdfFile != rec.page.FrPdfFile || stated("in place", page)) continue;
    SCOPED_TRACE(page);
    auto same = [](const PageBox& en, const PageBox& fr) {
      EXPECT_TRUE(en.x == fr.x && en.y == fr.y && en.w == fr.w && en.h == fr.h)
          << en.what << " moves to " << fr.x << "," << fr.y << " size " << fr.w << "x" << fr.h;
    };
    const std::vector<PageBox> en = valueBoxes(rec, false), fr = valueBoxes(rec, true);
    for (size_t i = 0; i < en.size(); ++i) same(en[i], fr[i]);
    for (auto& l : rec.labels) same({"label \"" + l.Text + "\"", l.X, l.Y, l.Width, l.Height}, {"", l.frX, l.frY, l.FrWidth, l.FrHeight});
  }
}

// A radio button belongs to a named group of at least two on its page.
TEST(EveryPage, RadioButtonsComeInGroups) {
  for (const std::string& page : everyPage()) {
    SCOPED_TRACE(page);
    std::map<std::string, int> groups;
    for (auto& r : builtPage(page).radios) {
      EXPECT_FALSE(r.GroupName.empty()) << r.Name;
      ++groups[r.GroupName];
    }
    for (auto& [group, buttons] : groups) EXPECT_GE(buttons, 2) << group;
  }
}

// No two elements of a page share a name, and the print selector names one of its cells.
TEST(EveryPage, NamesAreUniqueAndPrintCellExists) {
  for (const std::string& page : everyPage()) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    std::set<std::string> names;
    for (const Call& c : rec.calls)
      if (!c.name.empty() && c.kind != Kind::Diags && c.kind != Kind::Other) {
        EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
      }
    const std::string& print = rec.page.PrintSelector;
    if (!print.empty()) {
      EXPECT_TRUE(names.count(print)) << "print cell " << print;
    }
  }
}

// A page registers its diagnostics last; every target of a record names a page of the year
// and, where it names one, an element of that page.
TEST(EveryPage, DiagnosticsTargetsExist) {
  const std::vector<std::string> pages = everyPage();
  const std::set<std::string> known(pages.begin(), pages.end());
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    if (rec.registered.empty()) continue;
    EXPECT_EQ(rec.calls.back().kind, Kind::Diags);
    for (const auto& list : rec.registered)
      for (const DiagnosticInfoArgs& d : list)
        for (const TargetInfoArgs& t : d.targets) {
          if (t.PageLink.empty()) {
            EXPECT_EQ(t.ElementLink, "") << d.Identifier;
            continue;
          }
          // Schedule 515, which a diagnostic asks the user to add, is not in this form set.
          if (t.PageLink == "S515") continue;
          ASSERT_TRUE(known.count(t.PageLink)) << d.Identifier << " targets page " << t.PageLink;
          if (t.ElementLink.empty()) continue;
          bool found = false;
          for (const Call& c : builtPage(t.PageLink).calls) found = found || c.name == t.ElementLink;
          EXPECT_TRUE(found) << d.Identifier << " targets " << t.PageLink << "." << t.ElementLink;
        }
  }
}

// Every cell a field or box jumps to ("Page.Cell", several separated by commas) exists, or
// lies on a page still to come.
TEST(EveryPage, JumpTargetsExist) {
  const std::vector<std::string> pages = everyPage();
  const std::set<std::string> known(pages.begin(), pages.end()), pending = pendingPages();
  auto exists = [&](const std::string& target) {
    const size_t dot = target.find('.');
    if (dot != std::string::npos && pending.count(target.substr(0, dot))) return true;
    if (dot == std::string::npos || !known.count(target.substr(0, dot))) return false;
    for (const Call& c : builtPage(target.substr(0, dot)).calls)
      if (c.name == target.substr(dot + 1)) return true;
    return false;
  };
  auto check = [&](const std::string& jumps, const std::string& who) {
    size_t from = 0;
    while (!jumps.empty() && from <= jumps.size()) {
      const size_t comma = std::min(jumps.find(',', from), jumps.size());
      const std::string target = jumps.substr(from, comma - from);
      EXPECT_TRUE(exists(target)) << who << " jumps to " << target;
      from = comma + 1;
    }
  };
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    for (auto& f : rec.fields) check(f.JumpPageName, f.Name);
    for (auto& c : rec.checks) check(c.JumpPageName, c.Name);
  }
}

}  // namespace
}  // namespace ld::layouttests
