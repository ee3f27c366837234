#pragma once
// What each view of a page needs, recorded by the page builder in plain structures: the
// toolkit layer turns a page's ViewSpec list into widgets. Geometry is in page points
// (form units x 0.75), English and French.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ld {

class BaseDocElement;
class DonotPrintLine;
class TaxFormatter;

struct ViewRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ViewRect&) const = default;
};

// A font as the views need it: the style name it came from and its face.
struct TaxFont {
  std::string styleName;  // "Font1"
  std::string family;     // "Arial"; empty when the style is unknown
  float size = 0;         // points
  bool bold = false;
  bool underline = false;
  std::string runtimeFamily;  // the family drawn in its place ("Liberation Sans")
  bool italic = false;
  int weight() const { return bold ? 700 : 400; }
  bool operator==(const TaxFont&) const = default;
};

enum class ViewKind {
  UserEntry,       // typed or calculated field
  Label,           // plain label (no element)
  ScriptLabel,     // label showing its element's value
  CheckBox,
  RadioButton,
  ComboBox,        // the engine's own pick list (a list script)
  AppComboBox,     // the application's pick-list control (a named list)
  Pdf417,
  Rectangle,
  CaptionedRectangle,
  Line,
  Image,
};

const char* viewKindName(ViewKind k);

// One view of a page element or one drawn shape.
struct ViewSpec {
  ViewKind kind = ViewKind::Label;
  std::string elementName;   // the element shown; empty for shapes and plain labels
  BaseDocElement* elementDoc = nullptr;  // not owned; cleared when the element goes
  ViewRect english, french;
  std::optional<TaxFont> font;
  std::string formatterName;
  const TaxFormatter* formatter = nullptr;  // shared style object

  // Texts.
  std::string text, frText;  // label texts, captions
  std::string jumpPageName;
  std::string language = "Both";
  std::string displayability;  // radio buttons
  std::string groupName;       // radio buttons
  std::string collectionName;  // pick lists
  std::string minDate, maxDate;
  std::string image;
  std::string captionFont, captionTextColor, captionFillColor, bodyFillColor;

  // Flags and numbers as the builder gave them.
  bool dataEntry = false, legitimate = false, immutable = false, zSuppress = false;
  bool hasScript = false, isCalculated = false, multiLine = false, useExtraSpace = false;
  bool inverted = false, underline = false, pdfText = false, tabStop = false;
  int kerning = 0, extendedDays = 0, hAlign = 0, vAlign = 0;
  float extraSpaceWidth = 0, decimalSpaceWidth = 0;
  int valueIndex = 0, displayIndex = 0;
  int pdf417Index = 0, instBasedIndex = 0;
  int arcRadius = 0;   // points, truncated
  float lineWidth = 0;
  int rectType = 0;

  // The next view of the page's tab chain; null for the last one.
  ViewSpec* nextKeyView = nullptr;

  ViewRect frame(bool english) const { return english ? this->english : french; }
};
using ViewSpecPtr = std::shared_ptr<ViewSpec>;

// The table of a multi-copy interview step: one column per value of each copy.
struct StepSummaryViewSpec {
  struct Column {
    std::string headerTitle, headerTitleFrench, valueSourcePageName, valueSourceElementName, formatter;
    std::optional<TaxFont> font;
  };
  std::string elementName;
  BaseDocElement* elementDoc = nullptr;  // not owned
  ViewRect frame;
  std::vector<Column> columns;
};

// The view of one page: its frame and background, its subviews (fields and controls,
// in creation order), its drawn elements (labels, shapes, barcodes) and its do-not-print
// markers.
struct PageViewSpec {
  bool stepView = false;
  ViewRect frame;
  int printingDepth = 0;  // points, truncated
  bool splitPageWhenPrinting = true;
  std::string pdfFile, frPdfFile;
  int pdfIndex = 0, frPdfIndex = 0;
  std::string title, fTitle, tooltip, fTooltip, helpID;
  std::string pageName;

  std::vector<ViewSpecPtr> subviews;
  std::vector<ViewSpecPtr> labels;
  std::vector<ViewSpecPtr> images;  // interview-step views only
  std::optional<std::vector<std::shared_ptr<DonotPrintLine>>> engDNPrintLineLocs, frDNPrintLineLocs;

  bool hasPdf(bool english) const { return !(english ? pdfFile : frPdfFile).empty(); }
  // Every view, subviews first, then drawn elements.
  std::vector<ViewSpec*> all() const;
  // The views of an element, in creation order.
  std::vector<ViewSpec*> viewsOf(const std::string& elementName) const;
  // The first of them, or null; found by an index made on first use and again when views
  // were added since (views keep their element once the page view is built).
  const ViewSpec* firstViewOf(const std::string& elementName) const;
  // The tab chain from its first view.
  std::vector<const ViewSpec*> tabChain() const;
  const ViewSpec* firstKeyView = nullptr;

  // Interview-step views only.
  std::string contextHelp, shortDesc, frContextHelp, frShortDesc;
  bool bShowPage = false;  // the step shows a form page
  std::string showPageName;
  bool autoresizesSubviews = false;
  std::vector<std::string> slipNames;  // the slips control's forms, when the step has one
  std::vector<StepSummaryViewSpec> summaries;

private:
  struct ViewIndex {
    size_t subviews = 0, labels = 0, images = 0;
    std::unordered_map<std::string, const ViewSpec*> first;
  };
  mutable std::optional<ViewIndex> viewIndex_;
};
using PageViewSpecPtr = std::shared_ptr<PageViewSpec>;

}  // namespace ld
