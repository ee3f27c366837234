// returntool: drives the engine without a display, for end-to-end tests, benchmarks and
// batch checks. Exit status 0 on success, 1 when a feature is not available (or the .cor
// text cannot be generated),
// 2 on any error (one line on standard error).
#include <signal.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "efiling/gifi/GIFIImport.h"
#include "efiling/mapping/T2CIFData.h"
#ifdef LD_RETURNTOOL_ALBERTA
#include "efiling/alberta/AlbertaRSI.h"
#endif
#include "tools/returntool/PdfCommand.h"
#include "tools/returntool/ReturnSession.h"

namespace {

using namespace ld::returntool;

// What the generated help adds after the commands and their options.
const char* kFooter =
    "VALUE: a number, a text, true or false, a date as YYYY-MM-DD, or nothing to clear the\n"
    "cell (a calculated cell then goes back to its script). A value is typed as into the page:\n"
    "the cell's field reads it and refuses what it cannot hold (exit status 2 naming the cell,\n"
    "its value kept), so a rate of 8 % is 8 and an amount cell refuses a text, a negative it\n"
    "does not allow or more digits than it holds; an amount far beyond any return's is stored\n"
    "with a warning on standard error. A pick-list cell\n"
    "takes the code its list stores, also under a heading of a nested list (ID.Mail4=ON,\n"
    "ID.Line299=541611). #COPY counts from 1. --add-form adds a form as the Add Form\n"
    "command does, and copies until the form has COPIES of them (default 1). A value typed over a\n"
    "calculated cell is recorded as an override (\"AllowOverriding\" is on); a cell that\n"
    "can never be typed into is an error.\n"
    "\n"
    "The preferences are read from a temporary folder, never the user's, unless\n"
    "CORVANE_RETURNTOOL_USE_PREFS=1 is set; they are never saved. The engine's own log\n"
    "lines are shown only with CORVANE_RETURNTOOL_LOG=1. (The former names LEDGERDESK_...\n"
    "are read when these are not set.)\n"
    "Exit status: 0 done, 1 not available in this build, 2 error.\n";

// How a command ends when status 1 is an ordinary outcome: run prints the message on the error
// stream and returns the status. Status 0 goes with an empty message. Errors do not travel this
// way; they are thrown and become status 2 in main.
struct Failure {
  int status;
  std::string message;
};

// Accepts one to six decimal digits and nothing else, so signs, spaces and fractions are refused
// and std::stoi cannot overflow: the largest result is 999999. Leading zeros pass ("007" gives 7),
// and so does 0; a caller with a tighter range checks it itself, as cmdRecalc does.
int toInt(const std::string& text, const std::string& option) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    throw ToolError("bad " + option + " '" + text + "': expected a whole number");
  return std::stoi(text);
}

// One step of new or set: a value to set or a form to add.
struct Action {
  // actionsInOrder fills exactly one of the two members. Were both filled, applyActions would add
  // the form before setting the value.
  std::optional<CellAssignment> set;
  std::optional<FormRequest> form;
};

// Order matters, since a later step may address a form or copy that an earlier one added. The
// session gathers its notices while values are typed, so they are printed together after the last
// step; a step that throws ends the command before they appear.
void applyActions(ReturnSession& session, const std::vector<Action>& actions, std::ostream& errors) {
  for (const auto& a : actions) {
    if (a.form) session.addForm(*a.form);
    if (a.set) session.set(*a.set);
  }
  for (const auto& n : session.notices()) errors << "returntool: warning: " << n << '\n';
}

// new's options, the values and forms in the order given.
struct NewArgs {
  std::string out;
  // Kept as text so that toInt does the checking and words the error. An empty text means the
  // option was not given, and the defaults in id then stand.
  std::string province, companyType;
  Identification id;
  std::vector<Action> actions;
};

