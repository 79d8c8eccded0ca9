// Tool bar, main menu, popup menu, status bar and the form itself, both ways:
// what the user picks reaches the model, and what the program sets shows.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "control_kinds.h"
#include "qt_tests.h"

using namespace control_kinds;

namespace {

// Looks for a top-level menu whose text matches the title exactly, including the "&" accelerator
// marker. It returns that menu, or nullptr if no title matches, which the caller's QVERIFY then
// reports.
QMenu* MenuTitled(QMainWindow& window, const QString& title) {
  for (QAction* action : window.menuBar()->actions()) {
    if (action->text() == title) return action->menu();
  }
  return nullptr;
}

}  // namespace

// Each slot builds its own Kinds, so no handler, enabled state or position carries over from one
// slot to the next.
class BarsAndMenusTest : public QObject {
  Q_OBJECT

 private slots:
  void toolBarItemsReachTheModel() {
    Kinds k;
    auto* toolBar = k.WidgetOf<QToolBar>(k.bar);
    QVERIFY(toolBar);
    QCOMPARE(toolBar->windowTitle(), QString("パレット"));
    QCOMPARE(toolBar->toolTip(), QString("パレットの説明"));
    // In the model's order: button, separator, the list, button.
    const QList<QAction*> actions = toolBar->actions();
    // The separator takes a slot of its own, and the list sits on the bar as a widget action, so
    // the count is 4.
    QCOMPARE(actions.size(), 4);
    QVERIFY(actions[1]->isSeparator());
    // The combo box on the bar is the same widget the window maps for barPorts, so the checks on
    // that widget below test the bar's list itself.
    QCOMPARE(toolBar->widgetForAction(actions[2]), k.window->WidgetFor(k.barPorts));

    int news = 0;
    k.barNew.OnClick = [&] { ++news; };
    auto* newButton = k.WidgetOf<QToolButton>(k.barNew);
    QVERIFY(newButton);
    QCOMPARE(newButton->defaultAction()->toolTip(), QString("新規作成"));
    QTest::mouseClick(newButton, Qt::LeftButton);
    QCOMPARE(news, 1);
    k.barNew.SetHint("新しい文書");
    QCOMPARE(newButton->defaultAction()->toolTip(), QString("新しい文書"));
    // While disabled, the button ignores the mouse, so the second click leaves the count at 1.
    k.barNew.SetEnabled(false);
    QVERIFY(!newButton->isEnabled());
    QTest::mouseClick(newButton, Qt::LeftButton);
    QCOMPARE(news, 1);
    k.barNew.SetEnabled(true);
    QVERIFY(newButton->isEnabled());

    int sends = 0;
    k.barSend.OnClick = [&] { ++sends; };
    // Triggering the action directly skips the mouse path, so a count of 0 shows that the model
    // itself refuses input while its form is disabled.
    k.form.SetEnabled(false);  // the whole form takes no input
    k.WidgetOf<QToolButton>(k.barSend)->defaultAction()->trigger();
    QCOMPARE(sends, 0);
    k.form.SetEnabled(true);
    QTest::mouseClick(k.WidgetOf<QToolButton>(k.barSend), Qt::LeftButton);
    QCOMPARE(sends, 1);

    // A list on the bar is a drop-down list like any other.
    int portChanges = 0;
    k.barPorts.OnChange = [&] { ++portChanges; };
    auto* ports = k.WidgetOf<QComboBox>(k.barPorts);
    QCOMPARE(ComboTexts(ports), QStringList({"ﾎﾟｰﾄ 1", "ﾎﾟｰﾄ 2"}));
    k.barPorts.SetItemIndex(0);
    QCOMPARE(ports->currentIndex(), 0);
    ports->setFocus();
    // One Down key moves the list from 0 to 1 and fires OnChange once; the SetItemIndex(0) from
    // code just before it is not counted.
    QTest::keyClick(ports, Qt::Key_Down);
    QCOMPARE(k.barPorts.ItemIndex(), 1);
    QCOMPARE(portChanges, 1);
    // An index of -1 clears the choice, and the widget shows that as currentIndex -1.
    k.barPorts.SetItemIndex(-1);
    QCOMPARE(ports->currentIndex(), -1);
    k.barPorts.SetEnabled(false);
    QVERIFY(!ports->isEnabled());
  }

