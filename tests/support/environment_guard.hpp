// An environment variable set for the length of a scope: the guard gives
// back the value it found (or removes the variable when there was none),
// also when an ASSERT_ ends the test early.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace pelkaro::testsupport {

class EnvironmentGuard {
 public:
  EnvironmentGuard(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    ::setenv(name_.c_str(), value.c_str(), 1);
  }
  ~EnvironmentGuard() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace pelkaro::testsupport
