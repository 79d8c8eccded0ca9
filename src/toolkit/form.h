#pragma once

#include <functional>
#include <string>

#include "toolkit/control.h"

namespace tarnwick::toolkit {

class Application;
class Button;

enum class CloseAction { kNone, kHide, kFree, kMinimize };

// Size of the window frame around the client area, as the desktop draws it.
struct FrameMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// A top-level window. Position and size are those of the outer frame, which
// is what TARNWK.INI keeps; the client size is what the controls are laid in.
// Where a window of size starts so that it sits in the middle of an owner
// that starts at ownerStart and is ownerSize long (either axis). Each half is
// rounded down on its own, which is where the dialogs have always appeared.
constexpr int CentredStart(int ownerStart, int ownerSize, int size) {
  return ownerStart + ownerSize / 2 - size / 2;
}

class Form : public Control {
 public:
  Form(Application& app, std::string name);
  const char* Kind() const override { return "form"; }

  Application& App() { return app_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  void SetLeft(int left);
  void SetTop(int top);
  // Moves without telling observers: the renderer reports a move the user made.
  void MovedTo(int left, int top);
  // Places this form in the middle of owner's frame.
  void CentreOver(const Form& owner);
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientSize(int width, int height);
  int Width() const;
  int Height() const;
  // Extra height above the client area inside the frame (the menu bar).
  int MenuHeight() const { return menuHeight_; }
  void SetMenuHeight(int pixels) { menuHeight_ = pixels; }
  // The renderer reports the real frame once the window exists; until then the
  // main form's margins stand in (see Application).
  void SetFrameMargins(const FrameMargins& margins);
  const FrameMargins& Margins() const;

  // Title-bar buttons: the system menu (with the close box) and minimise.
  struct BorderIcons {
    bool systemMenu = true;
    bool minimize = false;
  };
  const BorderIcons& Icons() const { return icons_; }
  void SetBorderIcons(BorderIcons icons) { icons_ = icons; }

  // The form this one stays above while both are shown (a window manager's
  // transient parent). It is not a parent: disabling the owner leaves this
  // form as it is. None by default.
  const Form* PopupParent() const { return popupParent_; }
  void SetPopupParent(const Form* owner) { popupParent_ = owner; }

  // The button Enter presses wherever the focus is in the form; it has the
  // focus when the form opens. None by default.
  Button* DefaultButton() const { return defaultButton_; }
  void SetDefaultButton(Button* button) { defaultButton_ = button; }

  void Show();
  void Hide();

  // A close request (close box, system menu, Alt+F4 or code). A disabled form
  // ignores it: it stands behind a dialog that must be answered first.
  // Returns the action taken.
  CloseAction Close();

  std::function<void(CloseAction&)> OnClose;

 private:
  Application& app_;
  int left_ = 0;
  int top_ = 0;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int menuHeight_ = 0;
  bool hasMargins_ = false;
  BorderIcons icons_;
  FrameMargins margins_;
  Button* defaultButton_ = nullptr;
  const Form* popupParent_ = nullptr;
};

}  // namespace tarnwick::toolkit
