#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli_result.h"
#include "toolkit/environment.h"
#include "toolkit/native_path.h"

namespace tarnwick::testing {

namespace cli_runner_detail {

// Quoted so that the program's CommandLineToArgvW gives arg back unchanged.
inline std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

inline HANDLE InheritableFile(const std::filesystem::path& path) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// tarnwick-cli.exe is built into the folder of the test programs.
inline std::filesystem::path CliProgram() {
  wchar_t self[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
  return std::filesystem::path(std::wstring(self, length)).parent_path() / L"tarnwick-cli.exe";
}

}  // namespace cli_runner_detail

// env holds "NAME=value" words, as a shell would take them before the
// command; they are given to the program only.
inline CliResult RunCli(const std::vector<std::string>& args, const std::string& env = {}) {
  using namespace cli_runner_detail;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (size_t at = 0; at < env.size();) {
    const size_t end = std::min(env.find(' ', at), env.size());
    std::string word = env.substr(at, end - at);
    at = end + 1;
    const size_t equals = word.find('=');
    if (equals == std::string::npos) continue;
    std::string value = word.substr(equals + 1);
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
      value = value.substr(1, value.size() - 2);
    const std::string name = word.substr(0, equals);
    saved.emplace_back(name, toolkit::GetEnvironment(name));
    toolkit::SetEnvironment(name, value);
  }

  static int counter = 0;
  const auto base =
      std::filesystem::temp_directory_path() /
      (L"tw_cli_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter));
  const auto outPath = std::filesystem::path(base.wstring() + L".out");
  const auto errPath = std::filesystem::path(base.wstring() + L".err");
  const HANDLE out = InheritableFile(outPath);
  const HANDLE err = InheritableFile(errPath);

  std::wstring line = Quoted(CliProgram().wstring());
  for (const auto& arg : args)
    line += L" " + Quoted(toolkit::NativePath(arg).wstring());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  CliResult result;
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.status = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(out);
  CloseHandle(err);
  result.out = Slurp(outPath);
  result.err = Slurp(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  for (const auto& [name, value] : saved) {
    if (value) {
      toolkit::SetEnvironment(name, *value);
    } else {
      toolkit::UnsetEnvironment(name);
    }
  }
  return result;
}

}  // namespace tarnwick::testing
