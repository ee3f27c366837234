// returntool: drives the engine without a display, for end-to-end tests, benchmarks and
// batch checks. Exit status 0 on success, 1 when a feature is not available (or the .cor
// text cannot be generated),
// 2 on any error (one line on standard error).
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <streambuf>
#include <string>
#include <vector>

#include "efiling/gifi/GIFIImport.h"
#include "efiling/mapping/T2CIFData.h"
#include "tools/returntool/PdfCommand.h"
#include "tools/returntool/ReturnSession.h"

namespace {

using namespace ld::returntool;

const char* kUsage =
    "usage: returntool COMMAND ...\n"
    "\n"
    "  new OUT.t213 [--province CODE] [--company-type CODE] [--fy-start YYYY-MM-DD]\n"
    "               [--fy-end YYYY-MM-DD] [--bn NINE_DIGITS] [--add-form FORM[#COPIES]]...\n"
    "               [--set PAGE.CELL[#COPY]=VALUE]...\n"
    "      creates a return (province code as the province tables number them, default 5,\n"
    "      Ontario; company type 1 to 6, 1 a Canadian-controlled private corporation), loads\n"
    "      the forms the province requires, adds the forms and sets the values in the order\n"
    "      given, recalculates, saves\n"
    "  set IN.t213 OUT.t213 [--add-form FORM[#COPIES]]... [PAGE.CELL[#COPY]=VALUE]...\n"
    "      opens, adds forms and sets values in the order given, recalculates and saves\n"
    "  rollforward LAST OUT.t213            a new return rolled forward from the first return of\n"
    "                                       last year's saved file (.t212 or .t213), saved as OUT\n"
    "  get IN.t213 PAGE.CELL[#COPY]...      prints PAGE.CELL<TAB>VALUE for each cell\n"
    "  forms IN.t213                        prints FORM<TAB>COPIES for each form of the return\n"
    "  diagnostics IN.t213                  prints SEVERITY<TAB>NAME<TAB>PAGE.ELEMENT<TAB>TITLE\n"
    "                                       for each failing diagnostic\n"
    "  recalc IN.t213 [--times N] [--edit PAGE.CELL[#COPY]=VALUE]\n"
    "      forces N full recalculations, printing each one's time; with --edit, each is followed\n"
    "      by the edit and the recalculation of the cells it made stale (timed together, the\n"
    "      scripts run counted), and the cells the first edit recomputed are listed\n"
    "  cor IN.t213                          the .cor text on standard output (exit status 1 when\n"
    "                                       the filing map cannot produce it)\n"
    "  pdf IN.t213 OUT.pdf                  every page of the loaded forms, in print order, to PDF\n"
    "  gifi IN.t213 FILE OUT.t213           imports the GIFI file FILE as the Import GIFI command\n"
    "                                       does, prints each skipped line and its reason on\n"
    "                                       standard error, recalculates and saves; nothing is\n"
    "                                       saved (exit status 2) when no line was imported\n"
    "\n"
    "VALUE: a number, a text, true or false, a date as YYYY-MM-DD, or nothing to clear the\n"
    "cell (a calculated cell then goes back to its script). Numbers are stored as given, as the\n"
    "cell holds them: a rate of 8 % is 0.08; an amount cell refuses a text. A pick-list cell\n"
    "takes the code its list stores, also under a heading of a nested list (ID.Mail4=ON,\n"
    "ID.Line299=541611). #COPY counts from 1. --add-form adds a form as the Add Form\n"
    "command does, and copies until the form has COPIES of them (default 1). A value typed over a\n"
    "calculated cell is recorded as an override (\"AllowOverriding\" is on); a cell that\n"
    "can never be typed into is an error.\n"
    "\n"
    "The preferences are read from a temporary folder, never the user's, unless\n"
    "LEDGERDESK_RETURNTOOL_USE_PREFS=1 is set; they are never saved. The engine's own log\n"
    "lines are shown only with LEDGERDESK_RETURNTOOL_LOG=1.\n"
    "Exit status: 0 done, 1 not available in this build, 2 error.\n";

// The engine logs its own lines to std::cerr; they stay out of returntool's error channel
// unless LEDGERDESK_RETURNTOOL_LOG=1, so that an error is one line.
class NullBuffer : public std::streambuf {
protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
};

class EngineLog {
public:
  EngineLog() : saved_(std::cerr.rdbuf()), errors_(saved_) {
    const char* log = std::getenv("LEDGERDESK_RETURNTOOL_LOG");
    if (!(log && std::string(log) == "1")) std::cerr.rdbuf(&null_);
  }
  ~EngineLog() { std::cerr.rdbuf(saved_); }
  EngineLog(const EngineLog&) = delete;
  EngineLog& operator=(const EngineLog&) = delete;
  std::ostream& errors() { return errors_; }

private:
  NullBuffer null_;
  std::streambuf* saved_;
  std::ostream errors_;
};

struct Failure {
  int status;
  std::string message;
};

int toInt(const std::string& text, const std::string& option) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    throw ToolError("bad " + option + " '" + text + "': expected a whole number");
  return std::stoi(text);
}

