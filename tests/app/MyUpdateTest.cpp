/*
 * Checks the update check, from parsing and comparing versions up to whole runs of the program
 * against a local HTTP server. Those runs name the server in PELVAR_UPDATE_URL and pass no
 * arguments, so each ends with the same "no arguments" error, which shows that the program went on
 * after the check. UpdateLines cuts the part about updates out of the output, and the log file is
 * read for the details that the console leaves out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "app/BuildInfo.h"
#include "app/MyUpdate.h"
#include "tests/app/LoopbackHttpServer.h"
#include "tests/app/PelvarProcess.h"

namespace pelvar::Testing {
namespace {

using MyUpdate::Chance_10_Percent;
using MyUpdate::FoundNewVersion;
using MyUpdate::ParseVersion;
using MyUpdate::SiteUrl;
using MyUpdate::Version;
using MyUpdate::VersionUrl;

// A text from the site and its parsed form; no value means that the text must be refused.
struct VersionCase {
  const char* text;
  std::optional<Version> version;
};

TEST(MyUpdateVersion, Parsing) {
  // A version has two to four components, and an absent one is stored as -1. Blanks around a
  // component, one plus sign and leading zeros are accepted, so " 1 . +2 ." and a 3 after a tab
  // give 1, 2, 3 and -1. 2147483647 is the largest int, and one more is refused instead of
  // wrapping round.
  const VersionCase cases[] = {
      {"1.0", Version{1, 0, -1, -1}},
      {"1.0.1\n", Version{1, 0, 1, -1}},
      {"1.2.3.4", Version{1, 2, 3, 4}},
      {" 1 . +2 .\t3\r\n", Version{1, 2, 3, -1}},
      {"01.002", Version{1, 2, -1, -1}},
      {"2147483647.0", Version{2147483647, 0, -1, -1}},
      {"1", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {"1..2", std::nullopt},
      {"1.", std::nullopt},
      {"", std::nullopt},
      {"-1.0", std::nullopt},
      {"+-1.0", std::nullopt},
      {"1.0a", std::nullopt},
      {"1.0 0", std::nullopt},
      {"2147483648.0", std::nullopt},
      {"<html>1.0</html>", std::nullopt},
  };
  for (const VersionCase& c : cases) {
    EXPECT_EQ(ParseVersion(c.text), c.version) << '"' << c.text << '"';
  }
}

TEST(MyUpdateVersion, ProgramLowerThanSiteIsNews) {
  // Components are compared as numbers from the left, so 1.10 is above 1.9. An absent one counts
  // as -1, below zero: 1.0.0 is news for 1.0, while 1.0 is not news for 1.0.0.0.
  const struct {
    const char* site;
    const char* app;
    bool newer;
  } cases[] = {
      {"1.0.1\n", "1.0.0.0", true}, {"1.0.0.0", "1.0.0.0", false}, {"1.0", "1.0.0.0", false},
      {"1.0.0.1", "1.0.0.0", true}, {"1.0.0", "1.0", true},        {"1.0.0.0", "1.0.0", true},
      {"2.0", "1.9.9.9", true},     {"1.10", "1.9", true},         {"0.0.0", "1.0.0.0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FoundNewVersion(c.site, c.app), c.newer) << c.site << " vs " << c.app;
  }
  // A text that is no version throws instead of returning false, so it cannot pass for "no
  // update".
  EXPECT_THROW(FoundNewVersion("soon", "1.0.0.0"), std::invalid_argument);
}

TEST(MyUpdateChance, MillisecondsEndingInEight) {
  using namespace std::chrono;
  // A whole second, so the added milliseconds alone decide. Only the last digit counts: 508
  // passes, 80 does not.
  const system_clock::time_point second{seconds(1700000000)};
  for (int ms : {8, 18, 28, 508, 998}) {
    EXPECT_TRUE(Chance_10_Percent(second + milliseconds(ms))) << ms;
  }
  for (int ms : {0, 7, 9, 80, 999}) {
    EXPECT_FALSE(Chance_10_Percent(second + milliseconds(ms))) << ms;
  }
}

// A run with no arguments against the given update site.
ProcessResult RunAgainst(const TempHome& home, const std::string& siteUrl) {
  RunOptions options;
  options.environment = {{"PELVAR_UPDATE_URL", siteUrl}};
  // Shorter than the 20 seconds of the slowest answer below, so a check that waited for that
  // answer would be stopped here and reported by timedOut.
  options.timeout = std::chrono::seconds(10);
  ProcessResult run = RunPelvar(home, {}, options);
  EXPECT_FALSE(run.timedOut) << "the update check must give up after its time-out";
  return run;
}

// The text between the title and the start-up's empty line.
std::string UpdateLines(const std::string& out) {
  const std::string stars(86, '*');
  // The title stands between two rows of 86 stars. Starting at 87, past the first row and its line
  // end, finds the closing row.
  const std::size_t titleEnd = out.find(stars + "\n", stars.size() + 1);
  // The empty text is a valid result for a silent check, so a run without a title returns
  // something no case expects.
  if (titleEnd == std::string::npos) return "?";
  const std::string rest = out.substr(titleEnd + stars.size() + 1);
  // Removes one line end only, that of the empty line, so the line ends belonging to the update
  // text stay and can be compared.
  return rest.ends_with("\n") ? rest.substr(0, rest.size() - 1) : rest;
}

const std::string kNoArguments =
    "! Error No arguments or file to process. Use --help or -h to get help\n";

struct AnswerCase {
  const char* name;
  std::string body;
  // The site's text is printed as received, so a body that ends with a line feed yields two line
  // ends here.
  std::string lines;  // between the title and the empty line
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class MyUpdateAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(MyUpdateAnswer, PrintsOneLineAboutTheSitesVersion) {
  TempHome home;
  LoopbackHttpServer server(HttpAnswer{200, GetParam().body});
  ProcessResult run = RunAgainst(home, server.Url());
  std::string lines = UpdateLines(run.out);
  // In about one run in ten that finds news, the site is opened too.
  const std::string opened = "\nStarting xdg-open\n";
  if (lines.ends_with(opened)) {
    // The marker begins with the line end of the text before it, so one character more is kept to
    // leave that line end in place.
    lines.resize(lines.size() - opened.size() + 1);
    EXPECT_EQ(Testing::WaitForOpened(home), server.Url() + "\n");
  }
  EXPECT_EQ(lines, GetParam().lines);
  EXPECT_EQ(run.err, kNoArguments);
  // The whole run makes exactly one request, even when the site is opened too.
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"GET /pelvar.latest HTTP/1.1"});
}

// A site version equal to or below the program's gives the "yet updated" line, so 1.0 is reported
// that way as well. The exact text 0.0.0 keeps the check silent.
INSTANTIATE_TEST_SUITE_P(
    Answers, MyUpdateAnswer,
    testing::Values(
        AnswerCase{"Newer", "1.0.1\n", "Found on the site an update to version : 1.0.1\n\n"},
        AnswerCase{"Equal", "1.0.0.0", "The app is yet updated at version : 1.0.0.0\n"},
        AnswerCase{"Older", "1.0", "The app is yet updated at version : 1.0\n"},
        AnswerCase{"Zero", "0.0.0", ""},
        // Not exactly "0.0.0", so it is compared like any version.
        AnswerCase{"ZeroWithLineEnd", "0.0.0\n", "The app is yet updated at version : 0.0.0\n\n"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST(MyUpdate, NewsIsShownInItalianToo) {
  TempHome home;
  LoopbackHttpServer server(HttpAnswer{200, "9.0"});
  RunOptions options;
  options.environment = {{"PELVAR_UPDATE_URL", server.Url()}, {"LANG", "it_IT.UTF-8"}};
  ProcessResult run = RunPelvar(home, {}, options);
  // Only the start is compared, since a run that finds news may also print the line about opening
  // the site.
  EXPECT_TRUE(
      UpdateLines(run.out).starts_with("Trovato sul sito un aggiornamento alla versione: 9.0\n"))
      << run.out;
}

struct FailureCase {
  const char* name;
  HttpAnswer answer;
  const char* reason;  // in the error's full description
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class MyUpdateFailure : public testing::TestWithParam<FailureCase> {};

// One error line naming the address, nothing of the answer, and the run goes on.
TEST_P(MyUpdateFailure, IsOneErrorLineAndTheRunGoesOn) {
  TempHome home;
  LoopbackHttpServer server(GetParam().answer);
  ProcessResult run = RunAgainst(home, server.Url());
  EXPECT_EQ(UpdateLines(run.out), "");
  const std::string prefix = "! Error updating from site " + server.Url() + "/pelvar.latest - ";
  std::vector<std::string> errors = Testing::Lines(run.err);
  // Two lines are expected, the update error and the one about missing arguments. The test ends
  // here on any other count, before the indexes are used.
  ASSERT_EQ(errors.size(), 2u) << run.err;
  EXPECT_TRUE(errors[0].starts_with(prefix)) << errors[0];
  // What follows the prefix may take at most 26 + 3 + 26 = 55 characters, so a long cause cannot
  // flood the console.
  EXPECT_LE(errors[0].size(), prefix.size() + 26 + 3 + 26) << errors[0];
  EXPECT_EQ(errors[1] + "\n", kNoArguments);
  // The log holds the line and, after it, the error's full description.
  const std::string log = Testing::ReadFile(home.LogFile());
  // Skips the 8 characters of "! Error ", because the log marks the level in its own way. The line
  // also has text before the level, so it is searched for and not compared whole.
  const std::size_t line = log.find("|ERROR|pelvar.MyLog|" + errors[0].substr(8) + "\n");
  ASSERT_NE(line, std::string::npos) << log;
  const std::size_t next = log.find('\n', line) + 1;
  // Cuts out the log line right after the found one, so the description must follow its error
  // directly.
  const std::string description = log.substr(next, log.find('\n', next) - next);
  EXPECT_NE(description.find("|ERROR|pelvar.MyLog|pelvar::"), std::string::npos) << description;
  EXPECT_NE(description.find(GetParam().reason), std::string::npos) << description;
  EXPECT_EQ(log.find("SECRET"), std::string::npos) << "the answer's text is not repeated";
}

// Sizes are counted in bytes: "1.2.3" is 5, so 65531 blanks and a line feed make 65537, one over
// the limit of 65536. Blanks after a version are allowed, so only the length makes that answer
// fail. The 404 answer starts with a valid version, which the status must outweigh.
INSTANTIATE_TEST_SUITE_P(
    Failures, MyUpdateFailure,
    testing::Values(FailureCase{"NotAVersion", HttpAnswer{200, "<html><p>SECRET page</p></html>"},
                                "not a version number"},
                    FailureCase{"TooManyComponents", HttpAnswer{200, "1.2.3.4.5 SECRET"},
                                "not a version number"},
                    FailureCase{"LongerThan64KiB",
                                HttpAnswer{200, std::string(100000, 'x') + "SECRET"},
                                "not a version number"},
                    // A version, but cut from an answer longer than any version file.
                    FailureCase{"VersionFollowedByMoreThan64KiB",
                                HttpAnswer{200, "1.2.3" + std::string(70000, ' ') + "SECRET"},
                                "not a version number"},
                    FailureCase{"OneByteOver64KiB",
                                HttpAnswer{200, "1.2.3" + std::string(65536 - 5, ' ') + "\n"},
                                "not a version number"},
                    FailureCase{"ErrorStatus", HttpAnswer{404, "1.0.1 SECRET"}, "status 404"},
                    FailureCase{"SlowerThanTheTimeOut",
                                HttpAnswer{200, "1.0.1", std::chrono::milliseconds(20000)},
                                "Timeout"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// An answer of exactly 64 KiB still fits.
TEST(MyUpdate, AnswerOfTheWholeLimitIsRead) {
  TempHome home;
  // 5 bytes and 65531 blanks make exactly 65536.
  LoopbackHttpServer server(HttpAnswer{200, "1.2.3" + std::string(65536 - 5, ' ')});
  ProcessResult run = RunAgainst(home, server.Url());
  // The blank after 1.2.3 is part of the answer, which is printed untrimmed.
  EXPECT_TRUE(UpdateLines(run.out).starts_with("Found on the site an update to version : 1.2.3 "))
      << run.out.substr(0, 1000);
  EXPECT_EQ(run.err, kNoArguments);
}

// A build without an update site asks nobody and says nothing; a witness proxy would see any
// request the check made.
TEST(MyUpdate, WithoutASiteNothingIsAskedOrPrinted) {
  if (std::string_view(BuildInfo::SiteUrl) != "") GTEST_SKIP() << "built with an update site";
  LoopbackHttpServer witness;
  // An unset variable and an empty one must both count as no site.
  for (const std::optional<std::string>& variable :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    TempHome home;
    RunOptions options;
    options.environment = {{"PELVAR_UPDATE_URL", variable},
                           {"http_proxy", witness.Url()},
                           {"HTTP_PROXY", witness.Url()},
                           {"all_proxy", witness.Url()}};
    ProcessResult run = RunPelvar(home, {}, options);
    EXPECT_EQ(UpdateLines(run.out), "") << run.out;
    EXPECT_EQ(run.err, kNoArguments);
    // The shortened word covers both "update" and "updating" in the log.
    EXPECT_EQ(Testing::ReadFile(home.LogFile()).find("updat"), std::string::npos);
  }
  EXPECT_EQ(witness.Requests(), std::vector<std::string>{});
}

TEST(MyUpdate, ClosedPortIsOneErrorLine) {
  TempHome home;
  const std::string url = LoopbackHttpServer::ClosedPortUrl();
  ProcessResult run = RunAgainst(home, url);
  const std::string prefix = "! Error updating from site " + url + "/pelvar.latest - ";
  std::vector<std::string> errors = Testing::Lines(run.err);
  ASSERT_EQ(errors.size(), 2u) << run.err;
  EXPECT_TRUE(errors[0].starts_with(prefix)) << errors[0];
  // The same limit of 55 characters as for the failed answers above.
  EXPECT_LE(errors[0].size(), prefix.size() + 55) << errors[0];
  EXPECT_EQ(UpdateLines(run.out), "");
  // The full description is logged as well.
  EXPECT_NE(Testing::ReadFile(home.LogFile())
                .find("|ERROR|pelvar.MyLog|pelvar::Platform::HttpRequestError: "),
            std::string::npos);
}

TEST(MyUpdate, SiteIsTheBuildsDefaultUnlessTheEnvironmentNamesOne) {
  // This test program was started without PELVAR_UPDATE_URL by CTest, or with it by hand.
  const char* fromEnvironment = std::getenv("PELVAR_UPDATE_URL");
  // An empty variable counts as unset here too, so the build's address is expected.
  const std::string expected = fromEnvironment != nullptr && *fromEnvironment != '\0'
                                   ? std::string(fromEnvironment)
                                   : std::string(BuildInfo::SiteUrl);
  EXPECT_EQ(SiteUrl, expected);
  EXPECT_EQ(VersionUrl, expected + "/pelvar.latest");
}

}  // namespace
}  // namespace pelvar::Testing