int cmdNew(NewArgs& a, std::ostream& errors) {
  // Both codes are converted before the session is made, so a bad one fails before any engine
  // work.
  if (!a.province.empty()) a.id.province = toInt(a.province, "--province");
  if (!a.companyType.empty()) a.id.companyType = toInt(a.companyType, "--company-type");
  ReturnSession session;
  // The identification comes first because it decides which forms the province requires; the
  // actions then work on a return that already holds them. save does the recalculation.
  session.createNew(a.id);
  applyActions(session, a.actions, errors);
  session.save(a.out);
  return 0;
}

// --accept-changed: files whose checksum says they were changed outside the program open.
bool gAcceptChanged = false;

// Opening step shared by the commands that read an existing return. With writing true, a return
// with any form whose values could not be read is refused, because saving it would write a file
// lacking those values. Commands that only read go on with what was loaded.
void openChecked(ReturnSession& session, const std::string& path, bool writing) {
  // Must come before open, which is where the checksum is tested.
  session.setAcceptChanged(gAcceptChanged);
  session.open(path);
  if (writing && !session.readFailures().empty())
    throw ToolError("the values of " + session.readFailures().front() + " could not be read; not saving");
}

int cmdSet(const std::string& in, const std::string& out, const std::vector<Action>& actions, std::ostream& errors) {
  // Checked before the file is opened: with neither a value nor a form there is nothing to change.
  if (actions.empty())
    throw ToolError("missing arguments: returntool set IN.t213 OUT.t213 [--add-form FORM[#COPIES]]... [PAGE.CELL[#COPY]=VALUE]...");
  ReturnSession session;
  openChecked(session, in, true);
  applyActions(session, actions, errors);
  session.save(out);
  return 0;
}

// args holds last year's file, then the output file.
int cmdRollForward(const std::vector<std::string>& args) {
  std::error_code ec, ec2;
  // equivalent compares the files themselves, not their spelling, so a relative path or a link to
  // last year's file is caught too. An output that does not exist yet cannot be the same file,
  // hence the exists test. If the comparison itself fails, ec2 is set and the command goes on to
  // rollForward, which reads the input.
  if (std::filesystem::exists(args[1], ec) &&
      std::filesystem::equivalent(args[0], args[1], ec2) && !ec2)
    throw ToolError("rollforward never writes over last year's file " + args[0]);
  ReturnSession session;
  // The same steps as openChecked, repeated here because rollForward takes the place of open.
  session.setAcceptChanged(gAcceptChanged);
  session.rollForward(args[0]);
  if (!session.readFailures().empty())
    throw ToolError("the values of " + session.readFailures().front() + " could not be read; not saving");
  // Values that could not be carried are only warnings; the new return is still saved.
  for (const auto& line : session.notRolled()) std::cerr << "returntool: warning: not rolled forward: " << line << '\n';
  session.save(args[1]);
  return 0;
}

// args holds the return, the GIFI file and the output file, in that order.
int cmdGifi(const std::vector<std::string>& args, std::ostream& errors) {
  ReturnSession session;
  openChecked(session, args[0], true);
  ld::GIFIImportReport report = ld::GIFIImport(&session.document()).importFile(args[1]);
  // Printed before the count is tested, so the reasons are shown even when no line was imported
  // and the command fails.
  for (const auto& m : report.messages) errors << "returntool: gifi: " << m << '\n';
  if (report.imported == 0) throw ToolError("no line of " + args[1] + " was imported; not saving");
  session.save(args[2]);
  // The counts are printed after save, so seeing them on standard output means the return was
  // written.
  std::cout << "imported\t" << report.imported << "\nskipped\t" << report.skipped << '\n';
  return 0;
}

