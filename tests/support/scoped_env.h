// Sets or clears an environment variable for one scope and puts back what was
// there, on Linux and on Windows alike.
#pragma once

#include <optional>
#include <string>

#include "toolkit/environment.h"

namespace tarnwick::testing {

// nullopt clears the variable; so does an empty value on Windows, which
// cannot hold one.
inline void SetEnv(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    toolkit::SetEnvironment(name, *value);
  } else {
    toolkit::UnsetEnvironment(name);
  }
}

class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value)
      : name_(std::move(name)), old_(toolkit::GetEnvironment(name_)) {
    SetEnv(name_, value);
  }
  ScopedEnv(std::string name, const char* value)
      : ScopedEnv(std::move(name), value ? std::optional<std::string>(value) : std::nullopt) {}
  ~ScopedEnv() { SetEnv(name_, old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace tarnwick::testing
