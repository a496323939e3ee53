// scripts/setup.sh, run on a small project of its own so that a failing build can be shown
// without touching the real build folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/PelvarProcess.h"

namespace pelvar::Testing {
namespace {

const std::filesystem::path kSetupScript = PELVAR_TEST_DATA_DIR "/../../scripts/setup.sh";

struct Project {
  TempHome home;
  std::filesystem::path Root() const { return home.Root() / "project"; }

  Project() {
    std::filesystem::create_directories(Root() / "scripts");
    std::filesystem::copy_file(kSetupScript, Root() / "scripts" / "setup.sh");
    WriteFile(Root() / "CMakeLists.txt",
              "cmake_minimum_required(VERSION 3.25)\n"
              "project(tiny LANGUAGES CXX)\n"
              "add_executable(pelvar main.cpp)\n");
  }

  // The converter-only set-up: its packages are there wherever the tests were built.
  ProcessResult Setup() const {
    RunOptions options;
    options.timeout = std::chrono::minutes(3);
    return RunProcess("/bin/bash", {(Root() / "scripts" / "setup.sh").string(), "--app"}, options);
  }
};

TEST(SetupScript, FailedBuildStopsWithTheCompilersMessages) {
  Project project;
  WriteFile(project.Root() / "main.cpp", "int main() { return undeclared_name_in_main; }\n");
  ProcessResult failed = project.Setup();
  ASSERT_FALSE(failed.timedOut);
  EXPECT_NE(failed.exitCode, 0);
  EXPECT_NE((failed.out + failed.err).find("undeclared_name_in_main"), std::string::npos)
      << failed.out << failed.err;
  EXPECT_FALSE(std::filesystem::exists(project.Root() / "build-app" / "pelvar"));

  // Mended, it builds; once built, it has nothing to say.
  WriteFile(project.Root() / "main.cpp", "int main() { return 0; }\n");
  ProcessResult built = project.Setup();
  EXPECT_EQ(built.exitCode, 0) << built.out << built.err;
  EXPECT_TRUE(std::filesystem::exists(project.Root() / "build-app" / "pelvar"));
  ProcessResult again = project.Setup();
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(again.err, "");
}

}  // namespace
}  // namespace pelvar::Testing
