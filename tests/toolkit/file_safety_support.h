// Shared by the tests of how a text buffer reads and saves files: scratch
// folders, file contents, and checks run in a child process that can drop to
// an unprivileged user and be stopped when it hangs.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <system_error>

namespace tarnwick::toolkit::file_safety {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline constexpr uid_t kNobody = 65534;

// A fresh folder, owned by the unprivileged user when asked and the tests run as root.
inline fs::path NewFolder(bool forNobody) {
  static int count = 0;
  const fs::path dir = fs::temp_directory_path() / ("tw_file_safety_" + std::to_string(getpid()) +
                                                    "_" + std::to_string(++count));
  fs::create_directories(dir);
  if (forNobody && geteuid() == 0 && chown(dir.c_str(), kNobody, kNobody) != 0)
    ADD_FAILURE() << "cannot hand " << dir << " to nobody";
  return dir;
}

inline void RemoveFolder(const fs::path& dir) {
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(dir, ignored))
    if (entry.symlink_status(ignored).type() == fs::file_type::directory)
      fs::permissions(entry.path(), fs::perms(0755), ignored);
  fs::remove_all(dir, ignored);
}

inline void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    names.insert(entry.path().lexically_relative(dir).string());
  return names;
}

inline std::string Expect(bool holds, const std::string& what) {
  return holds ? "" : what + "; ";
}

// Waits until the other end of fd is closed, keeping what arrives; false at the deadline.
inline bool ReadUntilClosed(int fd, std::string& received, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left <= 0ms) return false;
    pollfd wait{fd, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    received.append(chunk, static_cast<size_t>(n));
  }
}

// Runs check in a child process, as the user nobody if asked and the tests run as root, and
// returns what it reported ("" when all is well), or that it was still busy at the deadline.
inline std::string InChild(const std::function<std::string()>& check, bool unprivileged,
                           std::chrono::milliseconds deadline) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return "cannot fork";
  }
  if (child == 0) {
    close(report[0]);
    std::string result;
    if (unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      result = "cannot become nobody";
    } else {
      try {
        result = check();
      } catch (const std::exception& error) {
        result = std::string("unexpected exception: ") + error.what();
      }
    }
    for (size_t done = 0; done < result.size();) {
      const ssize_t n = write(report[1], result.data() + done, result.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(report[1]);
  std::string received;
  const bool ended = ReadUntilClosed(report[0], received, deadline);
  close(report[0]);
  if (!ended) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  if (!ended) return "still busy after " + std::to_string(deadline.count()) + " ms";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) received += " (the child ended abnormally)";
  return received;
}

}  // namespace tarnwick::toolkit::file_safety
