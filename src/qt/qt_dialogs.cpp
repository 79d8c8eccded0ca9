#include "qt/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "qt/widget_support.h"

namespace tarnwick::qt {

using toolkit::MsgButtons;
using toolkit::MsgIcon;
using toolkit::MsgResult;

QString QtNameFilters(const std::string& filter) {
  QStringList parts = ToQString(filter).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    QString pattern = parts[i + 1];
    pattern.replace(';', ' ');
    // Qt takes the patterns from the brackets; a description that already
    // shows them is used as it is.
    filters << (description.contains("(" + pattern + ")") ? description
                                                          : description + " (" + pattern + ")");
  }
  return filters.join(";;");
}

MsgResult QtDialogs::MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                                MsgButtons buttons) {
  // Not a child of the window it comes over: that window may be disabled
  // while the box is up (a transfer starting), and the box with it.
  QMessageBox box;
  StayAbove(box, QApplication::activeWindow());
  box.setWindowTitle(ToQString(caption));
  // The program's message texts separate paragraphs with CR LF, as the
  // device's texts do; Qt's boxes want LF.
  box.setText(ToQString(text).replace("\r\n", "\n"));
  switch (icon) {
    case MsgIcon::kInformation:
      box.setIcon(QMessageBox::Information);
      break;
    case MsgIcon::kQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    case MsgIcon::kWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MsgIcon::kError:
      box.setIcon(QMessageBox::Critical);
      break;
    case MsgIcon::kNone:
      break;
  }
  QPushButton* ok = nullptr;
  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  QPushButton* cancel = nullptr;
  switch (buttons) {
    case MsgButtons::kOk:
      ok = box.addButton("OK", QMessageBox::AcceptRole);
      box.setEscapeButton(ok);
      break;
    case MsgButtons::kOkCancel:
      ok = box.addButton("OK", QMessageBox::AcceptRole);
      cancel = box.addButton("ｷｬﾝｾﾙ", QMessageBox::RejectRole);
      break;
    case MsgButtons::kYesNo:
      yes = box.addButton("はい(&Y)", QMessageBox::YesRole);
      no = box.addButton("いいえ(&N)", QMessageBox::NoRole);
      box.setEscapeButton(no);
      break;
    case MsgButtons::kYesNoCancel:
      yes = box.addButton("はい(&Y)", QMessageBox::YesRole);
      no = box.addButton("いいえ(&N)", QMessageBox::NoRole);
      cancel = box.addButton("ｷｬﾝｾﾙ", QMessageBox::RejectRole);
      break;
  }
  if (cancel) box.setEscapeButton(cancel);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (clicked && clicked == yes) return MsgResult::kYes;
  if (clicked && clicked == no) return MsgResult::kNo;
  if (clicked && clicked == ok) return MsgResult::kOk;
  if (cancel) return MsgResult::kCancel;
  return no ? MsgResult::kNo : MsgResult::kOk;
}

void SetUpFileDialog(QFileDialog& dialog, const toolkit::FileDialogRequest& request) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // The open dialog does not insist on an existing file: reading reports it.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QtNameFilters(request.filter));
  dialog.setDefaultSuffix(ToQString(request.defaultExt));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
  // Names differ in case between Windows-made files and Linux ones ("*.TWK"
  // must show "office.twk"); without QDir::CaseSensitive the patterns ignore it.
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  dialog.setDirectory(ToQString(request.initialDir));
  const QString proposed = ToQString(request.fileName);
  if (!proposed.isEmpty() && !proposed.contains('*')) dialog.selectFile(proposed);
  // After the accept mode, which sets Qt's own title.
  if (!request.title.empty()) dialog.setWindowTitle(ToQString(request.title));
}

std::optional<std::string> QtDialogs::FileDialog(const toolkit::FileDialogRequest& request) {
  QFileDialog dialog;
  StayAbove(dialog, QApplication::activeWindow());
  SetUpFileDialog(dialog, request);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace tarnwick::qt
