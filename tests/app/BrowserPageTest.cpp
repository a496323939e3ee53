// Pages opened in a real browser: the converter writes a page with every extension, headless
// Chromium loads it, and what the browser built (its DOM) and said (its console) is checked.
// Outside CI the test skips when no browser can start; in CI (CI set) that is a failure.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/app/PelvarProcess.h"

namespace pelvar::Testing {
namespace {

// Written into the page as raw HTML, which reaches the page unchanged. Once the whole page is
// parsed (the footnotes come after it) it leaves what the browser made of the page on the body's
// data-probe attribute.
constexpr const char* kProbeScript =
    "\n<script>\n"
    "document.addEventListener('DOMContentLoaded', () => {\n"
    "  document.body.dataset.probe = [\n"
    "    'tables=' + document.querySelectorAll('table tr td').length,\n"
    "    'footnotes=' + document.querySelectorAll('.footnotes li').length,\n"
    "    'alerts=' + document.querySelectorAll('.markdown-alert').length,\n"
    "    'background=' + getComputedStyle(document.body).backgroundColor\n"
    "  ].join(';');\n"
    "});\n"
    "</script>\n";

std::optional<std::filesystem::path> FindBrowser() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    for (const char* name : {"chromium", "chromium-browser"}) {
      const std::filesystem::path candidate = std::filesystem::path(folder) / name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return std::nullopt;
}

struct BrowserRun {
  bool started = false;  // the browser ran and dumped a document
  std::string dom;
  std::vector<std::string> console;  // the page's console messages
  std::string report;                // what went wrong, for the failure message
};

// Loads the file in a fresh headless browser profile and dumps the DOM after the load.
BrowserRun OpenInBrowser(const std::filesystem::path& browser, const std::filesystem::path& page,
                         const std::filesystem::path& profile) {
  std::filesystem::create_directories(profile);
  RunOptions options;
  options.timeout = std::chrono::seconds(90);
  const ProcessResult run =
      RunProcess(browser,
                 {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--user-data-dir=" + profile.string(), "--enable-logging=stderr", "--dump-dom",
                  "file://" + page.string()},
                 options);
  BrowserRun result;
  result.dom = run.out;
  result.started = !run.timedOut && run.exitCode == 0 && run.out.find("<body") != std::string::npos;
  // Chromium writes each console message, whatever its level, as a CONSOLE log line.
  for (const std::string& line : Lines(run.err)) {
    if (line.find(":CONSOLE") != std::string::npos) result.console.push_back(line);
  }
  result.report = "exit " + std::to_string(run.exitCode) + (run.timedOut ? " (timed out)" : "") +
                  "\n" + run.err.substr(0, 4000);
  return result;
}

// The probe's fields: "name=value" pairs joined by ';' on the body's data-probe attribute.
std::string ProbeField(const std::string& dom, const std::string& name) {
  static constexpr std::string_view Attribute = "data-probe=\"";
  const std::size_t open = dom.find(Attribute);
  if (open == std::string::npos) return "";
  const std::size_t first = open + Attribute.size();
  const std::size_t close = dom.find('"', first);
  if (close == std::string::npos) return "";
  const std::string probe = ";" + dom.substr(first, close - first) + ";";
  const std::size_t start = probe.find(";" + name + "=");
  if (start == std::string::npos) return "";
  const std::size_t value = start + name.size() + 2;
  return probe.substr(value, probe.find(';', value) - value);
}

class BrowserPage : public testing::Test {
 protected:
  void SetUp() override {
    browser_ = FindBrowser();
    if (!browser_) Unavailable("no chromium on PATH");
  }

  // Outside CI a missing browser skips the test; in CI it fails it.
  void Unavailable(const std::string& why) {
    if (std::getenv("CI") == nullptr) GTEST_SKIP() << "browser test skipped: " << why;
    FAIL() << "the browser test needs Chromium in CI: " << why;
  }

  std::filesystem::path Folder() const { return home_.Root() / "pages"; }

  // The every-extension page with the probe, converted by pelvar with the given theme switch.
  std::filesystem::path Convert(const std::string& name, const std::string& themeSwitch) {
    std::filesystem::create_directories(Folder());
    const std::string markdown =
        ReadFile(std::filesystem::path(PELVAR_TEST_DATA_DIR) / "pages" / "every-extension.md");
    WriteFile(Folder() / (name + ".md"), markdown + kProbeScript);
    RunOptions options;
    options.workingDirectory = Folder();
    const ProcessResult run = RunPelvar(home_, {themeSwitch, name + ".md"}, options);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(" - HTML generated: " + name + ".html"), std::string::npos) << run.out;
    return Folder() / (name + ".html");
  }

  BrowserRun Open(const std::filesystem::path& page) {
    return OpenInBrowser(*browser_, page, home_.Root() / ("profile-" + std::to_string(++runs_)));
  }

  TempHome home_;
  std::optional<std::filesystem::path> browser_;
  int runs_ = 0;
};

TEST_F(BrowserPage, EveryExtensionLoadsCleanlyAndThemesDiffer) {
  // A page with a fault first: a console the test can read must report it, or a clean console
  // below would prove nothing.
  WriteFile(home_.Root() / "faulty.html",
            "<!DOCTYPE html><html><body><p>x</p><script>notDefined();</script></body></html>");
  const BrowserRun faulty = Open(home_.Root() / "faulty.html");
  if (!faulty.started) {
    Unavailable("chromium did not start: " + faulty.report);
    return;
  }
  ASSERT_FALSE(faulty.console.empty()) << "the console is not read: " << faulty.report;
  EXPECT_NE(faulty.console.front().find("notDefined"), std::string::npos) << faulty.console.front();

  const BrowserRun dark = Open(Convert("dark", "--dark"));
  ASSERT_TRUE(dark.started) << dark.report;
  EXPECT_TRUE(dark.console.empty()) << dark.console.front();
  EXPECT_NE(dark.dom.find("<table>"), std::string::npos);
  EXPECT_EQ(ProbeField(dark.dom, "tables"), "6") << dark.dom;  // pipe table 4 cells, grid table 2
  EXPECT_EQ(ProbeField(dark.dom, "footnotes"), "1") << dark.dom;
  EXPECT_EQ(ProbeField(dark.dom, "alerts"), "1") << dark.dom;
  EXPECT_EQ(ProbeField(dark.dom, "background"), "rgb(13, 17, 23)") << dark.dom;

  const BrowserRun light = Open(Convert("light", "--light"));
  ASSERT_TRUE(light.started) << light.report;
  EXPECT_TRUE(light.console.empty()) << light.console.front();
  EXPECT_EQ(ProbeField(light.dom, "background"), "rgb(255, 255, 255)") << light.dom;
  EXPECT_NE(ProbeField(light.dom, "background"), ProbeField(dark.dom, "background"));
}

}  // namespace
}  // namespace pelvar::Testing
