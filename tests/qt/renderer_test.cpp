/*
 * Checks the Qt rendering of toolkit forms in both directions: QTest clicks and keys on the
 * widgets must reach the model and its handlers, and model setters must show at once in the
 * widgets. Most tests build a Window fixture that wires a Form to scripted dialogs and a
 * QtDispatcher, sets bounds, wraps the form in a qt::FormWindow and shows it. WidgetFor maps each
 * model control to its widget. Other tests check the Qt message box, file-filter conversion and
 * the dispatcher's thread hop. MakeRendererTest hands an instance to the test runner.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "qt/form_window.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_dispatcher.h"
#include "qt_tests.h"
#include "toolkit/toolkit.h"

using namespace tarnwick;
using namespace tarnwick::toolkit;

class RendererTest : public QObject {
  Q_OBJECT

  struct Window {
    // dialogs and dispatcher come before app because members are built in declaration order and
    // app takes both by reference.
    ScriptedDialogs dialogs;
    qt::QtDispatcher dispatcher;
    Application app{dialogs, dispatcher};
    Form form{app, "Form"};
    // group is declared before check so check can be added into a group that already exists; the
    // references returned by Add are what the tests use later.
    GroupBox& group = form.Add<GroupBox>("Group", "group");
    CheckBox& check = group.Add<CheckBox>("Check", "check");
    Edit& edit = form.Add<Edit>("Edit");
    ComboBox& combo = form.Add<ComboBox>("Combo", std::vector<std::string>{"a", "b"});
    int clicks = 0;
    // Built last in the constructor, after bounds and the click handler are set, so the widgets
    // start from the finished model.
    std::unique_ptr<qt::FormWindow> window;

    Window() {
      form.SetClientSize(300, 200);
      group.SetBounds(10, 10, 200, 60);
      check.SetBounds(10, 20, 150, 20);
      edit.SetBounds(10, 80, 150, 22);
      combo.SetBounds(10, 110, 150, 22);
      check.OnClick = [this] { ++clicks; };
      // Only controls present now get widgets; tests that add controls later replace this window
      // with a new one.
      window = std::make_unique<qt::FormWindow>(form);
      form.Show();
    }
    template <class W>
    W* WidgetOf(const Control& c) {
      // qobject_cast returns null when there is no widget or it is not a W, so callers check the
      // pointer before using it.
      return qobject_cast<W*>(window->WidgetFor(c));
    }
  };

 private slots:
  void clickOnRenderedCheckBoxRunsItsHandler() {
    Window w;
    auto* box = w.WidgetOf<QCheckBox>(w.check);
    QVERIFY(box);
    // A click at x=5, half the widget's height, lands on the box itself rather than past its
    // caption.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QCOMPARE(w.clicks, 1);
    // Both the model and the widget must show the new state after one click.
    QVERIFY(w.check.Checked());
    QVERIFY(box->isChecked());
  }

  void modelChangesShowInTheWidgets() {
    Window w;
    w.check.SetChecked(true);
    w.edit.SetText("0312345678");
    w.combo.SetItemIndex(1);
    w.check.SetCaption("changed");
    // These reads follow the setters directly with no event-loop turn between, so each setter must
    // update its widget at once.
    QVERIFY(w.WidgetOf<QCheckBox>(w.check)->isChecked());
    QCOMPARE(w.WidgetOf<QCheckBox>(w.check)->text(), QString("changed"));
    QCOMPARE(w.WidgetOf<QLineEdit>(w.edit)->text(), QString("0312345678"));
    QCOMPARE(w.WidgetOf<QComboBox>(w.combo)->currentIndex(), 1);
    w.form.SetCaption("タイトル");
    QCOMPARE(w.window->windowTitle(), QString("タイトル"));
  }

  void typingGoesThroughTheModel() {
    Window w;
    w.edit.SetMaxLength(3);
    auto* line = w.WidgetOf<QLineEdit>(w.edit);
    line->setFocus();
    // Five keys against a maximum of 3: the model refuses the extra characters and the widget
    // shows the same "123".
    QTest::keyClicks(line, "12345");
    QCOMPARE(QString::fromStdString(w.edit.Text()), QString("123"));
    QCOMPARE(line->text(), QString("123"));
  }

  void aLabelGivenRoomForTwoLinesWraps() {
    Window w;
    Label& oneLine = w.form.Add<Label>("OneLine", "a caption on one line");
    oneLine.SetBounds(10, 140, 60, 14);
    Label& twoLines = w.form.Add<Label>("TwoLines", "a caption that needs two lines");
    twoLines.SetBounds(10, 160, 60, 40);
    // Assigning a new FormWindow destroys the old one and renders the two labels added after the
    // fixture was built.
    w.window = std::make_unique<qt::FormWindow>(w.form);
    // Both labels are 60 wide; only the one 40 high, room for two lines, turns word wrap on, while
    // the 14-high one keeps a single line.
    QVERIFY(!w.WidgetOf<QLabel>(oneLine)->wordWrap());
    QVERIFY(w.WidgetOf<QLabel>(twoLines)->wordWrap());
  }

  void disabledGroupBoxBlocksItsChildren() {
    Window w;
    w.group.SetEnabled(false);
    auto* box = w.WidgetOf<QCheckBox>(w.check);
    QVERIFY(!box->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QCOMPARE(w.clicks, 0);
    // Disabling the group greys the child widget, but the child's own enabled flag stays true, so
    // re-enabling the group restores the widget.
    QVERIFY(w.check.Enabled());  // its own flag is kept
    w.group.SetEnabled(true);
    QVERIFY(box->isEnabled());
  }

  void closeBoxAsksTheForm() {
    Window w;
    int asked = 0;
    w.form.OnClose = [&](CloseAction& action) {
      ++asked;
      // Setting kNone refuses the close, so the window stays visible.
      action = CloseAction::kNone;
    };
    w.window->close();
    QCOMPARE(asked, 1);
    QVERIFY(w.window->isVisible());
    // With the form disabled the close request never reaches OnClose, and the count stays at 1.
    w.form.SetEnabled(false);
    w.window->close();
    QCOMPARE(asked, 1);  // a disabled form ignores close requests
  }

  void enterAnywhereInAFormPressesItsDefaultButton() {
    Window w;
    Button& ok = w.form.Add<Button>("Ok", "OK");
    ok.SetBounds(200, 160, 65, 25);
    int pressed = 0;
    ok.OnClick = [&] { ++pressed; };
    w.form.SetDefaultButton(&ok);
    w.window = std::make_unique<qt::FormWindow>(w.form);
    // Waits for activation so keyboard focus is real; the default button is expected to hold focus
    // first.
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QCOMPARE(QApplication::focusWidget(), w.window->WidgetFor(ok));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(pressed, 1);
    auto* line = w.WidgetOf<QLineEdit>(w.edit);
    line->setFocus();
    // Key_Enter (the keypad key) inside the line edit also presses the default button, making the
    // count 2.
    QTest::keyClick(line, Qt::Key_Enter);
    QCOMPARE(pressed, 2);
  }

  void confirmationBoxOffersTheProgramsButtons() {
    qt::QtDialogs dialogs;
    QStringList seen;
    QString caption;
    // MessageBox blocks in its own loop, so this zero-delay timer fires once the box is up and
    // acts as the user.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      caption = box->windowTitle();
      for (QAbstractButton* b : box->buttons())
        seen << b->text();
      for (QAbstractButton* b : box->buttons()) {
        // Clicking the No button makes MessageBox return kNo.
        if (b->text() == "いいえ(&N)") b->click();
      }
    });
    const MsgResult result = dialogs.MessageBox("(無題) は更新されています。保存しますか?", "確認",
                                                MsgIcon::kQuestion, MsgButtons::kYesNoCancel);
    QCOMPARE(result, MsgResult::kNo);
    QCOMPARE(caption, QString("確認"));
    // Both lists are sorted so only the set of button texts is compared, not their order.
    seen.sort();
    QStringList expected{"はい(&Y)", "いいえ(&N)", "ｷｬﾝｾﾙ"};
    expected.sort();
    QCOMPARE(seen, expected);
  }

  void pagesAreBuiltWhenFirstShownAndThenVisible() {
    ScriptedDialogs dialogs;
    qt::QtDispatcher dispatcher;
    Application app{dialogs, dispatcher};
    Form form{app, "Form"};
    form.SetClientSize(300, 200);
    auto& pages = form.Add<PageControl>("Pages");
    pages.SetBounds(0, 0, 300, 200);
    auto& first = pages.AddPage("First", "1");
    auto& second = pages.AddPage("Second", "2");
    auto& check1 = first.Add<CheckBox>("Check1", "one");
    check1.SetBounds(10, 10, 100, 20);
    auto& check2 = second.Add<CheckBox>("Check2", "two");
    check2.SetBounds(10, 10, 100, 20);
    qt::FormWindow window(form);
    form.Show();
    // After Show only the active first page's controls have widgets; the second page's widgets do
    // not exist yet.
    QVERIFY(window.WidgetFor(check1));
    QVERIFY(!window.WidgetFor(check2));
    pages.SetActivePageIndex(1);
    QWidget* shown = window.WidgetFor(check2);
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    // A widget built on page activation still follows later model changes.
    check2.SetChecked(true);
    QVERIFY(qobject_cast<QCheckBox*>(shown)->isChecked());
  }

  void anEditableDropDownTakesChoicesAndTypingThroughTheModel() {
    ScriptedDialogs dialogs;
    qt::QtDispatcher dispatcher;
    Application app{dialogs, dispatcher};
    Form main{app, "Main"};
    Form form{app, "Dialog"};
    form.SetClientSize(300, 80);
    auto& box = form.Add<EditableComboBox>("Box");
    box.SetBounds(10, 10, 280, 22);
    // Each item has shown text and a separate value, so "/dev/b" matches the second value and
    // selects index 1.
    box.SetItems({"Maker A — /dev/a", "/dev/b"}, {"/dev/a", "/dev/b"});
    box.SetText("/dev/b");
    box.SetRefuse(Refuse::kControlChars);
    int changes = 0;
    box.OnChange = [&] { ++changes; };
    auto& ok = form.Add<Button>("Ok", "OK");
    ok.SetBounds(200, 45, 75, 25);
    int pressed = 0;
    ok.OnClick = [&] { ++pressed; };
    form.SetDefaultButton(&ok);
    int closes = 0;
    form.OnClose = [&](CloseAction&) { ++closes; };
    qt::FormWindow window(form);
    form.Show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* w = qobject_cast<QComboBox*>(window.WidgetFor(box));
    QVERIFY(w);
    QVERIFY(w->isEditable());
    QCOMPARE(w->count(), 2);
    QCOMPARE(w->currentIndex(), 1);
    QCOMPARE(w->lineEdit()->text(), QString("/dev/b"));

    // Choosing an item puts its value in the box, not the item's own text.
    w->setFocus();
    // Key_Up moves from index 1 to index 0; its value "/dev/a" goes into the box, not its shown
    // text, and OnChange fires once.
    QTest::keyClick(w, Qt::Key_Up);
    QCOMPARE(changes, 1);
    QCOMPARE(QString::fromStdString(box.Text()), QString("/dev/a"));
    QCOMPARE(w->lineEdit()->text(), QString("/dev/a"));

    // Selecting everything first makes the typed text replace "/dev/a" instead of appending to it.
    w->lineEdit()->selectAll();
    QTest::keyClicks(w, "/dev/pts/3");
    QCOMPARE(QString::fromStdString(box.Text()), QString("/dev/pts/3"));
    QCOMPARE(w->lineEdit()->text(), QString("/dev/pts/3"));
    // Enter in the box is the dialog's OK; the typed text joins no list.
    QTest::keyClick(w, Qt::Key_Return);
    QCOMPARE(pressed, 1);
    // The typed text is not added as an item: the count stays 2.
    QCOMPARE(w->count(), 2);
    QCOMPARE(QString::fromStdString(box.Text()), QString("/dev/pts/3"));

    // Setting text equal to a listed value selects that item again (index 1).
    box.SetText("/dev/b");
    QCOMPARE(w->lineEdit()->text(), QString("/dev/b"));
    QCOMPARE(w->currentIndex(), 1);
    // Replacing the items keeps the current text even though "/dev/b" is no longer listed.
    box.SetItems({"/dev/c"});
    QCOMPARE(w->count(), 1);
    QCOMPARE(w->lineEdit()->text(), QString("/dev/b"));

    // Escape in the box is the dialog's cancel.
    QTest::keyClick(w, Qt::Key_Escape);
    QCOMPARE(closes, 1);
  }

  void filtersBecomeQtNameFilters() {
    // A description without a pattern gets " (pattern)" added; one that already carries its
    // pattern in parentheses is not given it twice, so both inputs yield the same string.
    QCOMPARE(qt::QtNameFilters("Tarnwick|*.TWK|すべてのファイル|*.*"),
             QString("Tarnwick (*.TWK);;すべてのファイル (*.*)"));
    QCOMPARE(qt::QtNameFilters("Tarnwick (*.TWK)|*.TWK|すべてのファイル (*.*)|*.*"),
             QString("Tarnwick (*.TWK);;すべてのファイル (*.*)"));
  }

  void dispatcherRunsWorkOnTheWindowThread() {
    qt::QtDispatcher dispatcher;
    QThread* windowThread = QThread::currentThread();
    QThread* ranOn = nullptr;
    bool done = false;
    // Invoke runs its job on the window thread, and Post queues one after it; the worker cannot
    // join until the window thread runs them.
    std::thread worker([&] {
      dispatcher.Invoke([&] { ranOn = QThread::currentThread(); });
      dispatcher.Post([&] { done = true; });
    });
    // QTRY_VERIFY keeps the event loop turning, which is what lets the posted job run and set
    // done.
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    worker.join();
    QCOMPARE(ranOn, windowThread);
  }
};

// Factory used by the test runner; the class stays private to this file.
std::unique_ptr<QObject> MakeRendererTest() {
  return std::make_unique<RendererTest>();
}

#include "renderer_test.moc"
