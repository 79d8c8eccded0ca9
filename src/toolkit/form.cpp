#include "toolkit/form.h"

#include "toolkit/application.h"

namespace tarnwick::toolkit {

Form::Form(Application& app, std::string name) : Control(nullptr, std::move(name)), app_(app) {
  SetVisible(false);
  app_.RegisterForm(*this);
}

void Form::SetLeft(int left) {
  left_ = left;
  Changed();
}

void Form::SetTop(int top) {
  top_ = top;
  Changed();
}

void Form::CentreOver(const Form& owner) {
  SetLeft(CentredStart(owner.Left(), owner.Width(), Width()));
  SetTop(CentredStart(owner.Top(), owner.Height(), Height()));
}

void Form::MovedTo(int left, int top) {
  left_ = left;
  top_ = top;
}

void Form::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  Changed();
}

void Form::SetFrameMargins(const FrameMargins& margins) {
  margins_ = margins;
  hasMargins_ = true;
}

const FrameMargins& Form::Margins() const {
  Form* main = const_cast<Application&>(app_).MainForm();
  if (!hasMargins_ && main && main != this) return main->Margins();
  return margins_;
}

int Form::Width() const {
  const FrameMargins& m = Margins();
  return clientWidth_ + m.left + m.right;
}

int Form::Height() const {
  const FrameMargins& m = Margins();
  return clientHeight_ + menuHeight_ + m.top + m.bottom;
}

void Form::Show() {
  SetVisible(true);
}

void Form::Hide() {
  SetVisible(false);
}

CloseAction Form::Close() {
  if (!Enabled()) return CloseAction::kNone;
  CloseAction action = app_.MainForm() == this ? CloseAction::kFree : CloseAction::kHide;
  if (OnClose) OnClose(action);
  switch (action) {
    case CloseAction::kHide:
      Hide();
      break;
    case CloseAction::kFree:
      if (app_.MainForm() == this) {
        app_.Terminate();
      } else {
        Hide();
      }
      break;
    default:
      break;
  }
  return action;
}

}  // namespace tarnwick::toolkit
