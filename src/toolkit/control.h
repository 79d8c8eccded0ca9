#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::toolkit {

class Form;
class PopupMenu;

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The few colours the windows use; the renderer maps the system ones to the
// desktop's palette.
enum class Color { kDefault, kWindow, kMenu, kBlack, kGray, kRed };

// A node of a window: it owns its children, carries the properties every
// control has, and tells observers (the renderer) when any of them changes.
class Control {
 public:
  Control(Control* parent, std::string name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Short lower-case kind, stable for tools that read the UI dump.
  virtual const char* Kind() const = 0;
  // The control's value as the UI dump shows it; empty where it has none.
  virtual std::string ValueText() const { return {}; }
  virtual std::vector<std::string> ItemTexts() const { return {}; }

  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto child = std::make_unique<T>(this, std::forward<Args>(args)...);
    T& ref = *child;
    children_.push_back(std::move(child));
    return ref;
  }

  const std::string& Name() const { return name_; }
  Control* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Control>>& Children() const { return children_; }
  Control* FindChild(const std::string& name) const;  // depth first
  Form* OwnerForm();
  // Names from the form down to this control, joined by "/".
  std::string Path() const;

  const Rect& Bounds() const { return bounds_; }
  void SetBounds(int left, int top, int width, int height);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  Color BackColor() const { return color_; }
  void SetColor(Color color);
  Color FontColor() const { return fontColor_; }
  void SetFontColor(Color color);
  // Font height in pixels; 0 takes the parent's.
  int FontSize() const { return fontSize_; }
  void SetFontSize(int pixels);
  bool FontBold() const { return fontBold_; }
  void SetFontBold(bool bold);
  PopupMenu* Popup() const { return popup_; }
  void SetPopup(PopupMenu* popup) { popup_ = popup; }

  // True when the screen would let a user act on this control: its own flag,
  // every containing control's and the form's are all set.
  bool AcceptsInput() const;

  using Observer = std::function<void()>;
  int Observe(Observer observer);
  void StopObserving(int id);

 protected:
  // Tells the observers that some property changed.
  void Changed();
  // Runs a user's action under the application's guard: an exception that
  // escapes a handler ends it and shows the standard error box.
  void RunUserEvent(const std::function<void()>& action);
  // A user's click on a control whose only reaction is its handler.
  bool UserClickRuns(const std::function<void()>& handler);

 private:
  Control* parent_;
  std::string name_;
  std::vector<std::unique_ptr<Control>> children_;
  Rect bounds_;
  std::string caption_;
  std::string hint_;
  bool enabled_ = true;
  bool visible_ = true;
  Color color_ = Color::kDefault;
  Color fontColor_ = Color::kDefault;
  int fontSize_ = 0;
  bool fontBold_ = false;
  PopupMenu* popup_ = nullptr;
  std::vector<std::pair<int, Observer>> observers_;
  int nextObserver_ = 1;
};

}  // namespace tarnwick::toolkit