int cmdGet(const std::vector<std::string>& args) {
  std::vector<CellAddress> cells;
  // All addresses are parsed before the file is opened, so a malformed one fails early. cells[i]
  // comes from args[i + 1], because args[0] is the file.
  for (size_t i = 1; i < args.size(); ++i) cells.push_back(parseCellAddress(args[i]));
  ReturnSession session;
  openChecked(session, args[0], false);
  // Lines are collected first and printed once every cell has been read: an error at the third
  // cell leaves standard output empty instead of holding two lines. Each line repeats the address
  // as it was typed.
  std::vector<std::string> lines;
  for (size_t i = 0; i < cells.size(); ++i) lines.push_back(args[i + 1] + "\t" + session.get(cells[i]));
  for (const auto& l : lines) std::cout << l << '\n';
  return 0;
}

int cmdForms(const std::string& in) {
  ReturnSession session;
  openChecked(session, in, false);
  // forms returns a std::map, so the lines come out sorted by form name, not in the return's own
  // order.
  for (const auto& [name, copies] : session.forms()) std::cout << name << '\t' << copies << '\n';
  return 0;
}

int cmdDiagnostics(const std::string& in) {
  ReturnSession session;
  openChecked(session, in, false);
  for (const auto& line : session.failingDiagnostics()) std::cout << line << '\n';
  return 0;
}

// Uses the steady clock, which adjustments of the system time do not move, and keeps fractions of
// a millisecond.
double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// With --edit: each round times a full recalculation, then the edit with the recalculation of
// the cells it made stale; the cell's first value is put back, untimed, between rounds.
int cmdRecalc(const std::string& in, const std::string& timesText, const std::string& editText) {
  // Without --times there is one round. toInt lets 0 through, so the test below refuses it; the
  // means at the end divide by this number.
  const int times = timesText.empty() ? 1 : toInt(timesText, "--times");
  std::optional<CellAssignment> edit;
  if (!editText.empty()) edit = parseAssignment(editText);
  if (times < 1) throw ToolError("--times must be at least 1");
  ReturnSession session;
  openChecked(session, in, false);
  auto& host = session.document().engine();
  std::string before;
  ReturnSession::TypingTarget target;
  if (edit) {
    // Found once, outside the timings, and used again in each round. This may add the form or
    // copy, so it comes before the recalculation, which then covers the added cells too. Only
    // after that is the cell's first value read, so that a calculated cell gives its current
    // result.
    target = session.typingTarget(*edit);
    session.recalculate();
    before = session.typedText(*edit, target);  // as its field would take it back
  }
  // A set, so a cell whose script runs several times is listed once, and the list is sorted by its
  // text.
  std::set<std::string> recomputed;
  double total = 0, editTotal = 0;
  for (int i = 1; i <= times; ++i) {
    // passCount is a running total; the scripts run in a stretch are the difference between two
    // readings.
    long long passes = host.passCount();
    auto start = std::chrono::steady_clock::now();
    session.recalculate();
    const double ms = msSince(start);
    total += ms;
    // Without --edit a round is only the full recalculation, and the scripts run are not printed.
    if (!edit) {
      std::printf("recalculation %d\t%.3f ms\n", i, ms);
      continue;
    }
    std::printf("recalculation %d\t%.3f ms\t%lld scripts run\n", i, ms, host.passCount() - passes);
    passes = host.passCount();
    // Only the first round records cells, since every round makes the same edit. The observer is
    // called with copies counted from 0, while addresses count from 1, so copy 0 is listed as
    // "#1". Recording happens inside the timed stretch, so the first edit time includes its cost.
    if (i == 1)
      host.setPassObserver([&recomputed](const std::string& page, const std::string& cell, int copy) {
        recomputed.insert(page + "." + cell + "#" + std::to_string(copy + 1));
      });
    start = std::chrono::steady_clock::now();
    // Typing leaves the dependent cells stale, and computeStaleCells then computes them; the time
    // covers both, as it would for a user waiting for the page.
    session.type(*edit, target);
    session.computeStaleCells();
    const double editMs = msSince(start);
    // Taken off before the first value is put back, so the cells that step recomputes stay out of
    // the list, and before recomputed, which the observer refers to, goes out of scope.
    host.setPassObserver(nullptr);
    editTotal += editMs;
    // The percentage compares this edit with this round's full recalculation: 5 ms against 200 ms
    // prints 2.50 %. A measured time of zero prints 0.00 instead of dividing by it.
    std::printf("edit %d\t%.3f ms\t%lld scripts run\t%.2f %% of the full recalculation\n", i, editMs,
                host.passCount() - passes, ms > 0 ? 100 * editMs / ms : 0.0);
    // Puts the first value back and computes what that made stale, so the next round starts from
    // the same values. This runs after the last round as well; nothing is saved.
    session.type(CellAssignment{edit->address, before}, target);
    session.computeStaleCells();
  }
  std::printf("mean\t%.3f ms\n", total / times);
  if (!edit) return 0;
  // A ratio of the totals, not a mean of the rounds' percentages. Edits of 10 and 12 ms against
  // recalculations of 100 and 300 ms give 22 / 400 = 5.50 %, where averaging 10 % and 4 % would
  // give 7 %.
  std::printf("edit mean\t%.3f ms\t%.2f %% of the full recalculation\n", editTotal / times,
              total > 0 ? 100 * editTotal / total : 0.0);
  std::printf("cells recomputed after the edit\t%zu\n", recomputed.size());
  for (const auto& c : recomputed) std::printf("\t%s\n", c.c_str());
  return 0;
}

