// The send dialog in real windows, with Qt's own message boxes and event
// loop: what the user clicks is what is tested, boxes included.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/program.h"
#include "da128sim.h"
#include "gui/window_program.h"
#include "qt/qt_dialogs.h"
#include "qt_device_tests.h"

using namespace tarnwick;

namespace {

struct BoxSeen {
  QString text;
  bool enabled = false;
  bool childOfAWindow = true;
  bool stacksAbove = false;  // a window manager keeps it over another window
  bool closedByItsOk = false;
};

// Answers the next message box with its OK once it is up, noting how it
// came up.
class BoxAnswerer : public QObject {
 public:
  BoxAnswerer() { qApp->installEventFilter(this); }
  ~BoxAnswerer() override { qApp->removeEventFilter(this); }
  std::optional<BoxSeen> seen;

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (!box || event->type() != QEvent::Show) return false;
    // Answered after a moment, as a person would: whatever the program
    // does meanwhile in the box's own loop has happened by then.
    QTimer::singleShot(300, box, [this, box] {
      BoxSeen now{.text = box->text(),
                  .enabled = box->isEnabled(),
                  .childOfAWindow = box->parentWidget() != nullptr,
                  .stacksAbove = box->windowHandle() && box->windowHandle()->transientParent()};
      // As the user: a click on OK, which a disabled box would swallow.
      if (QAbstractButton* ok = box->buttons().value(0)) QTest::mouseClick(ok, Qt::LeftButton);
      now.closedByItsOk = !box->isVisible();
      seen = now;
      // A box the click could not close would hold the test for ever.
      if (box->isVisible()) box->done(0);
    });
    return false;
  }
};

}  // namespace

class SendWindowTest : public QObject {
  Q_OBJECT

  struct Windows {
    std::filesystem::path folder;
    sim::Da128Sim device;
    qt::QtDialogs dialogs;
    std::unique_ptr<qt::WindowProgram> program;

    explicit Windows(sim::Da128SimOptions options = {}) : device(std::move(options)) {
      folder = std::filesystem::temp_directory_path() /
               ("tw_qt_send_" + std::to_string(QCoreApplication::applicationPid()));
      std::filesystem::create_directories(folder);
      device.Start();
      qputenv("TARNWICK_COM1", QByteArray::fromStdString(device.SlavePath()));
      const std::string dir = folder.string() + "/";
      program = std::make_unique<qt::WindowProgram>(
          dialogs, app::ProgramPlaces{dir, dir + "TARNWK.INI", dir},
          std::vector<std::string>{"/1"});
      program->Program().MainForm().Show();
    }
    ~Windows() {
      program.reset();
      device.Stop();
      std::filesystem::remove_all(folder);
    }
    app::TFormSetDA128& Main() { return program->Program().MainForm(); }
    transfer::TFormSendDA128& Send() { return program->Program().SendForm(); }
    qt::FormWindow& Window(const toolkit::Form& form) { return *program->WindowOf(form); }
    QWidget* Widget(const toolkit::Form& form, const toolkit::Control& control) {
      return Window(form).WidgetFor(control);
    }
    bool OpenSendDialog() {
      if (!QTest::qWaitFor([&] { return Main().ComboBoxComm->ItemIndex() == 0; }, 20000))
        return false;
      Main().SpeedButtonSetDA128->UserClick();
      return QTest::qWaitForWindowExposed(&Window(Send()));
    }
  };

 private slots:
  void sendingToAPortThatIsGoneLeavesTheSendDialogUsable() {
    Windows w;
    QVERIFY(w.OpenSendDialog());
    w.device.Stop();  // the adapter is pulled out
    BoxAnswerer answerer;
    auto* send = qobject_cast<QPushButton*>(w.Widget(w.Send(), *w.Send().ButtonSend));
    QVERIFY(send);
    QTest::mouseClick(send, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return answerer.seen.has_value(); }, 10000));
    QVERIFY(answerer.seen->text.startsWith(QString::fromUtf8(comm::kCommOpenErrorText)));
    QVERIFY2(answerer.seen->enabled, "the open error's box takes the user's click");
    QVERIFY2(answerer.seen->closedByItsOk, "and its OK closes it");
    QVERIFY2(answerer.seen->stacksAbove, "it stays above the send dialog");
    QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    // Back in the send dialog: usable, nothing left running, no progress.
    QVERIFY(w.Send().Enabled());
    QVERIFY(w.Window(w.Send()).isEnabled());
    QVERIFY(send->isEnabled());
    QVERIFY(!w.Window(w.program->Program().SendWaitForm()).isVisible());
    QVERIFY(!w.Send().Sending());
    QVERIFY(!w.Send().SendWaitMainRunning());
    QVERIFY2(!answerer.seen->childOfAWindow, "a box shares no window's disabled state");
    // Cancel still takes the user back to an enabled main window.
    QTest::mouseClick(qobject_cast<QPushButton*>(w.Widget(w.Send(), *w.Send().ButtonCalcel)),
                      Qt::LeftButton);
    QVERIFY(w.Main().Enabled());
    QVERIFY(!w.Send().Visible());
  }

  void theProgressDialogStaysAboveTheSendDialog() {
    sim::Da128SimOptions options;
    options.scripts[2] = {sim::ReplyStep::Wait(1500), sim::ReplyStep::Echo(),
                          sim::ReplyStep::Answer()};
    Windows w(options);
    QVERIFY(w.OpenSendDialog());
    BoxAnswerer answerer;
    QTest::mouseClick(qobject_cast<QPushButton*>(w.Widget(w.Send(), *w.Send().ButtonSend)),
                      Qt::LeftButton);
    qt::FormWindow& progress = w.Window(w.program->Program().SendWaitForm());
    QVERIFY(QTest::qWaitFor([&] { return progress.isVisible(); }, 10000));
    QVERIFY(progress.windowHandle());
    QCOMPARE(progress.windowHandle()->transientParent(), w.Window(w.Send()).windowHandle());
    QVERIFY(progress.isEnabled());
    QVERIFY(!w.Window(w.Send()).isEnabled());
    // The result box comes over the send dialog once it is usable again.
    QVERIFY(QTest::qWaitFor([&] { return answerer.seen.has_value(); }, 20000));
    QVERIFY(answerer.seen->enabled);
    QVERIFY(answerer.seen->closedByItsOk);
    QVERIFY(answerer.seen->text.contains(QString::fromUtf8("設定に成功しました")));
  }
};

std::unique_ptr<QObject> MakeSendWindowTest() {
  return std::make_unique<SendWindowTest>();
}

#include "send_window_test.moc"