void needArgs(const std::vector<std::string>& args, size_t n, const char* usage) {
  if (args.size() < n) throw ToolError(std::string("missing arguments: ") + usage);
}

// One step of new or set: a value to set or a form to add.
struct Action {
  std::optional<CellAssignment> set;
  std::optional<FormRequest> form;
};

void applyActions(ReturnSession& session, const std::vector<Action>& actions) {
  for (const auto& a : actions) {
    if (a.form) session.addForm(*a.form);
    if (a.set) session.set(*a.set);
  }
}

int cmdNew(const std::vector<std::string>& args) {
  needArgs(args, 1, "returntool new OUT.t213 [options]");
  const std::string out = args[0];
  Identification id;
  std::vector<Action> actions;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& opt = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw ToolError(opt + " needs a value");
      return args[++i];
    };
    if (opt == "--province")
      id.province = toInt(value(), opt);
    else if (opt == "--company-type")
      id.companyType = toInt(value(), opt);
    else if (opt == "--fy-start")
      id.fyStart = value();
    else if (opt == "--fy-end")
      id.fyEnd = value();
    else if (opt == "--bn")
      id.businessNumber = value();
    else if (opt == "--set")
      actions.push_back(Action{parseAssignment(value()), {}});
    else if (opt == "--add-form")
      actions.push_back(Action{{}, parseFormRequest(value())});
    else
      throw ToolError("unknown option '" + opt + "' of new");
  }
  ReturnSession session;
  session.createNew(id);
  applyActions(session, actions);
  session.save(out);
  return 0;
}

// set's arguments after the two files: --add-form FORM[#COPIES] and PAGE.CELL=VALUE, in order.
std::vector<Action> setActions(const std::vector<std::string>& args, size_t from) {
  std::vector<Action> out;
  for (size_t i = from; i < args.size(); ++i) {
    if (args[i] == "--add-form") {
      if (i + 1 >= args.size()) throw ToolError("--add-form needs a value");
      out.push_back(Action{{}, parseFormRequest(args[++i])});
    } else if (args[i].rfind("--", 0) == 0) {
      throw ToolError("unknown option '" + args[i] + "' of set");
    } else {
      out.push_back(Action{parseAssignment(args[i]), {}});
    }
  }
  if (out.empty()) throw ToolError("missing arguments: returntool set IN.t213 OUT.t213 [--add-form FORM[#COPIES]]... [PAGE.CELL[#COPY]=VALUE]...");
  return out;
}

void openChecked(ReturnSession& session, const std::string& path, bool writing) {
  session.open(path);
  if (writing && !session.readFailures().empty())
    throw ToolError("the values of " + session.readFailures().front() + " could not be read; not saving");
}

int cmdSet(const std::vector<std::string>& args) {
  needArgs(args, 3, "returntool set IN.t213 OUT.t213 [--add-form FORM[#COPIES]]... [PAGE.CELL[#COPY]=VALUE]...");
  auto actions = setActions(args, 2);
  ReturnSession session;
  openChecked(session, args[0], true);
  applyActions(session, actions);
  session.save(args[1]);
  return 0;
}

