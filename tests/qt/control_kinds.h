// One form with a control of every kind the renderer draws, for the tests that
// check both ways: what a user does to the Qt widget reaches the toolkit
// control (and is refused where the control refuses it), and what the program
// sets on the control shows in the widget, texts and enabled state included.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "qt/form_window.h"
#include "qt/qt_dispatcher.h"
#include "toolkit/toolkit.h"

namespace control_kinds {

using namespace tarnwick;
using namespace tarnwick::toolkit;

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

inline QStringList ComboTexts(QComboBox* box) {
  QStringList texts;
  for (int i = 0; i < box->count(); ++i)
    texts << box->itemText(i);
  return texts;
}

}  // namespace control_kinds
