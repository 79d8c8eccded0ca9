// The window program as a shell or the desktop entry starts it: what it
// refuses before any window, which file and port it takes, its help, and the
// two review modes, argument by argument.
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <string>

#include "qt_tests.h"

namespace {

// The status of a row whose window is up with its file opened; the test
// then ends the program.
constexpr int kRuns = -1;

// Written into every prepared file, so any file the program opens holds the same settings text.
constexpr const char* kSettings = "110,21030,\r\n\r\n1.71\r\n";

// The names of the files opened in a folder, as the kernel reports them; it
// keeps the events until they are read.
class FileOpens {
 public:
  // A non-blocking descriptor lets Names return at once when no events wait; the watch is added
  // only when inotify_init1 succeeded.
  explicit FileOpens(const QString& folder) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) watch_ = inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN);
  }
  ~FileOpens() {
    if (fd_ >= 0) close(fd_);
  }
  FileOpens(const FileOpens&) = delete;
  FileOpens& operator=(const FileOpens&) = delete;
  bool Watching() const { return watch_ >= 0; }
  // Drains every waiting event and appends to names_, so a later call still lists files opened
  // before an earlier call; repeated opens give repeated names.
  QStringList Names() {
    // Aligned because the bytes read are cast to inotify_event.
    alignas(inotify_event) char buffer[4096];
    ssize_t length;
    while ((length = read(fd_, buffer, sizeof buffer)) > 0) {
      for (char* at = buffer; at < buffer + length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        // Events about the watched folder itself carry no name (len 0) and are skipped.
        if (event->len > 0) names_ << QFile::decodeName(event->name);
        // Each record is a fixed header followed by len bytes of name, so the next record starts
        // after both.
        at += sizeof(inotify_event) + event->len;
      }
    }
    return names_;
  }

 private:
  // -1 marks a failed init or watch; Watching checks only watch_.
  int fd_ = -1;
  int watch_ = -1;
  QStringList names_;
};

// A pseudo-terminal in the place of a serial port: what the program sends
// the device is read at its other end.
class PortLine {
 public:
  PortLine() {
    // Non-blocking so Received returns at once when nothing was sent; path_ stays empty if any
    // step fails, which the test checks.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
      path_ = QString::fromLocal8Bit(ptsname(master_));
    }
  }
  ~PortLine() {
    if (master_ >= 0) close(master_);
  }
  PortLine(const PortLine&) = delete;
  PortLine& operator=(const PortLine&) = delete;
  const QString& Path() const { return path_; }
  // Appends everything waiting to received_ and returns the whole history, so a later call still
  // contains earlier lines.
  QByteArray Received() {
    char buffer[256];
    ssize_t length;
    while ((length = read(master_, buffer, sizeof buffer)) > 0)
      received_.append(buffer, length);
    return received_;
  }

 private:
  int master_ = -1;
  QString path_;
  QByteArray received_;
};

// What the program itself says on standard error, without Qt's notes.
QString ProgramLines(const QByteArray& err) {
  QStringList lines;
  for (const QString& line : QString::fromUtf8(err).split('\n')) {
    // Qt's own warnings don't start with "tarnwick", so only the program's lines remain, joined
    // with '\n' for direct comparison.
    if (line.startsWith("tarnwick")) lines << line;
  }
  return lines.join('\n');
}

// Runs until the condition holds or the process ends, at most 20 seconds.
bool RunsUntil(QProcess& process, const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  // The condition is checked before the process state, so a condition already met counts even if
  // the process has ended.
  while (!done()) {
    if (process.state() == QProcess::NotRunning || timer.elapsed() > 20000) return false;
    // Waits at most 50 ms per turn, then checks again.
    process.waitForFinished(50);
  }
  return true;
}

}  // namespace

class StartupArgumentsTest : public QObject {
  Q_OBJECT

