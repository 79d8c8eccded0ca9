/*
 * Keeps the captions that controls are found by and wires the change tracking that the catalogue
 * rows share, reporting changes to the SettingsHost. Present must run on the finished rows before
 * the pages add their own handlers: it loads factory values while no handler is set, records each
 * shown control's caption and factory text, then Wire assigns handlers. Wire's handlers replace
 * what was there, while Also appends. Choices keep the last index seen, so only a real change of
 * index marks the document.
 */
#include "settings/page_kit.h"

#include "settings/page_builders.h"

namespace tarnwick::settings {

using namespace toolkit;

void PageKit::Name(const Control& control, std::string caption) {
  // Keyed by address; naming a control again replaces its caption.
  captions_[&control] = std::move(caption);
}

std::string PageKit::CaptionOf(const Control& control) const {
  const auto named = captions_.find(&control);
  return named != captions_.end() ? named->second : control.Caption();
}

ComboBox& PageKit::LabelledList(Control& parent, Label*& label, const std::string& name,
                                const std::string& caption, std::vector<std::string> items,
                                const std::string& hint, int left, int top, int width) {
  ComboBox& list = layout::MakeLabelledList(parent, label, name, caption, std::move(items), hint,
                                            left, top, width);
  Name(list, caption);
  return list;
}

void PageKit::Notice(const SeenChoice& seen) const {
  const int index = seen.control.Index();
  // Repeated calls at an unchanged index mark nothing.
  if (index == seen.last) return;
  host_.MarkSettingsChanged();
  seen.last = index;
}

void PageKit::Present(std::vector<CatalogueRow>& rows) {
  for (CatalogueRow& row : rows) {
    // Loading first makes factoryText below the factory value, and no handler is wired yet to mark
    // the load.
    LoadRowFactoryDefault(row);
    for (ShownControl& shown : row.shown) {
      shown.caption = CaptionOf(*shown.namedBy);
      shown.factoryText = shown.control->ValueText();
    }
  }
  Wire(rows);
}

void PageKit::Wire(std::vector<CatalogueRow>& rows) {
  for (const CatalogueRow& row : rows) {
    // All families are gathered before any handler is set, so each handler sees its whole family;
    // rows without a family are skipped.
    if (row.family.empty()) continue;
    for (const SeenChoice& seen : row.choices)
      families_[row.family].push_back(&seen);
  }
  for (CatalogueRow& row : rows) {
    for (const SeenChoice& seen : row.choices) {
      if (row.family.empty()) {
        // The handler keeps the SeenChoice's address, so the rows must not move or reallocate
        // after wiring.
        seen.control.Handler() = [this, &seen] { Notice(seen); };
      } else {
        // A member set from code runs nothing; the next change of any member
        // notices it.
        seen.control.Handler() = [this, members = &families_[row.family]] {
          for (const SeenChoice* member : *members)
            Notice(*member);
        };
      }
    }
    if (auto* flag = std::get_if<FlagRow>(&row.setting)) {
      // Plain assignment replaces any earlier handler, which is why page rules come afterwards
      // through Also.
      flag->box->OnClick = [this] { host_.MarkSettingsChanged(); };
    } else if (auto* text = std::get_if<TextRow>(&row.setting)) {
      text->edit->OnChange = [this] { host_.MarkSettingsChanged(); };
      if (text->box) {
        text->box->OnClick = [this, box = text->box, edit = text->edit] {
          host_.MarkSettingsChanged();
          // Example: checking the box marks the document and enables the edit in the window
          // colour; clearing it disables the edit in the menu colour.
          layout::SetUsable(*edit, box->Checked());
        };
      }
    }
  }
}

void Also(std::function<void()>& handler, std::function<void()> more) {
  if (!handler) {
    handler = std::move(more);
    return;
  }
  // first runs before then, so a page's rule sees whatever the kit's handler has already done.
  handler = [first = std::move(handler), then = std::move(more)] {
    first();
    then();
  };
}

}  // namespace tarnwick::settings
