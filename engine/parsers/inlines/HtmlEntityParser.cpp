/*
 * Decodes a character reference in two steps: the scan finds its extent and tells a named one from
 * a numeric one, then the matching decoder supplies the text. The parser hook and the copying
 * overload both build on the view-based overload, which leaves the slice in place.
 */
#include "engine/parsers/inlines/HtmlEntityParser.h"

#include "engine/helpers/EntityHelper.h"
#include "engine/helpers/HtmlHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/syntax/inlines/HtmlEntityInline.h"

namespace Zarodor::Parsers::Inlines {

using Helpers::StringSlice;

HtmlEntityParser::HtmlEntityParser() { OpeningCharacters = {U'&'}; }

bool HtmlEntityParser::TryParse(const StringSlice& slice, std::string_view& literal, int& match,
                                std::string& storage) {
  literal = {};
  int numeric = 0;
  int nameStart = 0;
  int nameLength = 0;
  match = Helpers::HtmlHelper::ScanEntity(slice, numeric, nameStart, nameLength);
  if (match == 0) return false;
  // A name length above zero selects the table lookup; otherwise the scanned number is decoded.
  if (nameLength > 0) {
    literal = Helpers::EntityHelper::DecodeEntity(slice.Text.substr(
        static_cast<std::size_t>(nameStart), static_cast<std::size_t>(nameLength)));
    // A null data pointer, not an empty view, marks an unknown name. The match length is cleared
    // too, so a failure reports 0 although the scan had found a well-formed reference.
    if (literal.data() == nullptr) {
      match = 0;
      return false;
    }
    return true;
  }
  storage = Helpers::EntityHelper::DecodeEntity(numeric);
  // The view points into the caller's string, so it holds only while that string lives unchanged.
  literal = storage;
  return true;
}

bool HtmlEntityParser::TryParse(const StringSlice& slice, std::string& literal, int& match) {
  std::string_view decoded;
  std::string storage;
  if (!TryParse(slice, decoded, match, storage)) {
    literal.clear();
    return false;
  }
  // The copy is needed because a numeric result views the local storage, which ends with this
  // call.
  literal.assign(decoded);
  return true;
}

bool HtmlEntityParser::Match(InlineProcessor& processor, StringSlice& slice) {
  std::string_view decoded;
  std::string storage;
  int match = 0;
  if (!TryParse(slice, decoded, match, storage)) return false;

  const int start = slice.Start;
  // The last index is inclusive: "&amp;" at offset 4 has length 5, so it ends at 8 and the slice
  // resumes at 9.
  const int last = start + match - 1;
  auto* entity = processor.New<Syntax::Inlines::HtmlEntityInline>();
  entity->Raw = StringSlice(slice.Text, start, last, slice.NewLine);
  // Named references view the static table; decoded code points are copied into the document.
  const std::string_view transcoded =
      storage.empty() ? decoded : processor.Document()->CopyString(decoded);
  entity->Transcoded = StringSlice(transcoded);
  SetSourceSpan(processor, *entity, start, last);
  slice.Start = last + 1;
  processor.Emit(entity);
  return true;
}

}  // namespace Zarodor::Parsers::Inlines
