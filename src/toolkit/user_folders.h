// The folders the system gives this program and its user, as UTF-8 paths that
// end in the system's folder separator.
#pragma once

#include <string>

namespace tarnwick::toolkit {

// The folder of the running executable.
std::string ExecutableDirectory();

// The user's home folder: $HOME, or the account's home when a session was
// started without it; %USERPROFILE% on Windows.
std::string HomeFolder();

// Where the program keeps the user's settings: "$XDG_CONFIG_HOME/tarnwick/",
// or "~/.config/tarnwick/" when that is unset or not absolute;
// "%APPDATA%\Tarnwick\" on Windows. Nothing is created here.
std::string ConfigFolder();

// Whether the user may create files in folder.
bool FolderWritable(const std::string& folder);

// folder with the system's separator at its end.
std::string WithSeparator(std::string folder);

}  // namespace tarnwick::toolkit
