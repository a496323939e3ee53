#include "app/MarkdownConverter.h"

#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "app/MyConsole.h"
#include "app/MyOptions.h"
#include "app/STRINGHE.h"
#include "app/StringExt.h"
#include "app/platform/HtmlEncoding.h"
#include "app/platform/NewFile.h"
#include "app/platform/TextFile.h"
#include "engine/Markdown.h"
#include "engine/MarkdownPipeline.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/MarkdownParser.h"

namespace pelvar::MarkdownConverter {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kLastNumber = 9999;
constexpr int kShownPathLength = 60;

// An existing file is anything but a folder (a link counts as what it points to). Asked of the
// name as it is, without making a path of it, which would split it into its parts.
bool FileExists(const char* path) {
  struct stat status {};
  return stat(path, &status) == 0 && !S_ISDIR(status.st_mode);
}

// Candidate 0 is baseName & ".html", candidate n is baseName & "_" & n & ".html".
std::string CandidateName(std::string_view baseName, int number) {
  std::string name(baseName);
  if (number > 0) name.append("_").append(std::to_string(number));
  return name + ".html";
}

// The first candidate from number on that no file has: its number and name.
std::optional<std::pair<int, std::string>> FindFreeName(const std::filesystem::path& folder,
                                                        std::string_view baseName, int number) {
  std::string candidate = folder.native();
  if (!candidate.empty() && candidate.back() != '/') candidate.push_back('/');
  const std::size_t folderLength = candidate.size();
  for (; number <= kLastNumber; ++number) {
    std::string name = CandidateName(baseName, number);
    candidate.resize(folderLength);
    candidate.append(name);
    if (!FileExists(candidate.c_str())) return std::pair{number, std::move(name)};
  }
  return std::nullopt;
}

[[noreturn]] void NoFreeName(std::string_view baseName) {
  throw std::runtime_error("no free name for the page: " + CandidateName(baseName, 0) + " and " +
                           CandidateName(baseName, 1) + " to " +
                           CandidateName(baseName, kLastNumber) + " are all taken");
}

// The page as GenerateCompleteHtml makes it, each piece handed to `put` (a sink of string
// views) and the body written by `writeBody` in its place.
template <class Put, class WriteBody>
void PutPage(Put put, std::string_view title, std::string_view css, WriteBody writeBody) {
  const std::string titleLine = "    <title>" + Platform::HtmlEncode(title) + "</title>";
  const std::string_view head[] = {
      "<!DOCTYPE html>",
      "<html lang=\"it\">",
      "<head>",
      "    <meta charset=\"UTF-8\">",
      "    <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">",
      titleLine,
      "    <style>",
      css,
      "    </style>",
      "</head>",
      "<body>"};
  for (std::string_view part : head) {
    put(part);
    put("\r\n");
  }
  writeBody();
  put("\r\n</body>\r\n</html>\r\n");
}

// The room a page takes around a body of `bodySize` bytes (a title's character may become a
// reference of up to eight).
std::size_t PageSize(std::size_t bodySize, std::string_view title, std::string_view css) {
  return kByteOrderMark.size() + 512 + title.size() * 8 + css.size() + bodySize;
}

// The page (its bytes as written, byte-order mark included) goes in under the first free name. When
// the name turns out to be taken as the page is put in place (by a file made since the search, or
// by a folder, which the search does not count), the next free one is taken: nothing that exists is
// ever replaced.
std::string WritePage(const std::filesystem::path& folder, std::string_view baseName,
                      std::string_view page) {
  std::optional<std::pair<int, std::string>> name = FindFreeName(folder, baseName, 0);
  if (!name) NoFreeName(baseName);
  Platform::NewFile file(folder);
  file.Write(page);
  while (!file.Publish(name->second)) {
    name = FindFreeName(folder, baseName, name->first + 1);
    if (!name) NoFreeName(baseName);
  }
  return name->second;
}

// The name without folder and without the text from its last '.' on. A name whose only '.' is
// its first character (".notes") is a hidden file's whole name, with no extension.
std::string BaseNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  return std::string(dot == 0 ? name : name.substr(0, dot));
}

// The style sheet GetFinalCssContent chooses, without copying it for every page.
std::string_view FinalCss(const std::optional<std::string>& css) {
  return css && !css->empty() ? std::string_view(*css) : DefaultCss;
}

// The pages of a run are assembled in one buffer, made ready again for each: the memory reserved
// and touched for the first pages serves the next ones. One that grew for a large page goes
// afterwards (`ReleaseLargePageBuffer`), so that it is not kept for the rest of the run.
constexpr std::size_t kKeptPageBuffer = std::size_t{4} << 20;

std::unique_ptr<Zarodor::Helpers::FastStringWriter>& PageBufferSlot() {
  thread_local std::unique_ptr<Zarodor::Helpers::FastStringWriter> page;
  return page;
}

Zarodor::Helpers::FastStringWriter& PageBuffer() {
  std::unique_ptr<Zarodor::Helpers::FastStringWriter>& page = PageBufferSlot();
  if (page == nullptr) page = std::make_unique<Zarodor::Helpers::FastStringWriter>();
  page->Reset();
  return *page;
}

void ReleaseLargePageBuffer() {
  std::unique_ptr<Zarodor::Helpers::FastStringWriter>& page = PageBufferSlot();
  if (page != nullptr && page->Capacity() > kKeptPageBuffer) page.reset();
}

std::filesystem::path FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::filesystem::current_path();
  // "/notes.md" lies in the root folder.
  return slash == 0 ? std::filesystem::path("/") : std::filesystem::path(path.substr(0, slash));
}

}  // namespace

