// Every kind of control the renderer draws, both ways: what a user does to the
// Qt widget reaches the toolkit control (and is refused where the control
// refuses it), and what the program sets on the control shows in the widget,
// texts and enabled state included.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "qt/form_window.h"
#include "qt/qt_dispatcher.h"
#include "qt_tests.h"
#include "toolkit/toolkit.h"

using namespace tarnwick;
using namespace tarnwick::toolkit;

namespace {

// One form with a control of every kind, rendered once the model is built.
struct Kinds {
  ScriptedDialogs dialogs;
  qt::QtDispatcher dispatcher;
  Application app{dialogs, dispatcher};
  Form form{app, "Kinds"};
  Dock& dock = form.Add<Dock>("Dock");
  ToolBar& bar = dock.Add<ToolBar>("Bar", "パレット");
  ToolButton& barNew = bar.Add<ToolButton>("BarNew", "new");
  ToolSeparator& barLine = bar.Add<ToolSeparator>("BarLine");
  ComboBox& barPorts = bar.Add<ComboBox>("BarPorts", std::vector<std::string>{"ﾎﾟｰﾄ 1", "ﾎﾟｰﾄ 2"});
  ToolButton& barSend = bar.Add<ToolButton>("BarSend", "send");
  StatusBar& status = form.Add<StatusBar>("Status");
  MainMenu& menu = form.Add<MainMenu>("Menu");
  MenuItem& file = menu.AddItem("File", "ﾌｧｲﾙ(&F)");
  MenuItem& open = file.AddItem("Open", "開く(&O)...", "Ctrl+O");
  MenuItem& line = file.AddItem("Line", "-");
  MenuItem& exit = file.AddItem("Exit", "終了(&X)");
  PopupMenu& popup = form.Add<PopupMenu>("Popup");
  MenuItem& sound1 = popup.AddItem("Sound1", "呼び出し音1");
  MenuItem& sound2 = popup.AddItem("Sound2", "呼び出し音2");
  GroupBox& group = form.Add<GroupBox>("Group", "グループ");
  RadioGroup& radio =
      group.Add<RadioGroup>("Radio", "選択", std::vector<std::string>{"一", "二", "三"});
  UpDown& arrows = form.Add<UpDown>("Arrows");
  Edit& edit = form.Add<Edit>("Edit");
  ComboBox& list = form.Add<ComboBox>("List", std::vector<std::string>{"a", "b", "c"});
  CheckBox& check = form.Add<CheckBox>("Check", "ﾁｪｯｸ");
  Label& label = form.Add<Label>("Label", "ﾗﾍﾞﾙ");
  Button& button = form.Add<Button>("Button", "実行");
  Image& image = form.Add<Image>("Image", "program");
  PageControl& pages = form.Add<PageControl>("Pages");
  TabSheet& first = pages.AddPage("First", "1ページ");
  TabSheet& second = pages.AddPage("Second", "2ページ");
  std::unique_ptr<qt::FormWindow> window;

  Kinds() {
    form.SetCaption("種類");
    form.SetClientSize(420, 380);
    dock.SetBounds(0, 0, 420, 26);
    bar.SetBounds(0, 0, 420, 26);
    bar.SetHint("パレットの説明");
    barNew.SetBounds(0, 2, 23, 22);
    barNew.SetHint("新規作成");
    barLine.SetBounds(23, 2, 8, 22);
    barPorts.SetBounds(31, 2, 113, 20);
    barSend.SetBounds(144, 2, 23, 22);
    barSend.SetHint("送信");
    status.SetBounds(0, 359, 420, 21);
    group.SetBounds(10, 30, 200, 110);
    group.SetPopup(&popup);
    radio.SetBounds(10, 20, 180, 80);
    arrows.SetBounds(220, 30, 16, 24);
    edit.SetBounds(220, 60, 150, 22);
    list.SetBounds(220, 90, 150, 22);
    check.SetBounds(220, 120, 150, 20);
    label.SetBounds(10, 150, 150, 14);
    button.SetBounds(220, 150, 75, 25);
    image.SetBounds(300, 150, 32, 32);
    pages.SetBounds(10, 190, 400, 160);
    window = std::make_unique<qt::FormWindow>(form);
    form.Show();
  }
  template <class W>
  W* WidgetOf(const Control& c) {
    return qobject_cast<W*>(window->WidgetFor(c));
  }
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2)); }
};

