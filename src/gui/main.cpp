// The window program: start-up switches, the Qt rendering of the forms, and
// the two review modes that write pictures or the control tree and exit.
#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <QTranslator>
#include <cstring>
#include <iostream>

#include "app/program.h"
#include "app/startup_arguments.h"
#include "gui/screenshots.h"
#include "gui/window_program.h"
#include "qt/program_setup.h"
#include "qt/program_style.h"
#include "qt/qt_dialogs.h"
#include "toolkit/ui_dump.h"

using namespace tarnwick;

namespace {

void Usage(std::ostream& out) {
  // The layout help2man reads for the manual page: "Usage:" and "or:" lines
  // make its synopsis, and options two spaces from their texts its list.
  out << "Usage: tarnwick [/1|/2|/3|/4] [[--] FILE.TWK]\n"
         "  or:  tarnwick --screenshots DIR [SHEET]\n"
         "  or:  tarnwick --dump-ui\n"
         "Edits the settings of a DA128 ISDN terminal adapter.\n"
         "\n"
         "  /1 ... /4        identify the device on COM1 ... COM4 at start-up\n"
         "  FILE.TWK         open this settings file at start-up\n"
         "  --               end of the switches: the argument after it is the file,\n"
         "                   even when its name begins with \"-\" or \"/\"\n"
         "  --screenshots DIR [SHEET]\n"
         "                   write a PNG of every page and dialog (or of SHEET)\n"
         "                   into DIR without showing a window, and exit\n"
         "  --dump-ui        print every control with its texts, hint, enabled flag\n"
         "                   and value, one per line, tab-separated, and exit\n"
         "  --help           show this text\n"
         "\n"
         "An argument it cannot place (an unknown option, a second file) is named on\n"
         "standard error, and it exits with status 2 without opening a window. Qt's\n"
         "own options (such as -platform NAME) are taken before the --.\n";
}

// The help nobody received is no help given: a full disk or a closed pipe
// behind standard output fails, with 1 as --screenshots fails when it cannot
// write its pictures.
// 0 once what went to standard output got there; a full disk or a closed pipe must not pass for
// a listing that was written.
int StandardOutputWritten() {
  if (std::cout.flush()) return 0;
  std::cerr << "tarnwick: cannot write to standard output\n";
  return 1;
}

int ShowUsage() {
  Usage(std::cout);
  return StandardOutputWritten();
}

// "--help" or "-h" among the switches; after "--" it would be the file.
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

int DumpUi(const std::vector<std::string>& args) {
  toolkit::ScriptedDialogs dialogs;
  dialogs.EchoToStderr(true);  // nobody is there to press OK
  toolkit::ManualDispatcher dispatcher;
  app::Program program(dialogs, dispatcher, app::PlacesOfThisProgram(), {});
  for (toolkit::Form* form : program.App().Forms())
    toolkit::DumpControlTree(*form, std::cout);
  return StandardOutputWritten();
}

void SetUpFonts() {
  QFont font;
  // The layouts were measured with MS P Gothic, asked for first by name;
  // Debian's IPA P Gothic has the same proportional metrics and stands in.
  font.setFamilies(
      {"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "IPAGothic", "Noto Sans CJK JP"});
  font.setPixelSize(12);
  QApplication::setFont(font);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool dumpUi = !args.empty() && args[0] == "--dump-ui";
  const bool screenshots = !args.empty() && args[0] == "--screenshots";
  // The review modes take nothing more than their own arguments.
  if ((dumpUi && args.size() > 1) || (screenshots && (args.size() < 2 || args.size() > 3))) {
    std::cerr << "tarnwick: " << args[0] << " takes "
              << (dumpUi ? "no arguments" : "a folder and at most one page or dialog") << "\n"
              << "tarnwick --help lists what it takes\n";
    return 2;
  }
  if (dumpUi) return DumpUi(args);
  if (!screenshots && AsksForHelp(args)) return ShowUsage();
  if (screenshots && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }

  // Qt takes its own options (-platform NAME, -style NAME ...) out of the
  // arguments it is given, and is given those before "--" only: after it,
  // every argument is the file, whatever its name.
  int qtArgc = 1;
  while (qtArgc < argc && std::strcmp(argv[qtArgc], "--") != 0)
    ++qtArgc;
  const int endOfSwitches = qtArgc;
  std::vector<char*> qtArgv(argv, argv + qtArgc);
  qtArgv.push_back(nullptr);
  QApplication qapp(qtArgc, qtArgv.data());
  std::vector<std::string> startArgs(qtArgv.begin() + 1, qtArgv.begin() + qtArgc);
  startArgs.insert(startArgs.end(), argv + endOfSwitches, argv + argc);
  if (!screenshots) {
    // Refused before any window: a window that started as though the
    // argument had not been there would leave the user guessing.
    const app::StartupArguments read = app::ReadStartupArguments(startArgs);
    for (const std::string& problem : read.problems)
      std::cerr << "tarnwick: " << problem << "\n";
    if (!read.problems.empty()) {
      std::cerr << "tarnwick --help lists what it takes\n";
      return 2;
    }
  }

  QApplication::setStyle(new qt::ProgramStyle(QStyleFactory::create("Fusion")));
  SetUpFonts();
  // Before any window: a widget takes Qt's texts when it is made.
  QTranslator qtTexts;
  qt::LoadJapaneseQtTexts(qtTexts);
  // Before the program: start-up checks the kept window position against them.
  const qt::ScreenAreasFromQt screenAreas;
  qt::QtDialogs realDialogs;
  toolkit::ScriptedDialogs silentDialogs;
  silentDialogs.EchoToStderr(true);
  toolkit::Dialogs& dialogs = screenshots ? static_cast<toolkit::Dialogs&>(silentDialogs)
                                          : static_cast<toolkit::Dialogs&>(realDialogs);

  qt::WindowProgram windows(dialogs, app::PlacesOfThisProgram(),
                            screenshots ? std::vector<std::string>{} : startArgs);

  if (screenshots) {
    const QString sheet = args.size() > 2 ? QString::fromStdString(args[2]) : QString();
    const int written = qt::WriteScreenshots(windows.Program(), windows.Windows(),
                                             QString::fromStdString(args[1]), sheet);
    if (written < 0) return 1;
    if (written == 0) {
      std::cerr << "no page or dialog named " << sheet.toStdString() << "\n";
      return 2;
    }
    return 0;
  }

  return windows.Exec();
}
