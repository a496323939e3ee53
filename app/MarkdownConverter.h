#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Zarodor {
class MarkdownPipeline;
}  // namespace Zarodor

// One Markdown file in, one self-contained HTML page beside it out.
namespace pelvar::MarkdownConverter {

// The style sheet of pages whose run has none (2045 characters, CR LF line ends).
extern const std::string_view DefaultCss;

// Converts the file at path into a page in its folder, with css (or the built-in style sheet)
// in the page's head, and reports the page's name. 1 when the page was written; 0 after a
// failure, which is reported and leaves no page behind.
int LoadMarkdownAndConvert(const std::string& path, const std::optional<std::string>& css);

// css when it is text of at least one character, else DefaultCss.
std::string GetFinalCssContent(const std::optional<std::string>& css);

// The page: the fourteen template lines, each ended by CR LF, with title HTML-encoded and css
// and body as they are.
std::string GenerateCompleteHtml(std::string_view body, std::string_view title,
                                 std::string_view css);

// The first of baseName & ".html", baseName & "_1.html" ... baseName & "_9999.html" that no file
// in folder has (a folder of that name does not count), or none when all are taken.
std::optional<std::string> GetUniqueHtmlFileName(const std::string& folder,
                                                 std::string_view baseName);

// A new pipeline with the converter's extension set, as every file gets.
std::shared_ptr<Zarodor::MarkdownPipeline> BuildPipeline();

}  // namespace pelvar::MarkdownConverter