QList<QRadioButton*> RadioButtons(QGroupBox* box) {
  QList<QRadioButton*> buttons = box->findChildren<QRadioButton*>();
  std::sort(buttons.begin(), buttons.end(),
            [](QRadioButton* a, QRadioButton* b) { return a->group()->id(a) < b->group()->id(b); });
  return buttons;
}

QStringList Texts(const QList<QRadioButton*>& buttons) {
  QStringList texts;
  for (QRadioButton* b : buttons)
    texts << b->text();
  return texts;
}

int Checked(const QList<QRadioButton*>& buttons) {
  int index = -1;
  for (int i = 0; i < buttons.size(); ++i) {
    if (buttons[i]->isChecked()) {
      if (index >= 0) return -2;  // two at once
      index = i;
    }
  }
  return index;
}

QStringList ComboTexts(QComboBox* box) {
  QStringList texts;
  for (int i = 0; i < box->count(); ++i)
    texts << box->itemText(i);
  return texts;
}

QToolButton* ArrowButton(QWidget* updown, Qt::ArrowType arrow) {
  for (QToolButton* b : updown->findChildren<QToolButton*>()) {
    if (b->arrowType() == arrow) return b;
  }
  return nullptr;
}

QMenu* MenuTitled(QMainWindow& window, const QString& title) {
  for (QAction* action : window.menuBar()->actions()) {
    if (action->text() == title) return action->menu();
  }
  return nullptr;
}

}  // namespace

class ControlKindsTest : public QObject {
  Q_OBJECT

 private slots:
  void radioGroupChoosesThroughTheModel() {
    Kinds k;
    int clicks = 0;
    k.radio.OnClick = [&] { ++clicks; };
    auto* box = k.WidgetOf<QGroupBox>(k.radio);
    QVERIFY(box);
    QCOMPARE(box->title(), QString("選択"));
    QList<QRadioButton*> buttons = RadioButtons(box);
    QCOMPARE(Texts(buttons), QStringList({"一", "二", "三"}));
    QCOMPARE(Checked(buttons), -1);

    k.Click(buttons[1]);
    QCOMPARE(k.radio.ItemIndex(), 1);
    QCOMPARE(clicks, 1);
    QCOMPARE(Checked(buttons), 1);
    k.Click(buttons[1]);
    QCOMPARE(clicks, 1);  // the chosen item again is no change

    k.radio.SetItemIndex(2);
    QCOMPARE(Checked(buttons), 2);
    k.radio.SetItemIndex(-1);
    QCOMPARE(Checked(buttons), -1);

    // A handler that puts the choice back is what the screen shows.
    k.radio.OnClick = [&] {
      if (k.radio.ItemIndex() == 0) k.radio.SetItemIndex(2);
    };
    k.Click(buttons[0]);
    QCOMPARE(k.radio.ItemIndex(), 2);
    QCOMPARE(Checked(buttons), 2);

    k.radio.SetCaption("別の選択");
    k.radio.SetHint("@H");
    QCOMPARE(box->title(), QString("別の選択"));
    QCOMPARE(box->toolTip(), QString("@H"));
    k.radio.SetItems({"甲", "乙"});
    buttons = RadioButtons(box);
    QCOMPARE(Texts(buttons), QStringList({"甲", "乙"}));
    k.radio.SetItemIndex(1);
    QCOMPARE(Checked(buttons), 1);

    k.radio.OnClick = [&] { ++clicks; };
    clicks = 0;
    k.radio.SetEnabled(false);
    QVERIFY(!box->isEnabled());
    k.Click(buttons[0]);
    QCOMPARE(k.radio.ItemIndex(), 1);
    QCOMPARE(Checked(buttons), 1);
    k.radio.SetEnabled(true);
    k.group.SetEnabled(false);  // a disabled frame around it refuses too
    QVERIFY(!buttons[0]->isEnabled());
    k.Click(buttons[0]);
    QCOMPARE(k.radio.ItemIndex(), 1);
    QCOMPARE(clicks, 0);
    QVERIFY(k.radio.Enabled());
    k.group.SetEnabled(true);
    QVERIFY(buttons[0]->isEnabled());
    k.Click(buttons[0]);
    QCOMPARE(k.radio.ItemIndex(), 0);
    QCOMPARE(clicks, 1);
  }

