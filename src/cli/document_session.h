#pragma once

#include <string>

#include "cli/cli_args.h"
#include "cli/headless_session.h"

namespace tarnwick::cli {

// Opens path as the user would through the open dialog; false (with the
// reason on standard error) when it cannot be read. What Open tells of values
// it had to change goes to standard error too.
bool OpenDocument(HeadlessSession& session, const std::string& path);

// Saves through the window's save dialog behind a menu item (Save As or the
// AT export); false (with the reason on standard error) when it fails.
bool SaveThrough(HeadlessSession& session, toolkit::MenuItem& item, const std::string& path);

// The one settings file a command works on.
std::string OnlyFile(const ParsedArgs& parsed, const char* command);

}  // namespace tarnwick::cli
