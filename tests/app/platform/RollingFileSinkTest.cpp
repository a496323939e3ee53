/*
 * Feeds spdlog messages with chosen times into a RollingFileSink and reads back the log file and
 * its numbered archives, where 1 is the newest. The sink archives the file when a line would pass
 * the size limit or when the message falls on a later day than the file, and it drops archives
 * beyond the count or age limit. Tests set file and message times rather than waiting; for a file
 * already there, the modification time tells the sink its day.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <ctime>
#include <string>
#include <utility>

#include "app/platform/RollingFileSink.h"
#include "tests/app/PelvarProcess.h"

namespace pelvar::Testing {
namespace {

using Platform::RollingFileSink;
using Clock = spdlog::log_clock;

// log_msg holds views, not copies, so text must outlive the returned message; a literal or a
// string in the same expression does.
spdlog::details::log_msg Message(Clock::time_point time, std::string_view text,
                                 spdlog::level::level_enum level = spdlog::level::info) {
  return spdlog::details::log_msg(time, spdlog::source_loc{}, "pelvar.MyLog", level,
                                  spdlog::string_view_t(text.data(), text.size()));
}

// Today at noon, local time.
Clock::time_point TodayAtNoon() {
  // Noon keeps the midnight test independent of the hour at which it runs.
  std::time_t now = Clock::to_time_t(Clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = 12;
  local.tm_min = 0;
  local.tm_sec = 0;
  // -1 lets mktime work out whether daylight saving applies.
  local.tm_isdst = -1;
  return Clock::from_time_t(std::mktime(&local));
}

void SetModified(const std::filesystem::path& path, Clock::time_point time) {
  utimbuf times{Clock::to_time_t(time), Clock::to_time_t(time)};
  ASSERT_EQ(utime(path.c_str(), &times), 0);
}

TEST(RollingFileSinkLayout, LongDateLevelLoggerMessage) {
  std::tm local{};
  local.tm_year = 2024 - 1900;
  // Months count from 0, so 2 is March.
  local.tm_mon = 2;
  local.tm_mday = 5;
  local.tm_hour = 7;
  local.tm_min = 8;
  local.tm_sec = 9;
  local.tm_isdst = -1;
  // 123456 microseconds print as .1234: four digits, cut off rather than rounded to .1235.
  const auto time = Clock::from_time_t(std::mktime(&local)) + std::chrono::microseconds(123456);
  EXPECT_EQ(RollingFileSink::FormatLine(Message(time, "hello | {}")),
            "2024-03-05 07:08:09.1234|INFO|pelvar.MyLog|hello | {}\n");
  const std::pair<spdlog::level::level_enum, const char*> levels[] = {
      {spdlog::level::trace, "TRACE"}, {spdlog::level::debug, "DEBUG"},
      {spdlog::level::info, "INFO"},   {spdlog::level::warn, "WARN"},
      {spdlog::level::err, "ERROR"},   {spdlog::level::critical, "FATAL"}};
  for (const auto& [level, name] : levels) {
    EXPECT_EQ(RollingFileSink::FormatLine(Message(time, "m", level)),
              std::string("2024-03-05 07:08:09.1234|") + name + "|pelvar.MyLog|m\n");
  }
}

// A message of several lines (an error's description) reads line by line.
TEST(RollingFileSinkLayout, EveryLineOfAMessageHasThePrefix) {
  const auto time = Clock::now();
  // The first 24 characters are the date and time: 10 for the date, a space, 8 for the time, a dot
  // and 4 digits.
  const std::string prefix =
      RollingFileSink::FormatLine(Message(time, "", spdlog::level::err)).substr(0, 24) +
      "|ERROR|pelvar.MyLog|";
  // A trailing line break opens one more, empty line with its own prefix, and \r stays in front of
  // \n.
  const std::pair<const char*, std::string> cases[] = {
      {"one\ntwo", prefix + "one\n" + prefix + "two\n"},
      {"a\r\nb\n\nc", prefix + "a\r\n" + prefix + "b\n" + prefix + "\n" + prefix + "c\n"},
      {"end\n", prefix + "end\n" + prefix + "\n"},
      {"\n", prefix + "\n" + prefix + "\n"},
  };
  for (const auto& [text, lines] : cases) {
    EXPECT_EQ(RollingFileSink::FormatLine(Message(time, text, spdlog::level::err)), lines) << text;
  }
}

TEST(RollingFileSinkFile, CreatesFoldersAndFlushesEveryLine) {
  TempHome home;
  const auto path = home.Root() / "a" / "b" / "app_log.txt";
  RollingFileSink sink(path, 99999, 3, 3);
  sink.log(Message(Clock::now(), "one"));
  // Still open, yet the line is already in the file.
  EXPECT_TRUE(ReadFile(path).ends_with("|INFO|pelvar.MyLog|one\n"));
  sink.log(Message(Clock::now(), "two"));
  EXPECT_EQ(Lines(ReadFile(path)).size(), 2u);
}

TEST(RollingFileSinkArchive, AboveTheSizeLimitKeepingThreeArchives) {
  TempHome home;
  const auto path = home.Root() / "app_log.txt";
  RollingFileSink sink(path, 99999, 3, 3);
  // A line is 43 characters of prefix, 960 of text and a line break, 1004 bytes. So 99 lines
  // (99396 bytes) fit and a hundredth would not; 520 lines fill five files, of which three remain
  // as archives, and leave 25 lines in the current one.
  const std::string text(960, 'x');  // about 1000 bytes a line
  const auto now = Clock::now();
  std::size_t lines = 0;
  for (; lines < 520; ++lines) sink.log(Message(now, text));
  // 520 lines of ~1000 bytes: four fills of ~99 lines beyond the first file.
  for (int number = 1; number <= 3; ++number) {
    const auto archive = RollingFileSink::ArchivePath(path, number);
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive;
    EXPECT_LE(std::filesystem::file_size(archive), 99999u);
    // A file is moved only when the next line no longer fits, so an archive is at most about one
    // line short of the limit.
    EXPECT_GT(std::filesystem::file_size(archive), 99999u - 1100);
  }
  EXPECT_FALSE(std::filesystem::exists(RollingFileSink::ArchivePath(path, 4)));
  EXPECT_LE(std::filesystem::file_size(path), 99999u);
  EXPECT_EQ(RollingFileSink::ArchivePath(path, 2), home.Root() / "app_log.2.txt");
}

TEST(RollingFileSinkArchive, WhenTheDayChanges) {
  TempHome home;
  const auto path = home.Root() / "app_log.txt";
  WriteFile(path, "2020-01-01 12:00:00.0000|INFO|pelvar.MyLog|old day\n");
  // Thirty hours back is an earlier calendar day at whatever hour the test runs.
  SetModified(path, Clock::now() - std::chrono::hours(30));
  {
    RollingFileSink sink(path, 99999, 3, 3);
    sink.log(Message(Clock::now(), "today"));
    sink.log(Message(Clock::now(), "still today"));
  }
  // Both of today's lines are here, so the day change archived the file once, not at each line.
  EXPECT_EQ(Lines(ReadFile(path)).size(), 2u);
  EXPECT_TRUE(ReadFile(RollingFileSink::ArchivePath(path, 1)).ends_with("old day\n"));

  // The same file written earlier today is simply continued.
  RollingFileSink again(path, 99999, 3, 3);
  again.log(Message(Clock::now(), "later"));
  EXPECT_EQ(Lines(ReadFile(path)).size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(RollingFileSink::ArchivePath(path, 2)));

  // A long run crosses midnight.
  const auto day = TodayAtNoon();
  TempHome other;
  const auto night = other.Root() / "app_log.txt";
  RollingFileSink sink(night, 99999, 3, 3);
  sink.log(Message(day, "before midnight"));
  // Noon plus 13 hours is 01:00 the next day: the message's own time decides, not the clock.
  sink.log(Message(day + std::chrono::hours(13), "after midnight"));
  EXPECT_TRUE(ReadFile(RollingFileSink::ArchivePath(night, 1)).ends_with("before midnight\n"));
  EXPECT_TRUE(ReadFile(night).ends_with("after midnight\n"));
}

// Runs at once around midnight: a line stamped the day before, which waited while another run
// began today's file, goes into that file instead of archiving it.
TEST(RollingFileSinkArchive, LineOfTheDayBeforeContinuesTodaysFile) {
  TempHome home;
  const auto path = home.Root() / "app_log.txt";
  // WriteFile leaves the modification time at now, so this counts as today's file in spite of the
  // 2020 stamp in its text.
  WriteFile(path, "2020-01-01 00:00:00.0001|INFO|pelvar.MyLog|first of the day\n");
  {
    RollingFileSink sink(path, 99999, 3, 3);
    sink.log(Message(Clock::now() - std::chrono::hours(24), "last of the day before"));
  }
  EXPECT_EQ(Lines(ReadFile(path)).size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(RollingFileSink::ArchivePath(path, 1)));
}

TEST(RollingFileSinkArchive, NoArchiveOlderThanThreeDays) {
  TempHome home;
  const auto path = home.Root() / "app_log.txt";
  const auto now = Clock::now();
  WriteFile(RollingFileSink::ArchivePath(path, 1), "recent\n");
  SetModified(RollingFileSink::ArchivePath(path, 1), now - std::chrono::hours(24));
  WriteFile(RollingFileSink::ArchivePath(path, 2), "old\n");
  SetModified(RollingFileSink::ArchivePath(path, 2), now - std::chrono::hours(24 * 4));
  WriteFile(path, "yesterday\n");
  SetModified(path, now - std::chrono::hours(24));
  // Yesterday's file becomes archive 1 and pushes "recent" to 2. Three archives would be allowed,
  // so "old" is missing from place 3 because of its age, not the count.
  RollingFileSink sink(path, 99999, 3, 3);
  sink.log(Message(now, "today"));
  EXPECT_EQ(ReadFile(RollingFileSink::ArchivePath(path, 1)), "yesterday\n");
  EXPECT_EQ(ReadFile(RollingFileSink::ArchivePath(path, 2)), "recent\n");
  EXPECT_FALSE(std::filesystem::exists(RollingFileSink::ArchivePath(path, 3)))
      << "the four-day-old archive is gone";
}

TEST(RollingFileSinkFile, AnUnwritablePathLosesTheLineQuietly) {
  TempHome home;
  WriteFile(home.Root() / "file", "x");
  // A plain file stands where the folder should be, so neither the folder nor the log can be
  // created.
  RollingFileSink sink(home.Root() / "file" / "log.txt", 99999, 3, 3);
  EXPECT_NO_THROW(sink.log(Message(Clock::now(), "lost")));
}

}  // namespace
}  // namespace pelvar::Testing