  void upDownArrowsStepThroughTheModel() {
    Kinds k;
    std::vector<UpDownButton> clicked;
    bool allow = true;
    int asked = 0;
    k.arrows.SetRange(0, 2);
    k.arrows.SetPosition(1);
    k.arrows.OnChanging = [&](bool& allowChange) {
      ++asked;
      allowChange = allow;
    };
    k.arrows.OnClick = [&](UpDownButton b) { clicked.push_back(b); };
    QWidget* w = k.window->WidgetFor(k.arrows);
    QVERIFY(w);
    QToolButton* up = ArrowButton(w, Qt::UpArrow);
    QToolButton* down = ArrowButton(w, Qt::DownArrow);
    QVERIFY(up && down);

    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(k.arrows.Position(), 2);
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(k.arrows.Position(), 2);  // held at the top, still a click
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(k.arrows.Position(), 1);
    QCOMPARE(asked, 3);
    QCOMPARE(clicked, (std::vector<UpDownButton>{UpDownButton::kNext, UpDownButton::kNext,
                                                 UpDownButton::kPrev}));

    allow = false;
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(asked, 4);
    QCOMPARE(k.arrows.Position(), 1);
    QCOMPARE(clicked.size(), size_t{3});

    allow = true;
    k.arrows.SetHint("秒");
    QCOMPARE(w->toolTip(), QString("秒"));
    k.arrows.SetEnabled(false);
    QVERIFY(!w->isEnabled());
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(asked, 4);
    QCOMPARE(k.arrows.Position(), 1);
    k.arrows.SetEnabled(true);
    QVERIFY(up->isEnabled());
  }

  void dropDownListChoosesThroughTheModel() {
    Kinds k;
    int changes = 0;
    k.list.OnChange = [&] { ++changes; };
    auto* w = k.WidgetOf<QComboBox>(k.list);
    QVERIFY(w);
    QVERIFY(!w->isEditable());
    QCOMPARE(ComboTexts(w), QStringList({"a", "b", "c"}));
    k.list.SetItemIndex(0);
    QCOMPARE(w->currentIndex(), 0);

    w->setFocus();
    QTest::keyClick(w, Qt::Key_Down);
    QCOMPARE(k.list.ItemIndex(), 1);
    QCOMPARE(changes, 1);
    QCOMPARE(w->currentIndex(), 1);

    k.list.SetItemIndex(2);
    QCOMPARE(w->currentIndex(), 2);
    QCOMPARE(changes, 1);  // from code: no handler
    k.list.SetItems({"x", "y"});
    k.list.SetItemIndex(0);
    QCOMPARE(ComboTexts(w), QStringList({"x", "y"}));
    QCOMPARE(w->currentIndex(), 0);
    k.list.SetItemHints({"/dev/x", "/dev/y"});
    QCOMPARE(w->itemData(1, Qt::ToolTipRole).toString(), QString("/dev/y"));
    k.list.SetHint("ﾘｽﾄ");
    QCOMPARE(w->toolTip(), QString("ﾘｽﾄ"));

    k.list.SetEnabled(false);
    QVERIFY(!w->isEnabled());
    QTest::keyClick(w, Qt::Key_Down);
    QCOMPARE(k.list.ItemIndex(), 0);
    QCOMPARE(changes, 1);
  }

  void checkBoxEditLabelAndButtonFollowTheModel() {
    Kinds k;
    // A check box whose handler refuses the tick shows it refused.
    k.check.OnClick = [&] { k.check.SetChecked(false); };
    auto* box = k.WidgetOf<QCheckBox>(k.check);
    k.Click(box);
    QVERIFY(!k.check.Checked());
    QVERIFY(!box->isChecked());
    k.check.OnClick = nullptr;
    k.check.SetHint("@C");
    QCOMPARE(box->toolTip(), QString("@C"));
    k.check.SetEnabled(false);
    QVERIFY(!box->isEnabled());
    k.Click(box);
    QVERIFY(!k.check.Checked());

    // The edit: what the handler makes of the typing is what shows; leaving
    // runs the exit handler.
    int exits = 0;
    k.edit.OnChange = [&] {
      if (k.edit.Text() == "12") k.edit.SetText("012");
    };
    k.edit.OnExit = [&] { ++exits; };
    auto* line = k.WidgetOf<QLineEdit>(k.edit);
    QVERIFY(QTest::qWaitForWindowActive(k.window.get()));
    line->setFocus();
    QTest::keyClicks(line, "12");
    QCOMPARE(QString::fromStdString(k.edit.Text()), QString("012"));
    QCOMPARE(line->text(), QString("012"));
    k.WidgetOf<QComboBox>(k.list)->setFocus();
    QCOMPARE(exits, 1);
    k.edit.SetReadOnly(true);
    QVERIFY(line->isReadOnly());
    k.edit.SetEnabled(false);
    QVERIFY(!line->isEnabled());
    k.edit.SetHint("番号");
    QCOMPARE(line->toolTip(), QString("番号"));

    auto* text = k.WidgetOf<QLabel>(k.label);
    QCOMPARE(text->text(), QString("ﾗﾍﾞﾙ"));
    k.label.SetCaption("新しいﾗﾍﾞﾙ");
    QCOMPARE(text->text(), QString("新しいﾗﾍﾞﾙ"));
    k.label.SetEnabled(false);
    QVERIFY(!text->isEnabled());

    int pressed = 0;
    k.button.OnClick = [&] { ++pressed; };
    auto* push = k.WidgetOf<QPushButton>(k.button);
    QCOMPARE(push->text(), QString("実行"));
    k.Click(push);
    QCOMPARE(pressed, 1);
    k.button.SetCaption("中止");
    QCOMPARE(push->text(), QString("中止"));
    k.button.SetEnabled(false);
    QVERIFY(!push->isEnabled());
    k.Click(push);
    QCOMPARE(pressed, 1);

    auto* picture = k.WidgetOf<QLabel>(k.image);
    QVERIFY(picture);
    QVERIFY(!picture->pixmap().isNull());
  }