int cmdRollForward(const std::vector<std::string>& args) {
  needArgs(args, 2, "returntool rollforward LAST OUT.t213");
  if (args.size() > 2) throw ToolError("rollforward takes two files: LAST OUT.t213");
  std::error_code ec, ec2;
  if (std::filesystem::exists(args[1], ec) &&
      std::filesystem::equivalent(args[0], args[1], ec2) && !ec2)
    throw ToolError("rollforward never writes over last year's file " + args[0]);
  ReturnSession session;
  session.rollForward(args[0]);
  if (!session.readFailures().empty())
    throw ToolError("the values of " + session.readFailures().front() + " could not be read; not saving");
  session.save(args[1]);
  return 0;
}

int cmdGifi(const std::vector<std::string>& args, std::ostream& errors) {
  needArgs(args, 3, "returntool gifi IN.t213 FILE OUT.t213");
  if (args.size() > 3) throw ToolError("gifi takes three files: IN.t213 FILE OUT.t213");
  ReturnSession session;
  openChecked(session, args[0], true);
  ld::GIFIImportReport report = ld::GIFIImport(&session.document()).importFile(args[1]);
  for (const auto& m : report.messages) errors << "returntool: gifi: " << m << '\n';
  if (report.imported == 0) throw ToolError("no line of " + args[1] + " was imported; not saving");
  session.save(args[2]);
  std::cout << "imported\t" << report.imported << "\nskipped\t" << report.skipped << '\n';
  return 0;
}

int cmdGet(const std::vector<std::string>& args) {
  needArgs(args, 2, "returntool get IN.t213 PAGE.CELL[#COPY]...");
  std::vector<CellAddress> cells;
  for (size_t i = 1; i < args.size(); ++i) cells.push_back(parseCellAddress(args[i]));
  ReturnSession session;
  openChecked(session, args[0], false);
  std::vector<std::string> lines;
  for (size_t i = 0; i < cells.size(); ++i) lines.push_back(args[i + 1] + "\t" + session.get(cells[i]));
  for (const auto& l : lines) std::cout << l << '\n';
  return 0;
}

int cmdForms(const std::vector<std::string>& args) {
  needArgs(args, 1, "returntool forms IN.t213");
  if (args.size() > 1) throw ToolError("forms takes one file");
  ReturnSession session;
  openChecked(session, args[0], false);
  for (const auto& [name, copies] : session.forms()) std::cout << name << '\t' << copies << '\n';
  return 0;
}

int cmdDiagnostics(const std::vector<std::string>& args) {
  needArgs(args, 1, "returntool diagnostics IN.t213");
  if (args.size() > 1) throw ToolError("diagnostics takes one file");
  ReturnSession session;
  openChecked(session, args[0], false);
  for (const auto& line : session.failingDiagnostics()) std::cout << line << '\n';
  return 0;
}

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// With --edit: each round times a full recalculation, then the edit with the recalculation of
// the cells it made stale; the cell's first value is put back, untimed, between rounds.
int cmdRecalc(const std::vector<std::string>& args) {
  const char* usage = "returntool recalc IN.t213 [--times N] [--edit PAGE.CELL[#COPY]=VALUE]";
  needArgs(args, 1, usage);
  int times = 1;
  std::optional<CellAssignment> edit;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--times" && i + 1 < args.size())
      times = toInt(args[++i], "--times");
    else if (args[i] == "--edit" && i + 1 < args.size())
      edit = parseAssignment(args[++i]);
    else
      throw ToolError("unknown option '" + args[i] + "' of recalc");
  }
  if (times < 1) throw ToolError("--times must be at least 1");
  ReturnSession session;
  openChecked(session, args[0], false);
  auto& host = session.document().engine();
  std::string before;
  ReturnSession::TypingTarget target;
  if (edit) {
    target = session.typingTarget(*edit);
    session.recalculate();
    before = session.get(edit->address);
  }
  std::set<std::string> recomputed;
  double total = 0, editTotal = 0;
  for (int i = 1; i <= times; ++i) {
    long long passes = host.passCount();
    auto start = std::chrono::steady_clock::now();
    session.recalculate();
    const double ms = msSince(start);
    total += ms;
    if (!edit) {
      std::printf("recalculation %d\t%.3f ms\n", i, ms);
      continue;
    }
    std::printf("recalculation %d\t%.3f ms\t%lld scripts run\n", i, ms, host.passCount() - passes);
    passes = host.passCount();
    if (i == 1)
      host.setPassObserver([&recomputed](const std::string& page, const std::string& cell, int copy) {
        recomputed.insert(page + "." + cell + "#" + std::to_string(copy + 1));
      });
    start = std::chrono::steady_clock::now();
    session.type(*edit, target);
    session.computeStaleCells();
    const double editMs = msSince(start);
    host.setPassObserver(nullptr);
    editTotal += editMs;
    std::printf("edit %d\t%.3f ms\t%lld scripts run\t%.2f %% of the full recalculation\n", i, editMs,
                host.passCount() - passes, ms > 0 ? 100 * editMs / ms : 0.0);
    session.type(CellAssignment{edit->address, before}, target);
    session.computeStaleCells();
  }
  std::printf("mean\t%.3f ms\n", total / times);
  if (!edit) return 0;
  std::printf("edit mean\t%.3f ms\t%.2f %% of the full recalculation\n", editTotal / times,
              total > 0 ? 100 * editTotal / total : 0.0);
  std::printf("cells recomputed after the edit\t%zu\n", recomputed.size());
  for (const auto& c : recomputed) std::printf("\t%s\n", c.c_str());
  return 0;
}

