/*
 * Replaces process-wide state for the length of a scope and undoes it in destructors.
 * AppStateGuard saves names, paths and the log file before redirecting them, and writes them back
 * at the end; the options are reset to fixed defaults instead of their earlier values.
 * ScopedVariable does the same for one environment variable. Guards must nest rather than overlap,
 * since each one restores what it found.
 */
#pragma once

// For tests that drive the converter's modules in this process: points the program folder at
// a temporary one and puts the module state back afterwards.

#include <spdlog/logger.h>

#include <array>
#include <filesystem>
#include <string>

#include "app/MyInit.h"
#include "app/MyLog.h"
#include "app/MyOptions.h"
#include "tests/app/PelvarProcess.h"

namespace pelvar::Testing {

class AppStateGuard {
 public:
  // Saving happens in the initializer list, before the body overwrites anything; home_ is declared
  // first, so its paths are ready by then.
  AppStateGuard()
      : appName_(MyInit::AppName),
        appDir_(MyInit::AppDir),
        logFile_(MyLog::LogFile),
        names_(Names()) {
    MyInit::AppName = "pelvar";
    MyInit::AppDir = home_.AppDir().string();
    // The test program has its own name; the embedded files carry the converter's.
    MyInit::LightCssResource = "pelvar.light.css";
    MyInit::DarkCssResource = "pelvar.dark.css";
    MyInit::ReadmeResource = "pelvar.README.html";
    MyInit::LeggimiResource = "pelvar.LEGGIMI.html";
    MyInit::LicenseResource = "pelvar.license.txt";
    MyInit::LicenzaResource = "pelvar.licenza.txt";
    MyInit::ReadmePath = (home_.AppDir() / "README.html").string();
    MyInit::LeggimiPath = (home_.AppDir() / "LEGGIMI.html").string();
    MyInit::LicensePath = (home_.AppDir() / "license.txt").string();
    MyInit::LicenzaPath = (home_.AppDir() / "licenza.txt").string();
    std::filesystem::create_directories(home_.AppDir());
    MyOptions::SettingsPath = home_.SettingsFile().string();
  }

  ~AppStateGuard() {
    // The logger is shared by the process, so sinks added during one test would otherwise receive
    // the next test's messages.
    MyLog::AppLogger().sinks().clear();
    MyLog::LogFile = logFile_;
    MyInit::AppName = appName_;
    MyInit::AppDir = appDir_;
    for (std::size_t i = 0; i < names_.size(); ++i) *Fields()[i] = names_[i];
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
  // A variable the constructor overwrites must be listed here, saved separately or reset in the
  // destructor, or its test value outlives the guard. Names() reads in this same order, so
  // names_[i] returns to its own variable.
  static std::array<std::string*, 10> Fields() {
    return {&MyInit::LightCssResource, &MyInit::DarkCssResource, &MyInit::ReadmeResource,
            &MyInit::LeggimiResource,  &MyInit::LicenseResource, &MyInit::LicenzaResource,
            &MyInit::ReadmePath,       &MyInit::LeggimiPath,     &MyInit::LicensePath,
            &MyInit::LicenzaPath};
  }
  static std::array<std::string, 10> Names() {
    std::array<std::string, 10> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = *Fields()[i];
    return names;
  }

  TempHome home_;
  std::string appName_;
  std::string appDir_;
  std::string logFile_;
  std::array<std::string, 10> names_;
};

// Sets or removes an environment variable for one test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // Copied at once, because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    // A variable that was set but empty comes back empty; one that was unset is removed again.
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