  void groupBoxAndPagesFollowTheModel() {
    Kinds k;
    int frameClicks = 0;
    k.group.OnClick = [&] { ++frameClicks; };
    auto* frame = k.WidgetOf<QGroupBox>(k.group);
    QCOMPARE(frame->title(), QString("グループ"));
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() - 3, frame->height() - 3));
    QCOMPARE(frameClicks, 1);
    k.group.SetCaption("枠");
    k.group.SetHint("枠の説明");
    QCOMPARE(frame->title(), QString("枠"));
    QCOMPARE(frame->toolTip(), QString("枠の説明"));
    k.group.SetEnabled(false);
    QVERIFY(!frame->isEnabled());
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() - 3, frame->height() - 3));
    QCOMPARE(frameClicks, 1);

    auto* tabs = k.WidgetOf<QTabWidget>(k.pages);
    QVERIFY(tabs);
    QCOMPARE(tabs->tabText(0), QString("1ページ"));
    QCOMPARE(tabs->tabText(1), QString("2ページ"));
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(k.pages.ActivePageIndex(), 1);
    QCOMPARE(&k.pages.ActivePage(), &k.second);
    k.pages.SetActivePageIndex(0);
    QCOMPARE(tabs->currentIndex(), 0);
    k.pages.SetEnabled(false);
    QVERIFY(!tabs->isEnabled());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(k.pages.ActivePageIndex(), 0);
    QCOMPARE(tabs->currentIndex(), 0);
  }

  void toolBarItemsReachTheModel() {
    Kinds k;
    auto* toolBar = k.WidgetOf<QToolBar>(k.bar);
    QVERIFY(toolBar);
    QCOMPARE(toolBar->windowTitle(), QString("パレット"));
    QCOMPARE(toolBar->toolTip(), QString("パレットの説明"));
    // In the model's order: button, separator, the list, button.
    const QList<QAction*> actions = toolBar->actions();
    QCOMPARE(actions.size(), 4);
    QVERIFY(actions[1]->isSeparator());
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
    k.barNew.SetEnabled(false);
    QVERIFY(!newButton->isEnabled());
    QTest::mouseClick(newButton, Qt::LeftButton);
    QCOMPARE(news, 1);
    k.barNew.SetEnabled(true);
    QVERIFY(newButton->isEnabled());

    int sends = 0;
    k.barSend.OnClick = [&] { ++sends; };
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
    QTest::keyClick(ports, Qt::Key_Down);
    QCOMPARE(k.barPorts.ItemIndex(), 1);
    QCOMPARE(portChanges, 1);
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
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0]->text(), QString("開く(&O)..."));
    QCOMPARE(items[0]->shortcut(), QKeySequence("Ctrl+O"));
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2]->text(), QString("終了(&X)"));

    int opens = 0;
    k.open.OnClick = [&] { ++opens; };
    items[0]->trigger();
    QCOMPARE(opens, 1);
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
    QCOMPARE(frame->contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList offered;
    // The menu runs its own loop; whatever it shows, it is closed again.
    QTimer::singleShot(0, [&] {
      QMenu* menu = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
      }
      if (!menu) return;
      for (QAction* action : menu->actions())
        offered << action->text();
      menu->actions().at(1)->trigger();
      menu->close();
    });
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 frame->mapToGlobal(QPoint(5, 5)));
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

std::unique_ptr<QObject> MakeControlKindsTest() {
  return std::make_unique<ControlKindsTest>();
}

#include "control_kinds_test.moc"
