// The controls on a form, both ways: choices, steps, typing and clicks reach
// the model through the widgets, and what the program sets shows in them.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

#include "control_kinds.h"
#include "qt_tests.h"

using namespace control_kinds;

namespace {

// findChildren gives no guaranteed order, so the buttons are sorted by their ids in the button
// group. The checks below rely on those ids being the item indexes.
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

// Returns the index of the one checked button, or -1 if none is checked. It returns -2 if more
// than one is checked, so any compare against an index fails.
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

// Finds the up or down arrow among the widget's tool buttons by its arrow type, and returns
// nullptr if there is none.
QToolButton* ArrowButton(QWidget* updown, Qt::ArrowType arrow) {
  for (QToolButton* b : updown->findChildren<QToolButton*>()) {
    if (b->arrowType() == arrow) return b;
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
    // No item is chosen at the start: ItemIndex is -1 and no button is checked.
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
    // Replacing the items rebuilds the buttons, so the list is fetched again and the old pointers
    // are not used.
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
    // Disabling the frame disables its child buttons through Qt, while the radio group's own
    // Enabled flag stays true; the click is refused all the same.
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
    // With the range 0..2 and the position at 1, one step up reaches the top and the next one
    // tries to go past it.
    k.arrows.SetRange(0, 2);
    k.arrows.SetPosition(1);
    // OnChanging is asked before every step, and setting allowChange to false vetoes the step.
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
    // Each arrow click asks the handler and records the click, even with no room left: three
    // clicks give asked 3 and the sequence kNext, kNext, kPrev.
    QCOMPARE(k.arrows.Position(), 2);  // held at the top, still a click
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(k.arrows.Position(), 1);
    QCOMPARE(asked, 3);
    QCOMPARE(clicked, (std::vector<UpDownButton>{UpDownButton::kNext, UpDownButton::kNext,
                                                 UpDownButton::kPrev}));

    allow = false;
    // A refused step is still asked about (asked goes to 4), but the position does not change and
    // no click is recorded.
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(asked, 4);
    QCOMPARE(k.arrows.Position(), 1);
    QCOMPARE(clicked.size(), size_t{3});

    allow = true;
    k.arrows.SetHint("秒");
    QCOMPARE(w->toolTip(), QString("秒"));
    k.arrows.SetEnabled(false);
    QVERIFY(!w->isEnabled());
    // Disabled, the arrows do not even ask, so asked stays at 4.
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(asked, 4);
    QCOMPARE(k.arrows.Position(), 1);
    k.arrows.SetEnabled(true);
    // Re-enabling the control re-enables its arrow children as well.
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
    // The list has focus and sits at index 0, so one Down key moves it to 1 and fires OnChange
    // once.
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
    // Item hints become each entry's tooltip data, one per item in the same order.
    k.list.SetItemHints({"/dev/x", "/dev/y"});
    QCOMPARE(w->itemData(1, Qt::ToolTipRole).toString(), QString("/dev/y"));
    k.list.SetHint("ﾘｽﾄ");
    QCOMPARE(w->toolTip(), QString("ﾘｽﾄ"));

    k.list.SetEnabled(false);
    QVERIFY(!w->isEnabled());
    // The disabled widget ignores the key: the index stays 0 and the change count stays 1.
    QTest::keyClick(w, Qt::Key_Down);
    QCOMPARE(k.list.ItemIndex(), 0);
    QCOMPARE(changes, 1);
  }

  void checkBoxEditLabelAndButtonFollowTheModel() {
    Kinds k;
    // A check box whose handler refuses the tick shows it refused.
    k.check.OnClick = [&] { k.check.SetChecked(false); };
    auto* box = k.WidgetOf<QCheckBox>(k.check);
    // The click ticks the box in Qt, the handler clears it in the model, and the widget must
    // follow the model.
    k.Click(box);
    QVERIFY(!k.check.Checked());
    QVERIFY(!box->isChecked());
    k.check.OnClick = nullptr;
    k.check.SetHint("@C");
    QCOMPARE(box->toolTip(), QString("@C"));
    k.check.SetEnabled(false);
    QVERIFY(!box->isEnabled());
    // A disabled box ignores the click, so the model stays unchecked.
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
    // setFocus takes effect only in an active window, and without focus the exit handler that
    // follows would never run.
    QVERIFY(QTest::qWaitForWindowActive(k.window.get()));
    line->setFocus();
    // OnChange runs after each key. On "1" nothing happens; on "12" the handler rewrites the text
    // to "012", and the line edit shows that text.
    QTest::keyClicks(line, "12");
    QCOMPARE(QString::fromStdString(k.edit.Text()), QString("012"));
    QCOMPARE(line->text(), QString("012"));
    // Moving focus to another widget is what counts as leaving the edit, which runs OnExit once.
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
    // The image named "program" must have loaded a picture into the label.
    QVERIFY(!picture->pixmap().isNull());
  }

  void groupBoxAndPagesFollowTheModel() {
    Kinds k;
    int frameClicks = 0;
    k.group.OnClick = [&] { ++frameClicks; };
    auto* frame = k.WidgetOf<QGroupBox>(k.group);
    QCOMPARE(frame->title(), QString("グループ"));
    // The click lands near the frame's bottom-right corner, outside the radio group inside it.
    // That group spans x 10..190 and y 20..100, and the 200x110 frame is clicked at (197, 107).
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
    // Clicking the centre of the second tab selects it in the model, both by index and by sheet.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(k.pages.ActivePageIndex(), 1);
    QCOMPARE(&k.pages.ActivePage(), &k.second);
    k.pages.SetActivePageIndex(0);
    QCOMPARE(tabs->currentIndex(), 0);
    k.pages.SetEnabled(false);
    QVERIFY(!tabs->isEnabled());
    // The disabled tabs ignore the click, so both the model and the widget stay on page 0.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(k.pages.ActivePageIndex(), 0);
    QCOMPARE(tabs->currentIndex(), 0);
  }
};

std::unique_ptr<QObject> MakeControlKindsTest() {
  return std::make_unique<ControlKindsTest>();
}

#include "control_kinds_test.moc"
