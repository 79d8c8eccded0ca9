#pragma once

#include <QMainWindow>
#include <functional>
#include <vector>

#include "toolkit/check_box.h"
#include "toolkit/choice_controls.h"
#include "toolkit/containers.h"
#include "toolkit/control.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"

class QMenu;
class QPushButton;

namespace tarnwick::qt {

// Renders any toolkit form as a Qt window. It keeps no state of its own: every
// widget mirrors its control, and every user action goes to the control's
// user-input entry point, which decides (and may refuse) what happens.
class FormWindow : public QMainWindow {
 public:
  explicit FormWindow(toolkit::Form& form);
  ~FormWindow() override;

  toolkit::Form& Model() { return form_; }
  // The widget that renders a control (by its path), for tests and screenshots.
  QWidget* WidgetFor(const toolkit::Control& control) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildChildren(toolkit::Control& parent, QWidget* into, int topOffset);
  // The widget for a control placed on the client area or in a tool bar, by
  // its kind; null for a kind that has none there.
  QWidget* BuildControl(toolkit::Control& control, QWidget* into, int topOffset);
  // One per kind of control (control_widgets.cpp, choice_widgets.cpp): each
  // makes the widget, sends the user's actions to the control's entry
  // points and binds the widget to the control's state.
  QWidget* BuildCheckBox(toolkit::CheckBox& check, QWidget* into, int topOffset);
  QWidget* BuildRadioGroup(toolkit::RadioGroup& radio, QWidget* into, int topOffset);
  QWidget* BuildComboBox(toolkit::ComboBox& combo, QWidget* into, int topOffset);
  QWidget* BuildEditableComboBox(toolkit::EditableComboBox& combo, QWidget* into, int topOffset);
  QWidget* BuildEdit(toolkit::Edit& edit, QWidget* into, int topOffset);
  QWidget* BuildUpDown(toolkit::UpDown& updown, QWidget* into, int topOffset);
  QWidget* BuildGroupBox(toolkit::GroupBox& group, QWidget* into, int topOffset);
  QWidget* BuildLabel(toolkit::Label& label, QWidget* into, int topOffset);
  QWidget* BuildButton(toolkit::Button& button, QWidget* into, int topOffset);
  QWidget* BuildImage(toolkit::Image& image, QWidget* into, int topOffset);
  QWidget* BuildPageControl(toolkit::PageControl& pages, QWidget* into, int topOffset);
  void BuildToolBar(toolkit::Control& toolBar);
  void BuildMenuBar(toolkit::Control& menu);
  void FillMenu(QMenu* menu, toolkit::Control& items);
  void Bind(toolkit::Control& control, std::function<void()> sync);
  void SyncForm();
  // The window that renders `form`, when there is one.
  static QWidget* WindowOfForm(const toolkit::Form* form);
  void ReportFrame();
  QPushButton* DefaultButton() const;

  toolkit::Form& form_;
  std::vector<std::pair<toolkit::Control*, int>> observations_;
  std::vector<std::pair<const toolkit::Control*, QWidget*>> widgets_;
  bool movingFromModel_ = false;
};

}  // namespace tarnwick::qt
