#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::toolkit {

enum class MsgIcon { kNone, kInformation, kQuestion, kWarning, kError };
enum class MsgButtons { kOk, kOkCancel, kYesNo, kYesNoCancel };
enum class MsgResult { kOk, kCancel, kYes, kNo };

struct FileDialogRequest {
  bool save = false;
  // Pairs of a description and its patterns, all separated by "|":
  // "description|pattern|description|pattern"; patterns within one pair are
  // separated by ";".
  std::string filter;
  std::string defaultExt;  // without the dot
  std::string fileName;    // proposed name, e.g. "*.TWK"
  std::string initialDir;
  // The dialog's own title; empty for the usual "open" or "save" one.
  std::string title;
  bool overwritePrompt = false;
  bool hideReadOnly = true;
};

// Message boxes and file dialogs. The window shows real ones; tests and the
// CLI answer from a script.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual MsgResult MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                               MsgButtons buttons) = 0;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;
};

// Records every box and dialog and answers them from queues. An empty queue
// answers as a user pressing Escape would: Cancel (OK for a lone OK button,
// No when there is no Cancel) and no file.
class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    std::string text;
    std::string caption;
    MsgIcon icon = MsgIcon::kNone;
    MsgButtons buttons = MsgButtons::kOk;
  };

  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                       MsgButtons buttons) override;
  std::optional<std::string> FileDialog(const FileDialogRequest& request) override;

  void AnswerNext(MsgResult result) { answers_.push_back(result); }
  void ChooseNext(std::optional<std::string> path) { files_.push_back(std::move(path)); }

  const std::vector<Shown>& Boxes() const { return boxes_; }
  const std::vector<FileDialogRequest>& FileRequests() const { return fileRequests_; }
  void Forget() {
    boxes_.clear();
    fileRequests_.clear();
  }
  // When set, every box text is also written to standard error (for runs with
  // nobody at the screen).
  void EchoToStderr(bool on) { echo_ = on; }

 private:
  std::vector<MsgResult> answers_;
  std::vector<std::optional<std::string>> files_;
  std::vector<Shown> boxes_;
  std::vector<FileDialogRequest> fileRequests_;
  bool echo_ = false;
};

}  // namespace tarnwick::toolkit
