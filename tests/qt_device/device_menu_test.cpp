// The Test menu driven through its items under Qt's own event loop and
// dispatcher, against the stand-in: the refusal and the time-out meet the
// watcher thread here exactly as in the window.
#include <QApplication>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "app/program.h"
#include "comm/device_link.h"
#include "da128sim.h"
#include "qt/qt_dispatcher.h"
#include "qt_device_tests.h"
#include "toolkit/toolkit.h"

using namespace tarnwick;

class DeviceMenuTest : public QObject {
  Q_OBJECT

  struct Window {
    // Declared before program so they outlive it; the destructor also resets program before
    // stopping device.
    std::filesystem::path folder;
    sim::Da128Sim device;
    toolkit::ScriptedDialogs dialogs;
    qt::QtDispatcher dispatcher;
    std::unique_ptr<app::Program> program;

    // The device starts before the program so its slave path exists when TARNWICK_COM1 is set; the
    // "/1" argument makes the program use COM1.
    explicit Window(sim::Da128SimOptions options) : device(std::move(options)) {
      // The process id in the folder name keeps separate test runs apart.
      folder = std::filesystem::temp_directory_path() /
               ("tw_qt_device_" + std::to_string(QCoreApplication::applicationPid()));
      std::filesystem::create_directories(folder);
      device.Start();
      qputenv("TARNWICK_COM1", QByteArray::fromStdString(device.SlavePath()));
      const std::string dir = folder.string() + "/";
      program = std::make_unique<app::Program>(dialogs, dispatcher,
                                               app::ProgramPlaces{dir, dir + "TARNWK.INI", dir},
                                               std::vector<std::string>{"/1"});
      // A 1500 ms exchange time-out lets tests wait past an unanswered test within seconds.
      Main().Device().exchangeTimeout = std::chrono::milliseconds(1500);
    }
    ~Window() {
      program.reset();
      device.Stop();
      std::filesystem::remove_all(folder);
    }
    app::TFormSetDA128& Main() { return program->MainForm(); }
    std::vector<std::string> Texts() const {
      std::vector<std::string> texts;
      for (const auto& box : dialogs.Boxes())
        texts.push_back(box.text);
      return texts;
    }
    // True once the port combo box shows index 0, waiting up to 20 s.
    bool Identified() {
      return QTest::qWaitFor([&] { return Main().ComboBoxComm->ItemIndex() == 0; }, 20000);
    }
  };

  // Row 0 is the LED test and row 1 the RAM test, as their use below shows.
  static const comm::DeviceLink::SelfTest& Row(int test) {
    return comm::DeviceLink::kSelfTests[test];
  }

 private slots:
  void aSecondTestWhileTheFirstAwaitsItsAnswerIsRefused() {
    sim::Da128SimOptions options;
    options.silentLines = {2};  // the RAM test is never answered
    Window w(options);
    QVERIFY(w.Identified());
    QVERIFY(w.Main().RAMTest1->UserClick());
    // Two lines: "ATI2I3" from identification and the RAM test's own line.
    QVERIFY(w.device.WaitForLines(2, std::chrono::seconds(10)));
    QTest::qWait(300);
    QVERIFY(w.Main().FarmwareTest1->UserClick());
    // The second click gives only the RAM test's running text as a box, and nothing is sent for
    // it.
    QCOMPARE(w.Texts(), std::vector<std::string>{Row(1).runningText});
    // The second box is the RAM test's time-out error, once its 1500 ms pass.
    QVERIFY(QTest::qWaitFor([&] { return w.dialogs.Boxes().size() == 2; }, 20000));
    QCOMPARE(w.Texts().back(), std::string(Row(1).errorText));
    QCOMPARE(w.device.ReceivedLines(), (std::vector<std::string>{"ATI2I3", "AT&T1"}));
  }

  void aPortChosenMidTestEndsItWithoutABox() {
    sim::Da128SimOptions options;
    options.silentLines = {2};
    Window w(options);
    QVERIFY(w.Identified());
    QVERIFY(w.Main().RAMTest1->UserClick());
    QVERIFY(w.device.WaitForLines(2, std::chrono::seconds(10)));
    // Choosing the port again abandons the pending test: the status bar is cleared and
    // identification runs again.
    QVERIFY(w.Main().ComboBoxComm->UserSelect(0));
    QCOMPARE(w.Main().StatusBarSetDA128->SimpleText(), std::string());
    QVERIFY(w.Identified());
    // 2000 ms outlasts the 1500 ms time-out, so a box from the abandoned test would have appeared
    // by now.
    QTest::qWait(2000);  // the abandoned test's time-out comes and goes
    QCOMPARE(w.Texts(), std::vector<std::string>{});
    QVERIFY(!w.Main().Device().RAMTestPending);
  }

  // A slow LED test fails at its time-out; its echo and OK come while the
  // RAM test, which the device refuses, waits for its answer.
  void aLateAnswerToTheLastTestNeverPassesTheNext() {
    sim::Da128SimOptions options;
    // The reply waits 3000 ms, twice the time-out, so the LED test fails first and its echo and
    // answer arrive while the RAM test waits.
    options.scripts[2] = {sim::ReplyStep::Wait(3000), sim::ReplyStep::Echo(),
                          sim::ReplyStep::Answer()};
    // The RAM test (row 1) is set to fail, so its error box proves the late LED answer was not
    // taken for it.
    options.selfTestPasses[1] = false;
    Window w(options);
    QVERIFY(w.Identified());
    QVERIFY(w.Main().LEDTest1->UserClick());
    QVERIFY(QTest::qWaitFor([&] { return w.dialogs.Boxes().size() == 1; }, 20000));
    QCOMPARE(w.Texts().back(), std::string(Row(0).errorText));
    QVERIFY(w.Main().RAMTest1->UserClick());
    QVERIFY(QTest::qWaitFor([&] { return w.dialogs.Boxes().size() == 2; }, 20000));
    QCOMPARE(w.Texts().back(), std::string(Row(1).errorText));
    QCOMPARE(w.device.ReceivedLines(), (std::vector<std::string>{"ATI2I3", "AT&T0", "AT&T1"}));
  }
};

// Factory used by the qt_device test runner.
std::unique_ptr<QObject> MakeDeviceMenuTest() {
  return std::make_unique<DeviceMenuTest>();
}

#include "device_menu_test.moc"
