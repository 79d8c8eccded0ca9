#pragma once

#include <functional>
#include <string>

#include "toolkit/control.h"

namespace tarnwick::toolkit {

// Characters that never enter an edit's text, whatever the way in: typed,
// pasted, read from a file or set from code.
enum class Refuse {
  kNothing,
  // A CR would split the line a device receives.
  kControlChars,
  // A setting's text also ends at "," in a settings file's code list.
  kControlCharsAndCommas,
};

// Whether `c` (a byte of UTF-8 text) is refused under `refuse`.
bool Refuses(Refuse refuse, char c);

class Edit : public Control {
 public:
  Edit(Control* parent, std::string name);
  const char* Kind() const override { return "edit"; }
  std::string ValueText() const override { return text_; }

  const std::string& Text() const { return text_; }
  // From code: runs OnChange when the text changes. MaxLength does not apply:
  // a file may hold a longer text, and nothing read may be lost. Refused
  // characters are dropped here too.
  void SetText(const std::string& text);
  // Characters; 0 means no limit. Bounds typing only.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int characters);
  // Input method off (number edits). Only the renderer reads it.
  bool ImeOff() const { return imeOff_; }
  void SetImeOff(bool off) { imeOff_ = off; }
  Refuse Refused() const { return refuse_; }
  // Drops what is refused from the text at once and from every text after.
  void SetRefuse(Refuse refuse);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);

  // The user's edit turned the text into typed; what exceeds MaxLength or is
  // refused is dropped. Runs OnChange. Refused while disabled.
  bool UserType(const std::string& typed);
  // The focus leaves the edit: runs OnExit.
  bool UserLeave();

  std::function<void()> OnChange;
  std::function<void()> OnExit;

 private:
  std::string text_;
  int maxLength_ = 0;
  bool imeOff_ = false;
  Refuse refuse_ = Refuse::kNothing;
  bool readOnly_ = false;
};

enum class UpDownButton { kNext, kPrev };

// Arrow buttons beside an edit. Not attached to it: the owning form's
// handlers keep the two in step.
class UpDown : public Control {
 public:
  UpDown(Control* parent, std::string name);
  const char* Kind() const override { return "updown"; }
  std::string ValueText() const override { return std::to_string(position_); }

  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetRange(int min, int max);
  int Position() const { return position_; }
  // From code: runs nothing.
  void SetPosition(int position);

  // A user's arrow click: OnChanging (which may move Position or forbid the
  // step), then the step within Min..Max, then OnClick.
  bool UserArrowUp() { return UserArrow(UpDownButton::kNext); }
  bool UserArrowDown() { return UserArrow(UpDownButton::kPrev); }

  std::function<void(bool& allowChange)> OnChanging;
  std::function<void(UpDownButton)> OnClick;

 private:
  bool UserArrow(UpDownButton button);
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};

}  // namespace tarnwick::toolkit
