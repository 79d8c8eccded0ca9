#pragma once

namespace tarnwick::settings {

// What the setting pages need from the window that holds them.
class SettingsHost {
 public:
  virtual ~SettingsHost() = default;
  // Records an edit: the document is changed and the title says so.
  virtual void MarkSettingsChanged() = 0;
};

}  // namespace tarnwick::settings
