// The window program: start-up switches, the Qt rendering of the forms, and
// the two review modes that write pictures or the control tree and exit.
#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <QTranslator>
#include <cstring>
#include <iostream>

#include "app/program.h"
#include "gui/screenshots.h"
#include "gui/window_program.h"
#include "qt/program_setup.h"
#include "qt/program_style.h"
#include "qt/qt_dialogs.h"
#include "toolkit/ui_dump.h"

using namespace tarnwick;

namespace {

void Usage() {
  // The layout help2man reads for the manual page: "Usage:" and "or:" lines
  // make its synopsis, and options two spaces from their texts its list.
  std::cout << "Usage: tarnwick [/1|/2|/3|/4] [FILE.TWK]\n"
               "  or:  tarnwick --screenshots DIR [SHEET]\n"
               "  or:  tarnwick --dump-ui\n"
               "Edits the settings of a DA128 ISDN terminal adapter.\n"
               "\n"
               "  /1 ... /4        identify the device on COM1 ... COM4 at start-up\n"
               "  FILE.TWK         open this settings file at start-up\n"
               "  --screenshots DIR [SHEET]\n"
               "                   write a PNG of every page and dialog (or of SHEET)\n"
               "                   into DIR without showing a window, and exit\n"
               "  --dump-ui        print every control with its texts, hint, enabled flag\n"
               "                   and value, one per line, tab-separated, and exit\n"
               "  --help           show this text\n";
}

int DumpUi(const std::vector<std::string>& args) {
  toolkit::ScriptedDialogs dialogs;
  dialogs.EchoToStderr(true);  // nobody is there to press OK
  toolkit::ManualDispatcher dispatcher;
  app::Program program(dialogs, dispatcher, app::PlacesOfThisProgram(), {});
  for (toolkit::Form* form : program.App().Forms())
    toolkit::DumpControlTree(*form, std::cout);
  return 0;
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
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    Usage();
    return 0;
  }
  if (!args.empty() && args[0] == "--dump-ui") return DumpUi(args);
  const bool screenshots = !args.empty() && args[0] == "--screenshots";
  if (screenshots && args.size() < 2) {
    Usage();
    return 2;
  }
  if (screenshots && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }

  QApplication qapp(argc, argv);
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
                            screenshots ? std::vector<std::string>{} : args);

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