// The ".cor" text of the return on standard output; status 1 with the problems when the
// filing map cannot produce it.
Failure cmdCor(const std::string& in) {
  ReturnSession session;
  openChecked(session, in, false);
  // Brings the values up to date first, because the text is made from the document.
  session.recalculate();
  try {
    ld::T2CIFData cif(&session.document());
    // The whole text is built before any of it is written, so a generation error leaves standard
    // output empty.
    std::string text = cif.dotCorLatin1();
    // Written as counted bytes, with no line end added, because the text is Latin-1 and is the
    // command's whole output.
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return Failure{0, ""};
  } catch (const ld::CorGenerationError& e) {
    // All the problems go on one line, joined by "; ". The exception's own text is used only when
    // it lists none. Any other exception passes through to main and ends with status 2.
    std::string message = "the .cor text cannot be generated: ";
    bool first = true;
    for (const auto& p : e.problems()) {
      message += (first ? "" : "; ") + p;
      first = false;
    }
    if (e.problems().empty()) message += e.what();
    return Failure{1, message};
  }
}

// The Alberta return summary as the return window makes it: for each copy of form AT_RSI, its
// page line ("== 1  of  2") and its line cells up to the last one filled. Status 1 with the
// failures when the summary map cannot give every line (the lines it gives are printed).
Failure cmdRsi(const std::string& in) {
#ifdef LD_RETURNTOOL_ALBERTA
  ReturnSession session;
  openChecked(session, in, false);
  session.recalculate();
  ld::AT1_RSI rsi(session.document());
  // Must run before the copies are counted and their cells read, since both are looked up on the
  // form the summary is made in.
  rsi.generateRSI();
  auto& doc = session.document();
  const int copies = doc.formInstanceCount(rsi.rsiPageName());
  for (int c = 0; c < copies; ++c) {
    // c counts copies from 0. A cell with no stored value reads as an empty text, the same as a
    // blank line.
    auto text = [&](const std::string& cell) {
      auto v = doc.storedCellValue(rsi.rsiPageName(), c, cell);
      return v ? v->stringValue() : std::string();
    };
    // Empty cells are dropped only from the end, so blank lines inside the summary keep their
    // place: "A", "", "B", "", "" prints A, a blank line and B.
    std::vector<std::string> lines;
    for (int i = 1; i <= rsi.maxRSILines(); ++i) lines.push_back(text("rsiLine" + std::to_string(i)));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::cout << "== " << text("pageNoOf") << "\n";
    for (const auto& l : lines) std::cout << l << "\n";
  }
  // By now the lines that could be made are on standard output; the failures only add the message
  // and status 1.
  if (rsi.failures().empty()) return Failure{0, ""};
  std::string message = "the Alberta summary is incomplete: ";
  for (size_t i = 0; i < rsi.failures().size(); ++i) message += (i ? "; " : "") + rsi.failures()[i];
  return Failure{1, message};
#else
  (void)in;
  return Failure{1, "the Alberta summary is not built in this version"};
#endif
}

