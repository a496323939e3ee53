#pragma once

// For tests that drive the converter's modules in this process: points the program folder at
// a temporary one and puts the module state back afterwards.

#include <spdlog/logger.h>

#include <filesystem>
#include <string>

#include "PelvarProcess.h"
#include "app/MyInit.h"
#include "app/MyLog.h"
#include "app/MyOptions.h"

namespace pelvar::Testing {

class AppStateGuard {
 public:
  AppStateGuard() : appName_(MyInit::AppName), appDir_(MyInit::AppDir), logFile_(MyLog::LogFile) {
    MyInit::AppName = "pelvar";
    MyInit::AppDir = home_.AppDir().string();
    std::filesystem::create_directories(home_.AppDir());
    MyOptions::SettingsPath = home_.SettingsFile().string();
  }

  ~AppStateGuard() {
    MyLog::AppLogger().sinks().clear();
    MyLog::LogFile = logFile_;
    MyInit::AppName = appName_;
    MyInit::AppDir = appDir_;
    MyOptions::SilentMode = false;
    MyOptions::CssTheme.clear();
    MyOptions::CustomCssPath.clear();
    MyOptions::SettingsPath.clear();
    MyOptions::Configuration = {};
  }

  AppStateGuard(const AppStateGuard&) = delete;
  AppStateGuard& operator=(const AppStateGuard&) = delete;

  const TempHome& Home() const { return home_; }

 private:
  TempHome home_;
  std::string appName_;
  std::string appDir_;
  std::string logFile_;
};

// Sets or removes an environment variable for one test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace pelvar::Testing