  void menuItemsReachTheModel() {
    Kinds k;
    QMenu* fileMenu = MenuTitled(*k.window, "ﾌｧｲﾙ(&F)");
    QVERIFY(fileMenu);
    const QList<QAction*> items = fileMenu->actions();
    // The model item "-" becomes a separator action, which makes three items: Open, the separator
    // and Exit.
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0]->text(), QString("開く(&O)..."));
    QCOMPARE(items[0]->shortcut(), QKeySequence("Ctrl+O"));
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2]->text(), QString("終了(&X)"));

    int opens = 0;
    k.open.OnClick = [&] { ++opens; };
    items[0]->trigger();
    QCOMPARE(opens, 1);
    // Disabling the model item disables its Qt action as well, and a trigger while it is disabled
    // leaves the count unchanged.
    k.open.SetEnabled(false);
    QVERIFY(!items[0]->isEnabled());
    items[0]->trigger();
    QCOMPARE(opens, 1);
    k.open.SetEnabled(true);
    QVERIFY(items[0]->isEnabled());
    // The model refuses what a disabled form would not take, whatever Qt let
    // through.
    k.form.SetEnabled(false);
    items[0]->trigger();
    QCOMPARE(opens, 1);
    k.form.SetEnabled(true);
    items[0]->trigger();
    QCOMPARE(opens, 2);
  }

  void aRightClickOpensThePopupAndItsChoiceReachesTheModel() {
    Kinds k;
    int chosen = 0;
    k.sound1.OnClick = [&] { chosen = 1; };
    k.sound2.OnClick = [&] { chosen = 2; };
    QWidget* frame = k.window->WidgetFor(k.group);
    // The frame does not show Qt's default context menu; the program shows the popup it was given.
    QCOMPARE(frame->contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList offered;
    // The menu runs its own loop; whatever it shows, it is closed again.
    QTimer::singleShot(0, [&] {
      QMenu* menu = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
      }
      // If no menu is visible, nothing is recorded and the compare below reports the empty list.
      if (!menu) return;
      for (QAction* action : menu->actions())
        offered << action->text();
      // Index 1 is "呼び出し音2", so the handler should leave chosen at 2.
      menu->actions().at(1)->trigger();
      menu->close();
    });
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 frame->mapToGlobal(QPoint(5, 5)));
    // sendEvent is synchronous, so this returns only after the timer has closed the menu, and the
    // results can be compared straight away.
    QApplication::sendEvent(frame, &rightClick);
    QCOMPARE(offered, QStringList({"呼び出し音1", "呼び出し音2"}));
    QCOMPARE(chosen, 2);
  }

  void statusBarAndFormFollowTheModel() {
    Kinds k;
    auto* bar = k.WidgetOf<QStatusBar>(k.status);
    QVERIFY(bar);
    QLabel* text = bar->findChild<QLabel*>();
    QVERIFY(text);
    // The simple text appears in the status bar's label child.
    k.status.SetSimpleText("DA128 Firmware Version 2.30");
    QCOMPARE(text->text(), QString("DA128 Firmware Version 2.30"));
    k.status.SetHint("版");
    QCOMPARE(bar->toolTip(), QString("版"));

    QCOMPARE(k.window->windowTitle(), QString("種類"));
    QVERIFY(k.window->isVisible());
    k.form.SetEnabled(false);
    QVERIFY(!k.window->isEnabled());
    k.form.SetEnabled(true);
    QVERIFY(k.window->isEnabled());
    k.form.SetLeft(40);
    k.form.SetTop(50);
    // QTRY_COMPARE polls, because the window system may apply the move later.
    QTRY_COMPARE(k.window->pos(), QPoint(40, 50));
    // A move the user makes is the form's new place.
    k.window->move(70, 80);
    QTRY_COMPARE(k.form.Left(), 70);
    QCOMPARE(k.form.Top(), 80);
    k.form.Hide();
    QVERIFY(!k.window->isVisible());
    k.form.Show();
    QVERIFY(k.window->isVisible());
  }
};

std::unique_ptr<QObject> MakeBarsAndMenusTest() {
  return std::make_unique<BarsAndMenusTest>();
}

#include "bars_and_menus_test.moc"