Failure cmdPdf(const std::vector<std::string>& args) {
  ReturnSession session;
  openChecked(session, args[0], false);
  // Opening and recalculating happen in either build, so a file that cannot be opened is status 2
  // even where PDF printing is not available.
  session.recalculate();
#ifdef LD_RETURNTOOL_PDF
  // An empty text means success; any other text is the error, thrown so that it ends with status
  // 2, unlike the missing feature below.
  std::string error = printReturnToPdf(session.document(), args[1]);
  if (!error.empty()) throw ToolError(error);
  return Failure{0, ""};
#else
  return Failure{1, "PDF printing is not available in this build"};
#endif
}

// The values and forms in the order the command line gave them: the n-th appearance of an option
// in the parse order takes its n-th value.
std::vector<Action> actionsInOrder(const CLI::App& command, const CLI::Option* assignments, const CLI::Option* forms) {
  std::vector<Action> out;
  // One counter per option. For "--set P.A=1 --add-form F --set P.B=2" the parse order is set,
  // form, set, which takes value 0, form 0 and value 1. This relies on each appearance bringing
  // exactly one value, which repeated arranges for the named options. Other options in the parse
  // order are passed over.
  size_t nextAssignment = 0, nextForm = 0;
  for (const CLI::Option* o : command.parse_order()) {
    if (o == assignments) out.push_back(Action{parseAssignment(o->results().at(nextAssignment++)), {}});
    if (o == forms) out.push_back(Action{{}, parseFormRequest(o->results().at(nextForm++))});
  }
  return out;
}

// An option that takes one value each time it is given.
CLI::Option* repeated(CLI::App* command, const std::string& name, std::vector<std::string>& into,
                      const std::string& help) {
  // A vector option would otherwise also take the words after its value. In "set", "--add-form F
  // P.A=1" would then read the assignment as a second form.
  return command->add_option(name, into, help)->allow_extra_args(false)->type_name("");
}

