#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "settings/catalogue_row.h"
#include "settings/settings_host.h"
#include "toolkit/toolkit.h"

namespace tarnwick::settings {

// What every setting page does alike, for both halves: naming the controls
// as the user finds them, and bringing the catalogue rows to life with their
// factory values and the change tracking each kind of row shares.
class PageKit {
 public:
  explicit PageKit(SettingsHost& host) : host_(host) {}

  SettingsHost& Host() const { return host_; }

  // The caption the user finds a control by, where its own caption does not
  // say it: a list's label, a port's column, a row's heading.
  void Name(const toolkit::Control& control, std::string caption);
  std::string CaptionOf(const toolkit::Control& control) const;
  // A drop-down list with its caption above it, found by that caption.
  toolkit::ComboBox& LabelledList(toolkit::Control& parent, toolkit::Label*& label,
                                  const std::string& name, const std::string& caption,
                                  std::vector<std::string> items, const std::string& hint, int left,
                                  int top, int width);

  // Before any handler is wired: puts every row's factory value into its
  // controls (so nothing is marked), records each control's caption and factory
  // text, and wires what rows of a kind always do:
  // - a check box of a flag marks the document changed;
  // - every radio group and drop-down list a row shows, whatever the row's
  //   kind, marks it when its index differs from the one last seen (with the
  //   row's family, every member is compared);
  // - a text's edit marks it on every change, and a text's check box marks it
  //   and makes the edit usable exactly while checked.
  // A page adds its own rules afterwards with Also.
  void Present(std::vector<CatalogueRow>& rows);

 private:
  void Wire(std::vector<CatalogueRow>& rows);
  // Marks the document changed when the choice's index differs from the one
  // last seen, and sees it.
  void Notice(const SeenChoice& seen) const;

  SettingsHost& host_;
  std::unordered_map<const toolkit::Control*, std::string> captions_;
  std::map<std::string, std::vector<const SeenChoice*>> families_;
};

// Runs `more` after whatever `handler` already does.
void Also(std::function<void()>& handler, std::function<void()> more);

}  // namespace tarnwick::settings
