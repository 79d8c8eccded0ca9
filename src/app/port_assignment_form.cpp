#include "app/port_assignment_form.h"

namespace tarnwick::app {

using namespace toolkit;

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

TFormPortAssignment::TFormPortAssignment(Application& app, Form& mainForm, ComboBox& portSelector,
                                         comm::PortLister& lister)
    : Form(app, "FormPortAssignment"),
      mainForm_(mainForm),
      portSelector_(portSelector),
      lister_(&lister) {
  SetCaption("シリアルポートの割り当て");
  SetClientSize(560, 312);
  SetFontSize(12);
  SetFontColor(Color::kBlack);
  GuideLabel = &Add<Label>(
      "GuideLabel", "DA128 をつなぐシリアルポートを選ぶか、デバイスのパスを入力して下さい。");
  GuideLabel->SetBounds(16, 12, 528, 14);
  for (int i = 0; i < comm::kPortCount; ++i) {
    const std::string number = std::to_string(i + 1);
    const int top = 36 + i * 46;
    PortLabel[i] = &Add<Label>("PortLabel" + number, "COM" + number);
    PortLabel[i]->SetBounds(16, top + 4, 40, 14);
    PortPathBox[i] = &Add<EditableComboBox>("PortPathBox" + number);
    PortPathBox[i]->SetBounds(64, top, 480, 22);
    PortPathBox[i]->SetHint("COM" + number + " にするデバイス");
    // A line end would split its line in ports.conf.
    PortPathBox[i]->SetRefuse(Refuse::kControlChars);
    PortPathBox[i]->OnChange = [this] { ShowPortStates(); };
    PortInfoLabel[i] = &Add<Label>("PortInfoLabel" + number);
    PortInfoLabel[i]->SetBounds(64, top + 25, 480, 14);
    PortInfoLabel[i]->SetFontColor(Color::kGray);
  }
  AccessLabel = &Add<Label>("AccessLabel");
  AccessLabel->SetBounds(16, 220, 528, 50);
  AccessLabel->SetFontColor(Color::kRed);
  OkButton = &Add<Button>("OkButton", "OK");
  OkButton->SetBounds(384, 278, 75, 25);
  OkButton->OnClick = [this] { OkButtonClick(); };
  CancelButton = &Add<Button>("CancelButton", "キャンセル");
  CancelButton->SetBounds(469, 278, 75, 25);
  CancelButton->OnClick = [this] { CancelButtonClick(); };
  SetDefaultButton(OkButton);
  // Escape and the close box leave everything as it was.
  OnClose = [this](CloseAction& action) {
    mainForm_.SetEnabled(true);
    action = CloseAction::kHide;
  };
}

void TFormPortAssignment::Open() {
  LoadPorts();
  CentreOver(mainForm_);
  mainForm_.SetEnabled(false);
  Show();
}

void TFormPortAssignment::LoadPorts() {
  const comm::PortAssignments assigned = comm::ReadPortAssignments(comm::PortsFilePath());
  ports_ = lister_->ListPorts();
  std::vector<std::string> items;
  std::vector<std::string> values;
  for (const comm::SerialPortInfo& port : ports_) {
    items.push_back(comm::DescribedPath(comm::PortDescription(port), comm::PreferredPath(port)));
    values.push_back(comm::PreferredPath(port));
  }
  for (int i = 0; i < comm::kPortCount; ++i) {
    PortPathBox[i]->SetItems(items, values);
    PortPathBox[i]->SetText(assigned[i].empty() ? comm::DefaultPortPath(i + 1) : assigned[i]);
  }
  ShowPortStates();
}

void TFormPortAssignment::RefreshPortHints() {
  portSelector_.SetItemHints(comm::PortHints(lister_->ListPorts()));
}

std::string TFormPortAssignment::ChosenPath(int i) const {
  const std::string path = Trimmed(PortPathBox[i]->Text());
  return path.empty() ? comm::DefaultPortPath(i + 1) : path;
}

void TFormPortAssignment::ShowPortStates() {
  std::string advice;
  bool groupAdvice = false;
  for (int i = 0; i < comm::kPortCount; ++i) {
    const std::optional<std::string> overridden = comm::EnvironmentPortPath(i + 1);
    const std::string path = overridden ? *overridden : ChosenPath(i);
    const comm::PortAccess access = lister_->Access(path);
    std::string info;
    if (overridden) {
      info = Format("%s=%s が優先されます", {comm::PortVariable(i + 1), path});
    } else if (const comm::SerialPortInfo* port = comm::FindPort(ports_, path)) {
      info = comm::PortDescription(*port);
    }
    const std::string summary = comm::AccessSummary(access);
    if (!summary.empty()) info += (info.empty() ? "" : "、") + summary;
    PortInfoLabel[i]->SetCaption(info);
    // One port's advice is room enough, and a group the user can join is
    // the advice most worth the room.
    const bool group = access.problem == comm::AccessProblem::kNotInGroup ||
                       access.problem == comm::AccessProblem::kGroupNeedsNewLogin;
    if (advice.empty() || (group && !groupAdvice)) {
      const std::string text = comm::AccessAdvice(access, path);
      if (!text.empty()) {
        advice = text;
        groupAdvice = group;
      }
    }
  }
  AccessLabel->SetCaption(advice);
}

void TFormPortAssignment::OkButtonClick() {
  comm::PortAssignments ports;
  for (int i = 0; i < comm::kPortCount; ++i) {
    const std::string path = ChosenPath(i);
    // The default needs no line: it is what an unassigned port is anyway.
    if (path != comm::DefaultPortPath(i + 1)) ports[i] = path;
  }
  comm::WritePortAssignments(ports, comm::PortsFilePath());
  RefreshPortHints();
  Finish();
}

void TFormPortAssignment::CancelButtonClick() {
  Finish();
}

void TFormPortAssignment::Finish() {
  mainForm_.SetEnabled(true);
  Hide();
}

}  // namespace tarnwick::app
