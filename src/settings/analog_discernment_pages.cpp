// Pages 9 to 11 of the analog settings: the registry of caller numbers and
// sub-addresses told apart on receiving, five entries a page, and the ring
// action for each entry and port.
#include "settings/analog_pages.h"
#include "settings/page_builders.h"

namespace tarnwick::settings {

using namespace toolkit;
using namespace layout;

namespace {

// Each page holds five registrations, so page 9 (first entry 0) and page 10 (first entry 5)
// together fill entries 0 to 9 of the PerEntry arrays.
constexpr int kEntriesPerPage = 5;
// Vertical distance between entries on a page: the fifth entry's row starts at 40 + 4 * 68 = 312
// and its sub-address row at 339, inside the 384-pixel group.
constexpr int kEntryHeight = 68;
// Horizontal step between the two port columns: port 2's heading sits at 12 + 256 = 268 and its
// sub-address check box at 10 + 256 = 266.
constexpr int kSubAddressColumn = 256;

}  // namespace

// Fills only the slots firstEntry to firstEntry + 4 of the entry arrays and hands the new group
// back through the reference, so both pages share one builder and write into disjoint halves.
void AnalogPages::BuildDiscernmentPage(TabSheet& page, int firstEntry, GroupBox*& group,
                                       const std::string& name, const std::string& caption) {
  group = &MakeGroup(page, name, caption, "", 6, 4, 524, 384);
  for (int port = 0; port < kPorts; ++port) {
    MakeLabel(*group, name + "Port" + std::to_string(port + 1),
              "アナログポート" + std::to_string(port + 1), 12 + port * kSubAddressColumn, 20, 200);
  }
  for (int entry = firstEntry; entry < firstEntry + kEntriesPerPage; ++entry) {
    const std::string n = std::to_string(entry);
    // Rows are placed by their position on the page, not by their entry number: entry 7 on the
    // page starting at 5 gets 40 + 2 * 68 = 176.
    const int top = 40 + (entry - firstEntry) * kEntryHeight;
    DiscernmentTelNum[entry] =
        &MakeCheck(*group, "DiscernmentTelNum" + n, "登録電話番号 " + n, "@V", 10, top, 120);
    // The number edit sits beside its check box, one pixel higher, and takes up to 31 characters.
    SetDiscernmentTelNum[entry] =
        &MakeNumberEdit(*group, "SetDiscernmentTelNum" + n, 31, true, "@V", 136, top - 1, 378);
    for (int port = 0; port < kPorts; ++port) {
      const std::string np = n + "_" + std::to_string(port + 1);
      const int left = 10 + port * kSubAddressColumn;
      // Both ports' sub-address boxes of an entry carry the same caption, so the accessible name
      // below adds the port to tell them apart.
      CheckBox& box = MakeCheck(*group, "DiscernmentSubAdr" + np, "登録サブアドレス " + n, "@W",
                                left, top + 27, 122);
      kit_.Name(box, box.Caption() + " (ﾎﾟｰﾄ" + std::to_string(port + 1) + ")");
      DiscernmentSubAdr[entry][port] = &box;
      // The 19-character sub-address edit starts 126 pixels right of its check box, within the
      // same port column.
      SetDiscernmentSubAdr[entry][port] = &MakeNumberEdit(*group, "SetDiscernmentSubAdr" + np, 19,
                                                          true, "@W", left + 126, top + 26, 118);
    }
  }
}

// Builds a grid of ten entries by two ports of drop-down lists, one ring action per entry and
// port.
void AnalogPages::BuildPage11(TabSheet& page) {
  GroupDiscernmentAction =
      &MakeGroup(page, "GroupDiscernmentAction",
                 "発信電話番号識別機能の設定 (2.30 以降) 右クリックで音の文字表現が出ます",
                 "@X  右クリックで音の文字表現が出ます", 6, 4, 524, 384);
  // The group's right-click menu comes from the host and shows the sounds as text.
  GroupDiscernmentAction->SetPopup(kit_.Host().DiscernmentActionMenu());
  // Item 0 means the port does not ring; items 1 to 3 choose a ring, item 1 being the factory
  // choice.
  const Items actions = {"着信しない", "呼び出し音 1 (工場出荷時)", "呼び出し音 2", "呼び出し音 3"};
  // The port headings are kept so each list can be named after its column.
  PerPort<const Label*> columns;
  for (int port = 0; port < kPorts; ++port) {
    columns[port] =
        &MakeLabel(*GroupDiscernmentAction, "LabelDiscernmentActionPort" + std::to_string(port + 1),
                   "アナログポート " + std::to_string(port + 1), 110 + port * 200, 22, 180);
  }
  for (int entry = 0; entry < kEntries; ++entry) {
    const std::string n = std::to_string(entry);
    // Rows are 33 pixels apart, so entry 9 sits at 42 + 9 * 33 = 339.
    const int top = 42 + entry * 33;
    const Label& row = MakeLabel(*GroupDiscernmentAction, "LabelDiscernmentAction" + n,
                                 "登録番号 " + n, 16, top + 3, 90);
    for (int port = 0; port < kPorts; ++port) {
      ComboBox& list = MakeList(*GroupDiscernmentAction,
                                "SetDiscernmentAction" + n + "_" + std::to_string(port + 1),
                                actions, "@X", 110 + port * 200, top, 180);
      // Each list is named by its row and its column, for example entry 3's label followed by port
      // 2's heading.
      kit_.Name(list, row.Caption() + " " + columns[port]->Caption());
      SetDiscernmentAction[entry][port] = &list;
    }
  }
}

}  // namespace tarnwick::settings
