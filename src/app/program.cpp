#include "app/program.h"

#include "app/document_title.h"

namespace tarnwick::app {

Program::Program(toolkit::Dialogs& dialogs, toolkit::Dispatcher& dispatcher, ProgramPlaces places,
                 const std::vector<std::string>& args)
    : app_(dialogs, dispatcher) {
  app_.SetTitle(DocumentTitle(kUntitled));
  mainForm_ = std::make_unique<TFormSetDA128>(app_, std::move(places));
  mainForm_->FormSetDA128Create(args);
  sendForm_ = std::make_unique<transfer::TFormSendDA128>(app_);
  versionForm_ = std::make_unique<TFormDA128Version>(app_, *mainForm_);
  mainForm_->SetVersionForm(versionForm_.get());
  sendWaitForm_ = std::make_unique<transfer::TFormSendWait>(app_);
  sendForm_->SetForms(*mainForm_, *sendWaitForm_);
  mainForm_->SetSendForm(sendForm_.get());
  portAssignmentForm_ = std::make_unique<TFormPortAssignment>(
      app_, *mainForm_, *mainForm_->ComboBoxComm, portLister_);
  mainForm_->SetPortAssignmentForm(portAssignmentForm_.get());
  portAssignmentForm_->RefreshPortHints();
}

}  // namespace tarnwick::app
