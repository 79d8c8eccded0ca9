#pragma once

#include <functional>
#include <string>

#include "toolkit/control.h"

namespace tarnwick::toolkit {

// A captioned frame. Disabled, it keeps everything inside from taking input
// while the children keep their own enabled flags.
class GroupBox : public Control {
 public:
  GroupBox(Control* parent, std::string name, std::string caption = {});
  const char* Kind() const override { return "groupbox"; }
  bool UserClick();
  std::function<void()> OnClick;
};

class Label : public Control {
 public:
  Label(Control* parent, std::string name, std::string caption = {});
  const char* Kind() const override { return "label"; }
};

class Button : public Control {
 public:
  Button(Control* parent, std::string name, std::string caption = {});
  const char* Kind() const override { return "button"; }
  bool UserClick();
  std::function<void()> OnClick;
};

// A picture; the renderer draws the one named by Picture().
class Image : public Control {
 public:
  Image(Control* parent, std::string name, std::string picture = {});
  const char* Kind() const override { return "image"; }
  const std::string& Picture() const { return picture_; }

 private:
  std::string picture_;
};

class TabSheet : public Control {
 public:
  TabSheet(Control* parent, std::string name, std::string caption = {});
  const char* Kind() const override { return "tabsheet"; }
};

// Tabbed pages; its children are its tab sheets, in tab order.
class PageControl : public Control {
 public:
  PageControl(Control* parent, std::string name);
  const char* Kind() const override { return "pagecontrol"; }
  std::string ValueText() const override { return std::to_string(activeIndex_); }

  TabSheet& AddPage(std::string name, std::string caption);
  int PageCount() const { return static_cast<int>(Children().size()); }
  TabSheet& Page(int index) const;
  int ActivePageIndex() const { return activeIndex_; }
  TabSheet& ActivePage() const { return Page(activeIndex_); }
  void SetActivePage(const TabSheet& page);
  void SetActivePageIndex(int index);
  bool UserSelectPage(int index);

 private:
  int activeIndex_ = 0;
};

}  // namespace tarnwick::toolkit
