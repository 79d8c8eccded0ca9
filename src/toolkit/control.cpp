#include "toolkit/control.h"

#include "toolkit/application.h"
#include "toolkit/form.h"

namespace tarnwick::toolkit {

Control::Control(Control* parent, std::string name) : parent_(parent), name_(std::move(name)) {}

Control::~Control() = default;

Control* Control::FindChild(const std::string& name) const {
  for (const auto& child : children_) {
    if (child->Name() == name) return child.get();
    if (Control* found = child->FindChild(name)) return found;
  }
  return nullptr;
}

Form* Control::OwnerForm() {
  Control* node = this;
  while (node->parent_)
    node = node->parent_;
  return dynamic_cast<Form*>(node);
}

std::string Control::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void Control::SetBounds(int left, int top, int width, int height) {
  bounds_ = {left, top, width, height};
  Changed();
}

void Control::SetCaption(const std::string& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Changed();
}

void Control::SetHint(const std::string& hint) {
  hint_ = hint;
  Changed();
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Changed();
}

void Control::SetColor(Color color) {
  if (color_ == color) return;
  color_ = color;
  Changed();
}

void Control::SetFontColor(Color color) {
  if (fontColor_ == color) return;
  fontColor_ = color;
  Changed();
}

void Control::SetFontSize(int pixels) {
  fontSize_ = pixels;
  Changed();
}

void Control::SetFontBold(bool bold) {
  fontBold_ = bold;
  Changed();
}

bool Control::AcceptsInput() const {
  for (const Control* node = this; node; node = node->parent_) {
    if (!node->enabled_) return false;
  }
  return true;
}

int Control::Observe(Observer observer) {
  observers_.emplace_back(nextObserver_, std::move(observer));
  return nextObserver_++;
}

void Control::StopObserving(int id) {
  std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void Control::Changed() {
  // Copied: an observer may stop observing while being told.
  auto observers = observers_;
  for (auto& entry : observers)
    entry.second();
}

void Control::RunUserEvent(const std::function<void()>& action) {
  Form* form = OwnerForm();
  if (form) {
    form->App().Guard(action);
  } else {
    action();
  }
}

bool Control::UserClickRuns(const std::function<void()>& handler) {
  if (!AcceptsInput()) return false;
  RunUserEvent([&handler] {
    if (handler) handler();
  });
  return true;
}

}  // namespace tarnwick::toolkit