// Declares the commands with their options bound to local variables, parses, sets up the
// environment, then runs the one command chosen. The locals must outlive app.parse, which writes
// into them.
int run(int argc, char** argv, std::ostream& errors) {
  CLI::App app("returntool: drives the engine without a display, for end-to-end tests, benchmarks and\n"
               "batch checks",
               "returntool");
  app.footer(kFooter);
  app.require_subcommand(1);
  app.get_formatter()->column_width(36);
  // Lets --accept-changed stand after the command name as well as before it. Subcommands copy this
  // setting when they are added, so it has to precede the add_subcommand calls.
  app.fallthrough();
  app.add_flag("--accept-changed", gAcceptChanged,
               "opens a return file whose checksum says it was changed outside the program");

  auto* cNew = app.add_subcommand("new",
      "creates a return (province code as the province tables number them, default 5, Ontario;\n"
      "company type 1 to 6, 1 a Canadian-controlled private corporation), loads the forms the\n"
      "province requires, adds the forms and sets the values in the order given, recalculates, saves");
  NewArgs newArgs;
  std::vector<std::string> newSets, newForms;
  cNew->add_option("OUT.t213", newArgs.out)->required();
  cNew->add_option("--province", newArgs.province, "CODE")->type_name("");
  cNew->add_option("--company-type", newArgs.companyType, "CODE")->type_name("");
  cNew->add_option("--fy-start", newArgs.id.fyStart, "YYYY-MM-DD")->type_name("");
  cNew->add_option("--fy-end", newArgs.id.fyEnd, "YYYY-MM-DD")->type_name("");
  cNew->add_option("--bn", newArgs.id.businessNumber, "NINE_DIGITS")->type_name("");
  cNew->add_option("--alberta-can", newArgs.id.albertaAccount, "DIGITS")->type_name("");
  // The option pointers are kept because actionsInOrder recognises each appearance by comparing
  // against them.
  auto* newSet = repeated(cNew, "--set", newSets, "PAGE.CELL[#COPY]=VALUE (repeatable)");
  auto* newForm = repeated(cNew, "--add-form", newForms, "FORM[#COPIES] (repeatable)");

  auto* cSet = app.add_subcommand("set", "opens, adds forms and sets values in the order given, recalculates and saves");
  std::string setIn, setOut;
  std::vector<std::string> setValues, setForms;
  cSet->add_option("IN.t213", setIn)->required();
  cSet->add_option("OUT.t213", setOut)->required();
  auto* setForm = repeated(cSet, "--add-form", setForms, "FORM[#COPIES] (repeatable)");
  // Not required, because a command that only adds forms is valid; cmdSet refuses the case where
  // both are absent.
  auto* setValue = cSet->add_option("PAGE.CELL[#COPY]=VALUE", setValues);

  auto* cRoll = app.add_subcommand("rollforward",
      "a new return rolled forward from the first return of last year's saved file (.t212 or .t213),\n"
      "saved as OUT; a value of last year its cell cannot hold is not carried and is named on standard error");
  // Sized up front because the options are bound to the elements themselves; growing the vector
  // before the parse would leave those references dangling.
  std::vector<std::string> rollFiles(2);
  cRoll->add_option("LAST", rollFiles[0])->required();
  cRoll->add_option("OUT.t213", rollFiles[1])->required();

  auto* cGet = app.add_subcommand("get", "prints PAGE.CELL<TAB>VALUE for each cell");
  // Holds only the file during the parse, for the same reason; the cells are gathered separately
  // and appended after it.
  std::vector<std::string> getArgs(1);
  std::vector<std::string> getCells;
  cGet->add_option("IN.t213", getArgs[0])->required();
  cGet->add_option("PAGE.CELL[#COPY]", getCells)->required();

  auto* cForms = app.add_subcommand("forms", "prints FORM<TAB>COPIES for each form of the return");
  std::string formsIn;
  cForms->add_option("IN.t213", formsIn)->required();

  auto* cDiag = app.add_subcommand("diagnostics",
      "prints SEVERITY<TAB>NAME<TAB>PAGE.ELEMENT<TAB>TITLE for each failing diagnostic");
  std::string diagIn;
  cDiag->add_option("IN.t213", diagIn)->required();

  auto* cRecalc = app.add_subcommand("recalc",
      "forces N full recalculations, printing each one's time; with --edit, each is followed by the\n"
      "edit and the recalculation of the cells it made stale (timed together, the scripts run\n"
      "counted), and the cells the first edit recomputed are listed");
  std::string recalcIn, recalcTimes, recalcEdit;
  cRecalc->add_option("IN.t213", recalcIn)->required();
  // When the option is given more than once, the last value counts.
  cRecalc->add_option("--times", recalcTimes, "N")->type_name("")->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  cRecalc->add_option("--edit", recalcEdit, "PAGE.CELL[#COPY]=VALUE")->type_name("")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

  auto* cCor = app.add_subcommand("cor",
      "the .cor text on standard output (exit status 1 when the filing map cannot produce it)");
  std::string corIn;
  cCor->add_option("IN.t213", corIn)->required();

  auto* cRsi = app.add_subcommand("rsi",
      "the Alberta return summary lines as form AT_RSI holds them, each copy's page line (\"== 1  of  2\")\n"
      "and its lines (exit status 1 when the summary map cannot give every line)");
  std::string rsiIn;
  cRsi->add_option("IN.t213", rsiIn)->required();

  auto* cPdf = app.add_subcommand("pdf", "every page of the loaded forms, in print order, to PDF");
  std::vector<std::string> pdfFiles(2);
  cPdf->add_option("IN.t213", pdfFiles[0])->required();
  cPdf->add_option("OUT.pdf", pdfFiles[1])->required();

  auto* cGifi = app.add_subcommand("gifi",
      "imports the GIFI file FILE as the Import GIFI command does, prints each skipped line and its\n"
      "reason on standard error, recalculates and saves; nothing is saved (exit status 2) when no\n"
      "line was imported");
  std::vector<std::string> gifiFiles(3);
  cGifi->add_option("IN.t213", gifiFiles[0])->required();
  cGifi->add_option("FILE", gifiFiles[1])->required();
  cGifi->add_option("OUT.t213", gifiFiles[2])->required();

  if (argc < 2) {
    errors << app.help();
    return 2;
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.front() == "help") args.front() = "--help";
  // Only the first word is examined, so that a mistyped command gets a plain message. A first word
  // starting with "-" is left to the parser, since options may precede the command.
  const auto known = app.get_subcommands([&](const CLI::App* c) { return c->check_name(args.front()); });
  if (args.front().rfind("-", 0) != 0 && known.empty())
    throw ToolError("unknown command '" + args.front() + "' (see returntool --help)");
  // CLI11's parse of a vector takes the arguments from its back, so they are handed over in
  // reverse.
  std::reverse(args.begin(), args.end());
  try {
    app.parse(args);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError& e) {
    // The help requests above are ParseErrors too, so their handlers have to come first.
    throw ToolError(std::string(e.what()) + " (see returntool --help)");
  }

  // Created after the parse, so help and usage errors never make a temporary folder, and before
  // any ReturnSession. It lives until run returns, outlasting the sessions, which are local to the
  // commands.
  ToolEnvironment env;
  int status = 0;
  // Exactly one command was required, so only one of these tests holds; a subcommand converts to
  // true when it was parsed.
  if (*cNew) {
    newArgs.actions = actionsInOrder(*cNew, newSet, newForm);
    status = cmdNew(newArgs, errors);
  }
  if (*cSet) status = cmdSet(setIn, setOut, actionsInOrder(*cSet, setValue, setForm), errors);
  if (*cRoll) status = cmdRollForward(rollFiles);
  if (*cGet) {
    getArgs.insert(getArgs.end(), getCells.begin(), getCells.end());
    status = cmdGet(getArgs);
  }
  if (*cGifi) status = cmdGifi(gifiFiles, errors);
  if (*cForms) status = cmdForms(formsIn);
  if (*cDiag) status = cmdDiagnostics(diagIn);
  if (*cRecalc) status = cmdRecalc(recalcIn, recalcTimes, recalcEdit);
  if (*cCor || *cPdf || *cRsi) {
    Failure f = *cCor ? cmdCor(corIn) : *cRsi ? cmdRsi(rsiIn) : cmdPdf(pdfFiles);
    // Flushed first, so that partial output, such as an incomplete summary, comes before the
    // message about it.
    std::cout.flush();
    if (f.status != 0) errors << "returntool: " << f.message << std::endl;
    return f.status;
  }
  std::cout.flush();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed output pipe ends the output, not the process: the temporary folder still goes.
  signal(SIGPIPE, SIG_IGN);
  quietEngineLog();
  try {
    // Every exception from here ends in one line on standard error and status 2, after flushing
    // the output already printed.
    return run(argc, argv, std::cerr);
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "returntool: " << e.what() << std::endl;
  } catch (...) {
    std::cout.flush();
    std::cerr << "returntool: unexpected failure" << std::endl;
  }
  return 2;
}
