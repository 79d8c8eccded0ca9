#pragma once

#include <functional>
#include <string>

#include "toolkit/control.h"

namespace tarnwick::toolkit {

// A tool bar that can be dragged out of its dock to float. Its children are
// its items, left to right.
class ToolBar : public Control {
 public:
  ToolBar(Control* parent, std::string name, std::string caption = {});
  const char* Kind() const override { return "toolbar"; }
};

// An image button of a tool bar; Picture() names the image the renderer draws.
class ToolButton : public Control {
 public:
  ToolButton(Control* parent, std::string name, std::string picture);
  const char* Kind() const override { return "toolbutton"; }
  const std::string& Picture() const { return picture_; }
  bool UserClick();
  std::function<void()> OnClick;

 private:
  std::string picture_;
};

class ToolSeparator : public Control {
 public:
  ToolSeparator(Control* parent, std::string name);
  const char* Kind() const override { return "separator"; }
};

// One text area along the bottom of a window.
class StatusBar : public Control {
 public:
  StatusBar(Control* parent, std::string name);
  const char* Kind() const override { return "statusbar"; }
  std::string ValueText() const override { return text_; }
  const std::string& SimpleText() const { return text_; }
  void SetSimpleText(const std::string& text);

 private:
  std::string text_;
};

}  // namespace tarnwick::toolkit

namespace tarnwick::toolkit {

// The strip along the top of a window that holds tool bars.
class Dock : public Control {
 public:
  Dock(Control* parent, std::string name) : Control(parent, std::move(name)) {}
  const char* Kind() const override { return "dock"; }
};

}  // namespace tarnwick::toolkit
