#pragma once

namespace tarnwick::toolkit {
class PopupMenu;
}

namespace tarnwick::settings {

// What the setting pages need from the window that holds them: the only way
// back from a page to the window.
class SettingsHost {
 public:
  virtual ~SettingsHost() = default;
  // Records an edit: the document is changed and the title says so.
  virtual void MarkSettingsChanged() = 0;
  // Leaving a dial-end wait records the change but leaves the title alone.
  virtual void MarkSettingsChangedQuietly() = 0;
  // A dial-end wait's arrows were clicked (port 0 or 1): the start-up state
  // they were in is over.
  virtual void DialSendTimeArrowsUsed(int port) = 0;
  // The menu of ring descriptions that the discernment-action page offers on
  // a right click; nullptr for none.
  virtual toolkit::PopupMenu* DiscernmentActionMenu() = 0;
};

}  // namespace tarnwick::settings