// The ".cor" text of the return on standard output; status 1 with the problems when the
// filing map cannot produce it.
Failure cmdCor(const std::vector<std::string>& args) {
  needArgs(args, 1, "returntool cor IN.t213");
  ReturnSession session;
  openChecked(session, args[0], false);
  session.recalculate();
  try {
    ld::T2CIFData cif(&session.document());
    std::string text = cif.dotCorLatin1();
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return Failure{0, ""};
  } catch (const ld::CorGenerationError& e) {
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

Failure cmdPdf(const std::vector<std::string>& args) {
  needArgs(args, 2, "returntool pdf IN.t213 OUT.pdf");
  ReturnSession session;
  openChecked(session, args[0], false);
  session.recalculate();
#ifdef LD_RETURNTOOL_PDF
  std::string error = printReturnToPdf(session.document(), args[1]);
  if (!error.empty()) throw ToolError(error);
  return Failure{0, ""};
#else
  return Failure{1, "PDF printing is not available in this build"};
#endif
}

int run(const std::vector<std::string>& argv, std::ostream& errors) {
  if (argv.empty()) {
    errors << kUsage;
    return 2;
  }
  const std::string cmd = argv[0];
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    std::cout << kUsage;
    return 0;
  }
  const std::vector<std::string> args(argv.begin() + 1, argv.end());
  if (cmd == "new" || cmd == "set" || cmd == "get" || cmd == "forms" || cmd == "diagnostics" || cmd == "recalc" ||
      cmd == "cor" || cmd == "pdf" || cmd == "rollforward" || cmd == "gifi") {
    ToolEnvironment env;
    int status = 0;
    if (cmd == "new") status = cmdNew(args);
    if (cmd == "set") status = cmdSet(args);
    if (cmd == "rollforward") status = cmdRollForward(args);
    if (cmd == "get") status = cmdGet(args);
    if (cmd == "gifi") status = cmdGifi(args, errors);
    if (cmd == "forms") status = cmdForms(args);
    if (cmd == "diagnostics") status = cmdDiagnostics(args);
    if (cmd == "recalc") status = cmdRecalc(args);
    if (cmd == "cor" || cmd == "pdf") {
      Failure f = cmd == "cor" ? cmdCor(args) : cmdPdf(args);
      std::cout.flush();
      if (f.status != 0) errors << "returntool: " << f.message << std::endl;
      return f.status;
    }
    std::cout.flush();
    return status;
  }
  throw ToolError("unknown command '" + cmd + "' (see returntool --help)");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // A closed output pipe ends the output, not the process: the temporary folder still goes.
  signal(SIGPIPE, SIG_IGN);
  EngineLog log;
  try {
    return run(args, log.errors());
  } catch (const std::exception& e) {
    std::cout.flush();
    log.errors() << "returntool: " << e.what() << std::endl;
  } catch (...) {
    std::cout.flush();
    log.errors() << "returntool: unexpected failure" << std::endl;
  }
  return 2;
}