const std::string_view DefaultCss =
    "\r\n"
    "        body {\r\n"
    "            font-family: -apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, 'Helvetica "
    "Neue', Arial, sans-serif;\r\n"
    "            line-height: 1.6;\r\n"
    "            max-width: 900px;\r\n"
    "            margin: 0 auto;\r\n"
    "            padding: 20px;\r\n"
    "            color: #333;\r\n"
    "        }\r\n"
    "        h1, h2, h3, h4, h5, h6 {\r\n"
    "            margin-top: 24px;\r\n"
    "            margin-bottom: 16px;\r\n"
    "            font-weight: 600;\r\n"
    "            line-height: 1.25;\r\n"
    "        }\r\n"
    "        h1 { font-size: 2em; border-bottom: 1px solid #eaecef; padding-bottom: 0.3em; }\r\n"
    "        h2 { font-size: 1.5em; border-bottom: 1px solid #eaecef; padding-bottom: 0.3em; }\r\n"
    "        code {\r\n"
    "            background-color: #f6f8fa;\r\n"
    "            border-radius: 3px;\r\n"
    "            padding: 0.2em 0.4em;\r\n"
    "            font-family: 'Courier New', Courier, monospace;\r\n"
    "        }\r\n"
    "        pre {\r\n"
    "            background-color: #f6f8fa;\r\n"
    "            border-radius: 6px;\r\n"
    "            padding: 16px;\r\n"
    "            overflow: auto;\r\n"
    "        }\r\n"
    "        pre code {\r\n"
    "            background-color: transparent;\r\n"
    "            padding: 0;\r\n"
    "        }\r\n"
    "        blockquote {\r\n"
    "            border-left: 4px solid #dfe2e5;\r\n"
    "            color: #6a737d;\r\n"
    "            padding-left: 16px;\r\n"
    "            margin-left: 0;\r\n"
    "        }\r\n"
    "        table {\r\n"
    "            border-collapse: collapse;\r\n"
    "            width: 100%;\r\n"
    "            margin: 16px 0;\r\n"
    "        }\r\n"
    "        table th, table td {\r\n"
    "            border: 1px solid #dfe2e5;\r\n"
    "            padding: 8px 13px;\r\n"
    "        }\r\n"
    "        table th {\r\n"
    "            background-color: #f6f8fa;\r\n"
    "            font-weight: 600;\r\n"
    "        }\r\n"
    "        img {\r\n"
    "            max-width: 100%;\r\n"
    "            height: auto;\r\n"
    "        }\r\n"
    "        a {\r\n"
    "            color: #0366d6;\r\n"
    "            text-decoration: none;\r\n"
    "        }\r\n"
    "        a:hover {\r\n"
    "            text-decoration: underline;\r\n"
    "        }\r\n"
    "        ul.contains-task-list {\r\n"
    "            list-style-type: none;\r\n"
    "            padding-left: 0;\r\n"
    "        }\r\n"
    "        ul.contains-task-list li {\r\n"
    "            padding-left: 24px;\r\n"
    "        }\r\n"
    "        ";

int LoadMarkdownAndConvert(const std::string& path, const std::optional<std::string>& css) {
  // Made once for the test and the reading, each of which would otherwise split the name again.
  const std::filesystem::path file(path);
  if (!FileExists(file.c_str())) {
    MyConsole::WriteError(STRINGHE::FileNotFound, MyConsole::Quote{path});
    return 0;
  }
  if (!MyOptions::SilentMode) {
    MyConsole::WriteLine(STRINGHE::ProcessingFile,
                         MyConsole::Quote{StringExt::HeadAndTail(path, kShownPathLength)});
  }
  try {
    const std::string baseName = BaseNameOf(path);
    const std::filesystem::path folder = FolderOf(path);
    const std::string text = Platform::ReadAllText(file);
    // A text too large for the engine is reported before a pipeline is made for it.
    Zarodor::Parsers::MarkdownParser::CheckLength(text);
    // The byte-order mark and the page in one buffer, written at once; the body is rendered
    // into it in its place rather than copied there.
    const std::string_view finalCss = FinalCss(css);
    struct Release {
      ~Release() { ReleaseLargePageBuffer(); }
    } release;
    Zarodor::Helpers::FastStringWriter& page = PageBuffer();
    // The body at three times the text's length, as the engine presizes its own writer.
    page.Reserve(PageSize(text.size() * 3, baseName, finalCss));
    page.Write(kByteOrderMark);
    PutPage([&page](std::string_view part) { page.Write(part); }, baseName, finalCss,
            [&] { Zarodor::Markdown::WriteHtml(text, page, BuildPipeline()); });
    const std::string name = WritePage(folder, baseName, page.View());
    MyConsole::WriteLine(" - HTML generated: ", MyConsole::Quote{name});
    return 1;
  } catch (const std::exception& error) {
    MyConsole::WriteError(STRINGHE::FileWrongFormat, MyConsole::Quote{path + " - " + error.what()});
  } catch (...) {
    MyConsole::WriteError(STRINGHE::FileWrongFormat, MyConsole::Quote{path}, " - unknown error");
  }
  return 0;
}

std::string GetFinalCssContent(const std::optional<std::string>& css) {
  return std::string(FinalCss(css));
}

std::string GenerateCompleteHtml(std::string_view body, std::string_view title,
                                 std::string_view css) {
  std::string page;
  page.reserve(PageSize(body.size(), title, css));
  PutPage([&page](std::string_view part) { page.append(part); }, title, css,
          [&] { page.append(body); });
  return page;
}

std::optional<std::string> GetUniqueHtmlFileName(const std::string& folder,
                                                 std::string_view baseName) {
  std::optional<std::pair<int, std::string>> name = FindFreeName(folder, baseName, 0);
  if (!name) return std::nullopt;
  return std::move(name->second);
}

}  // namespace pelvar::MarkdownConverter
