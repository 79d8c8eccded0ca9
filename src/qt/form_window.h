#pragma once

#include <QMainWindow>
#include <functional>
#include <vector>

#include "toolkit/control.h"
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
  QWidget* BuildControl(toolkit::Control& control, QWidget* into, int topOffset);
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