 private slots:
  void eachArgumentAsTheUserGivesIt_data() {
    // Column comments give each column's meaning; the body replaces "FOLDER" with the temporary
    // folder's path.
    QTest::addColumn<QStringList>("args");  // "FOLDER" stands for the working folder
    QTest::addColumn<int>("status");        // kRuns: the window is up
    QTest::addColumn<QString>("out");       // what standard output begins with
    QTest::addColumn<QString>("err");       // the program's own lines on standard error
    QTest::addColumn<QString>("opened");    // the file of the folder it opens, "" for none
    QTest::addColumn<bool>("identifies");   // whether it asks the device on COM2
    // Suffixes shared by the refusal messages below.
    const QString seeHelp = "\ntarnwick --help lists what it takes";
    const QString leadName = "(a file whose name begins with \"-\" goes after --)";

    QTest::newRow("a file") << QStringList{"office.TWK"} << kRuns << ""
                            << ""
                            << "office.TWK" << false;
    QTest::newRow("a file by its full name after --, as the desktop entry gives it")
        << QStringList{"--", "FOLDER/office.TWK"} << kRuns << ""
        << ""
        << "office.TWK" << false;
    QTest::newRow("a name beginning with - after --") << QStringList{"--", "-x.TWK"} << kRuns << ""
                                                      << ""
                                                      << "-x.TWK" << false;
    QTest::newRow("a switch before --") << QStringList{"/2", "--", "-x.TWK"} << kRuns << ""
                                        << ""
                                        << "-x.TWK" << true;
    QTest::newRow("a switch after the file") << QStringList{"office.TWK", "/2"} << kRuns << ""
                                             << ""
                                             << "office.TWK" << true;
    // Qt takes "-platform offscreen" for itself, so only "--" and the file named "-platform" reach
    // the program.
    QTest::newRow("a name Qt would take for its own option, after --")
        << QStringList{"-platform", "offscreen", "--", "-platform"} << kRuns << ""
        << ""
        << "-platform" << false;
    QTest::newRow("--help after --") << QStringList{"--", "--help"} << kRuns << ""
                                     << ""
                                     << "--help" << false;

    // Refusals exit with 2 before any window, so no file is opened and nothing is sent on COM2.
    QTest::newRow("an unknown option")
        << QStringList{"-x.TWK"} << 2 << ""
        << "tarnwick: unknown option -x.TWK " + leadName + seeHelp << "" << false;
    QTest::newRow("an unknown option after a switch")
        << QStringList{"/2", "--verbose"} << 2 << ""
        << "tarnwick: unknown option --verbose" + seeHelp << "" << false;
    QTest::newRow("Qt's option is taken, not ours")
        << QStringList{"-platform", "offscreen", "-x.TWK"} << 2 << ""
        << "tarnwick: unknown option -x.TWK " + leadName + seeHelp << "" << false;
    QTest::newRow("a mistyped switch before a file")
        << QStringList{"/5", "office.TWK"} << 2 << ""
        << "tarnwick: unknown switch /5: the ports are /1 to /4 (a file named so goes after --)" +
               seeHelp
        << "" << false;
    QTest::newRow("two files") << QStringList{"office.TWK", "other.TWK"} << 2 << ""
                               << "tarnwick: more than one file (office.TWK, other.TWK): the "
                                  "window opens one" +
                                      seeHelp
                               << "" << false;
    QTest::newRow("a file and one after --")
        << QStringList{"office.TWK", "--", "-x.TWK"} << 2 << ""
        << "tarnwick: more than one file (office.TWK, -x.TWK): the window opens one" + seeHelp << ""
        << false;
    QTest::newRow("two switches") << QStringList{"/2", "/3", "office.TWK"} << 2 << ""
                                  << "tarnwick: one port switch only: /2 and /3" + seeHelp << ""
                                  << false;
    QTest::newRow("--dump-ui with more")
        << QStringList{"--dump-ui", "office.TWK"} << 2 << ""
        << "tarnwick: --dump-ui takes no arguments" + seeHelp << "" << false;
    QTest::newRow("--screenshots without a folder")
        << QStringList{"--screenshots"} << 2 << ""
        << "tarnwick: --screenshots takes a folder and at most one page or dialog" + seeHelp << ""
        << false;
    QTest::newRow("--screenshots with more")
        << QStringList{"--screenshots", "FOLDER", "TabData1", "office.TWK"} << 2 << ""
        << "tarnwick: --screenshots takes a folder and at most one page or dialog" + seeHelp << ""
        << false;
    QTest::newRow("an empty argument")
        << QStringList{""} << 2 << ""
        << "tarnwick: an empty argument names no file" + seeHelp << "" << false;

    // Help exits with 0 and standard output begins with the usage line.
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: tarnwick [/1|/2|/3|/4]"
                            << ""
                            << "" << false;
    // -h still gives help after a switch and a file, and no file is opened.
    QTest::newRow("-h after a switch and a file")
        << QStringList{"/2", "office.TWK", "-h"} << 0 << "Usage: tarnwick [/1|/2|/3|/4]"
        << ""
        << "" << false;
    QTest::newRow("--dump-ui") << QStringList{"--dump-ui"} << 0 << "FormSetDA128\tform\t"
                               << ""
                               << "" << false;
    // The screenshot mode writes one PNG into the folder, and the watch sees it opened.
    QTest::newRow("--screenshots of one dialog")
        << QStringList{"--screenshots", "FOLDER", "FormDA128Version"} << 0 << ""
        << ""
        << "FormDA128Version.png" << false;
  }
  void eachArgumentAsTheUserGivesIt() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QString, opened);
    QFETCH(bool, identifies);
    QTemporaryDir folder;
    // Every name any row opens exists in the folder, including "-platform" and "--help" for the
    // rows that pass them after --.
    for (const char* name : {"office.TWK", "other.TWK", "-x.TWK", "-platform", "--help"}) {
      QFile file(folder.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(kSettings);
    }
    for (QString& arg : args)
      arg.replace("FOLDER", folder.path());
    // COM2 is the only port that reaches a readable line; rows with identifies true look for
    // "ATI2I3" on it.
    PortLine com2;
    QVERIFY(!com2.Path().isEmpty());
    FileOpens opens(folder.path());
    QVERIFY(opens.Watching());

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window start without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // COM1, COM3 and COM4 point at a path that does not exist, so only a /2 switch reaches com2.
    for (const char* port : {"1", "3", "4"})
      environment.insert(QString("TARNWICK_COM") + port, "/nonexistent/tty");
    environment.insert("TARNWICK_COM2", com2.Path());
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder.path());
    program.start(TARNWICK_PROGRAM, args);
    QVERIFY(program.waitForStarted(10000));

    if (status == kRuns) {
      // Waits for the opened file first, then, only on rows that identify, for "ATI2I3\r" on COM2.
      const bool open = RunsUntil(program, [&] { return opens.Names().contains(opened); });
      const bool asked =
          !identifies || RunsUntil(program, [&] { return com2.Received().contains("ATI2I3\r"); });
      // Read before kill, because after kill the process is not running whatever happened before.
      const bool running = program.state() == QProcess::Running;
      // Killed before the checks, because a failing QVERIFY2 returns from the function and would
      // leave the program running.
      program.kill();
      program.waitForFinished(10000);
      QVERIFY2(open, qPrintable("not opened: " + opened + "; opened: " + opens.Names().join(", ") +
                                "; " + QString::fromUtf8(program.readAllStandardError())));
      QVERIFY2(asked, com2.Received().constData());
      QVERIFY2(running, "the window program ended by itself");
    } else {
      // Refusal and listing rows must end by themselves within 20 s; a hung process is killed
      // before the check fails.
      const bool ended = program.waitForFinished(20000);
      if (!ended) {
        program.kill();
        program.waitForFinished(10000);
      }
      QVERIFY2(ended, "the window program is still running");
      QCOMPARE(program.exitStatus(), QProcess::NormalExit);
      QCOMPARE(program.exitCode(), status);
      const QString written = QString::fromUtf8(program.readAllStandardOutput());
      // An empty expected output means nothing at all may be written; otherwise the output only
      // has to begin with it.
      QVERIFY2(out.isEmpty() ? written.isEmpty() : written.startsWith(out), qPrintable(written));
      // No settings file was read: a refusal comes before the program.
      QStringList seen = opens.Names();
      // Duplicates are dropped because the same file may be opened more than once; only the
      // screenshot row expects a name.
      seen.removeDuplicates();
      QCOMPARE(seen, opened.isEmpty() ? QStringList{} : QStringList{opened});
    }
    // Checked on both branches: the program's own stderr lines, and whether "ATI2I3" ever reached
    // COM2.
    QCOMPARE(ProgramLines(program.readAllStandardError()), err);
    QCOMPARE(com2.Received().contains("ATI2I3"), identifies);
  }

  void aListingNobodyGotIsAFailure_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("-h") << QStringList{"-h"};
    QTest::newRow("--help after a switch") << QStringList{"/2", "--help"};
    QTest::newRow("--dump-ui") << QStringList{"--dump-ui"};
  }
  void aListingNobodyGotIsAFailure() {
    QFETCH(QStringList, args);
    QProcess program;
    // /dev/full makes every write to standard output fail, so each listing must end with status 1
    // and the one message below.
    program.setStandardOutputFile("/dev/full");
    program.start(TARNWICK_PROGRAM, args);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(ProgramLines(program.readAllStandardError()),
             QString("tarnwick: cannot write to standard output"));
  }
};

// Factory used by the test runner.
std::unique_ptr<QObject> MakeStartupArgumentsTest() {
  return std::make_unique<StartupArgumentsTest>();
}

#include "startup_arguments_test.moc"
