/*
 * Feeds small page and script texts to the parser and checks either the structure it builds or the
 * place and wording of the FormError it throws. Page texts go through parse(), which also answers
 * for the few use files the tests name; standalone scripts and template expansion are called
 * directly. No files are read and no script is run, so each case is complete in the text shown
 * with it.
 */
#include <gtest/gtest.h>

#include "engine/formula/Parser.h"

namespace ld::testing {
namespace {

using namespace formula;

// The callback stands for the use files. "loop" uses itself, which must end in a nesting error,
// and "mixed" holds an input line, which a use file may not contain. Returning nullopt tells the
// parser that the name is unknown.
PageDefPtr parse(const std::string& text) {
  return parsePage("t.form", text, [](const std::string& name) -> std::optional<std::string> {
    if (name == "grid") return std::string("col c x=100 w=50\nrows h=20 r1=200\ndefault calc fmt=F2\n");
    if (name == "loop") return std::string("use loop\n");
    if (name == "mixed") return std::string("col c x=1 w=2\ninput X\n");
    return std::nullopt;
  });
}

// Lines and columns count from 1. The file defaults to the page itself; an error inside a use file
// names that file instead, such as pages/mixed.use.
struct ErrorCase {
  const char* text;
  int line, col;
  const char* message;
  const char* file = "t.form";
};

TEST(ParserTest, ErrorsNameFileLineAndColumn) {
  const ErrorCase cases[] = {
      {"input X\n", 1, 1, "must begin with a page line"},
      {"page P w=1 h=1\nbogus X\n", 2, 1, "unknown line kind 'bogus'"},
      {"page P w=1 h=1\ncalc X @1,2,3 = 1\n", 2, 8, "expected 4 numbers"},
      {"page P w=1 h=1\ncalc X = 1 +\n", 2, 13, "expected an expression"},
      {"page P w=1 h=1\nhidden X {\n  = 1\n", 4, 1, "missing '}'"},
      {"page P w=1 h=1\ninput X fmtt=A\n", 2, 9, "unknown attribute 'fmtt'"},
      {"page P w=1 h=1\nrepeat k=1..2\ninput X${k}\n", 2, 1, "repeat without end"},
      {"page P w=1 h=1\ninput X\ninput X\n", 3, 1, "defined twice"},
      {"page P w=1 h=1\nhidden X = \"abc\n", 2, 12, "unterminated text"},
      {"page P w=1 h=1\nrepeat k=1..2\ncalc C${k} = ${k} +\nend\n", 3, 14, "expected an expression"},
      {"page P w=1 h=1\nhidden X = A < B < C\n", 2, 18, "do not chain"},
      {"page P w=1 h=1\ncalc X @c:r1 = 1\n", 2, 8, "unknown column 'c'"},
      {"page P w=1 h=1\nuse nothing\n", 2, 1, "unknown use file 'nothing'"},
      {"page P w=1 h=1\nuse loop\n", 1, 1, "nest too deeply", "pages/loop.use"},
      {"page P w=1 h=1\ndiag D1 = 1\n", 2, 1, "diag before any diags line"},
      {"page P w=1 h=1\nhidden X = Round(1, \n", 3, 1, "expected an expression"},
      {"page P w=1 h=1\nhidden X { if A { = 1 } elif { = 2 } }\n", 2, 30, "expected an expression"},
      {"page P w=1 h=1\nhidden X = 1 2\n", 2, 14, "unexpected '2'"},
      {"page P w=1 h=1\nhidden X = 1 &\n", 2, 14, "unexpected '&'"},
      {"page P w=1 h=1\nuse mixed\n", 2, 1, "a use file holds only use, default, col and rows lines",
       "pages/mixed.use"},
      {"page P w=1 h=1\nrows r\n", 2, 6, "expected name=y"},
      {"page P w=1 h=1\nrepeat k=1..2\ninput X${k/0}\nend\n", 3, 8, "division by zero in ${}"},
      {"page P w=1 h=1\nbg \"a.pdf\" 2\n", 2, 11, "expected ':' and the page index"},
  };
  for (auto& c : cases) {
    try {
      parse(c.text);
      // Not fatal, so the remaining cases still run after one that raises no error.
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const FormError& e) {
      EXPECT_EQ(e.file(), c.file) << c.text;
      EXPECT_EQ(e.line(), c.line) << c.text << " -> " << e.what();
      EXPECT_EQ(e.column(), c.col) << c.text << " -> " << e.what();
      // File, line and column must match exactly, but the message only has to contain the given
      // words.
      EXPECT_NE(e.message().find(c.message), std::string::npos) << c.text << " -> " << e.what();
    }
  }
}

// Each kind of nesting goes 5000 levels deep and must be refused with a FormError before recursion
// can exhaust the call stack. The billion-step repeat is not deep; it checks that the amount of
// expansion is limited as well.
TEST(ParserTest, DeepNestingIsAnErrorNotACrash) {
  std::string deep = "page P w=1 h=1\nhidden X = " + std::string(5000, '(') + "1" + std::string(5000, ')') + "\n";
  EXPECT_THROW(parse(deep), FormError);
  std::string minus = "page P w=1 h=1\nhidden X = " + std::string(5000, '-') + "A\n";
  EXPECT_THROW(parse(minus), FormError);
  EXPECT_THROW(parse("page P w=1 h=1\nrepeat k=1..1000000000\ninput X${k}\nend\n"), FormError);
  std::string nots;
  for (int i = 0; i < 5000; ++i) nots += "not ";
  EXPECT_THROW(parseScriptText("m.map", "= " + nots + "A\n", "P", "C", "S:"), FormError);
  std::string parens = "page P w=1 h=1\nrepeat k=1..1\ninput X${" + std::string(5000, '(') + "k}\nend\n";
  EXPECT_THROW(parse(parens), FormError);
  // Each repeat runs just once, so the output stays small and only the depth can cause the error.
  std::string repeats = "page P w=1 h=1\n";
  for (int i = 0; i < 5000; ++i) repeats += "repeat k=1..1\n";
  for (int i = 0; i < 5000; ++i) repeats += "end\n";
  EXPECT_THROW(parse(repeats), FormError);
}

// The inner repeat runs fastest. For k = 2 and j = 1 the name is 11 + 18 * 1 + 1 = 30. The repeat
// and end lines leave no output, and origin holds one source line number for each line that
// remains: four times 4 for the calc line, then 7.
TEST(ParserTest, RepeatExpandsKeepingSourceLines) {
  ExpandedText x = expandTemplates("t.form",
                                   "page P w=1 h=1\n"
                                   "repeat k=1..2\n"
                                   "  repeat j=0..1\n"
                                   "calc S8_${11+18*(k-1)+j} = CCAClass${k}\n"
                                   "  end\n"
                                   "end\n"
                                   "input Last\n");
  EXPECT_EQ(x.text,
            "page P w=1 h=1\n"
            "calc S8_11 = CCAClass1\n"
            "calc S8_12 = CCAClass1\n"
            "calc S8_29 = CCAClass2\n"
            "calc S8_30 = CCAClass2\n"
            "input Last\n");
  EXPECT_EQ(x.origin, (std::vector<int>{1, 4, 4, 4, 4, 7}));
}

TEST(ParserTest, UseFilesDefaultsGridAndDesignOrder) {
  auto p = parse(
      "page P w=816 h=1056\n"
      "use grid\n"
      "calc P_3 @c:r1 = 1\n"
      "calc Named @c:r1/1,2 fmt=F9 = 2\n"
      "calc P_1 @1,2,3,4 = 3\n"
      "calc Late ord=2 @1,2,3,4 = 4\n");
  ASSERT_EQ(p->elements.size(), 4u);
  const ElementDef& a = p->elements[0];
  EXPECT_EQ(a.attr("fmt"), "F2");
  // Column c gives x = 100 and w = 50, row r1 gives y = 200 and the rows line h = 20. Without a
  // second position the f values repeat the first.
  EXPECT_EQ(std::vector<int>({a.geo.x, a.geo.y, a.geo.w, a.geo.h, a.geo.fx, a.geo.fy, a.geo.fw, a.geo.fh}),
            std::vector<int>({100, 200, 50, 20, 100, 200, 50, 20}));
  const ElementDef& b = p->elements[1];
  EXPECT_EQ(b.attr("fmt"), "F9");
  // The part after the slash replaces only fx and fy; width and height still come from the grid.
  EXPECT_EQ(std::vector<int>({b.geo.fx, b.geo.fy, b.geo.fw, b.geo.fh}), std::vector<int>({1, 2, 50, 20}));
  // P_3 -> 3, Named after it -> 3, P_1 -> 1, Late -> 2
  std::vector<long long> majors;
  // The elements stay in written order; designMajor carries the design number separately. For Late
  // it comes from ord=2.
  for (auto& e : p->elements) majors.push_back(e.designMajor);
  EXPECT_EQ(majors, (std::vector<long long>{3, 3, 1, 2}));
}

TEST(ParserTest, StandaloneScripts) {
  ScriptPtr sc = parseScriptText("map.txt", "{\n  = GetValue(\"AT1\", \"L1\") + L2\n}\n", "AT_RSI_Map", "N_Process",
                                 "AT_RSIN_ProcessScript:");
  ASSERT_EQ(sc->body.size(), 1u);
  EXPECT_EQ(sc->selector, "AT_RSIN_ProcessScript:");
  // L2 is written without a page, so it takes the page name passed to the parser.
  EXPECT_EQ(sc->body[0]->expr->args[1]->page, "AT_RSI_Map");
  try {
    // A second bare value is refused, and the error points to the line where it starts.
    parseScriptText("map.txt", "= 1\n= 2\n", "P", "C", "S:");
    ADD_FAILURE();
  } catch (const FormError& e) {
    EXPECT_EQ(e.line(), 2);
  }
}

TEST(ParserTest, CallsWrittenAsSelectorsOrBaseNames) {
  auto p = parse(
      "page P w=1 h=1\n"
      "hidden X = RoundDD_NN1(ToBoolNN_(1), 0) + Round(A, 0)\n");
  // The reference points into the page held by p, so p has to stay alive while the expressions are
  // examined.
  const Expr& sum = *p->elements[0].script->body[0]->expr;
  ASSERT_EQ(sum.kind, ExprKind::Arith);
  const Expr& sel = *sum.args[0];
  EXPECT_TRUE(sel.explicitSelector);
  // An underscore in the written name stands for a colon, and the last colon is added: RoundDD_NN1
  // becomes RoundDD:NN1:. ToBoolNN_ already ends in an underscore and becomes ToBoolNN:.
  EXPECT_EQ(sel.selector, "RoundDD:NN1:");
  EXPECT_EQ(sel.args[0]->selector, "ToBoolNN:");
  const Expr& base = *sum.args[1];
  // A base name stays as written and is not marked as a selector, while its arguments are already
  // typed: A is a read on page P and 0 a number.
  EXPECT_FALSE(base.explicitSelector);
  EXPECT_EQ(base.text, "Round");
  EXPECT_EQ(base.args[0]->kind, ExprKind::Read);
  EXPECT_EQ(base.args[0]->page, "P");
  EXPECT_EQ(base.args[1]->type, StaticType::Num);
}

}  // namespace
}  // namespace ld::testing
