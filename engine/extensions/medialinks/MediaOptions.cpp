/*
 * Supplies the default media options and the copy-on-write table that maps file extensions to MIME
 * types. Lookups and changes go through one hash map whose hash and equality both fold text with
 * FoldedAt, so the two agree on which keys are the same. Tables made by Defaults share one static
 * map; the changing methods reach the map through Own, which gives a table its own copy while
 * others still hold it.
 */
#include "engine/extensions/medialinks/MediaOptions.h"

#include <unicode/uchar.h>

#include <array>
#include <functional>
#include <utility>

#include "engine/extensions/medialinks/HostProviderBuilder.h"
#include "engine/helpers/CharHelper.h"

namespace Zarodor::Extensions::MediaLinks {

namespace {

using Helpers::CharHelper;

// The audio and video types known by default: 34 video types, then 28 audio types.
constexpr std::array<std::pair<std::string_view, std::string_view>, 62> DefaultMimeTypes = {{
    {".3gp", "video/3gpp"},
    {".3g2", "video/3gpp2"},
    {".avi", "video/x-msvideo"},
    {".uvh", "video/vnd.dece.hd"},
    {".uvm", "video/vnd.dece.mobile"},
    {".uvu", "video/vnd.uvvu.mp4"},
    {".uvp", "video/vnd.dece.pd"},
    {".uvs", "video/vnd.dece.sd"},
    {".uvv", "video/vnd.dece.video"},
    {".fvt", "video/vnd.fvt"},
    {".f4v", "video/x-f4v"},
    {".flv", "video/x-flv"},
    {".fli", "video/x-fli"},
    {".h261", "video/h261"},
    {".h263", "video/h263"},
    {".h264", "video/h264"},
    {".jpm", "video/jpm"},
    {".jpgv", "video/jpeg"},
    {".m4v", "video/x-m4v"},
    {".asf", "video/x-ms-asf"},
    {".pyv", "video/vnd.ms-playready.media.pyv"},
    {".wm", "video/x-ms-wm"},
    {".wmx", "video/x-ms-wmx"},
    {".wmv", "video/x-ms-wmv"},
    {".wvx", "video/x-ms-wvx"},
    {".mj2", "video/mj2"},
    {".mxu", "video/vnd.mpegurl"},
    {".mpeg", "video/mpeg"},
    {".mp4", "video/mp4"},
    {".ogv", "video/ogg"},
    {".webm", "video/webm"},
    {".qt", "video/quicktime"},
    {".movie", "video/x-sgi-movie"},
    {".viv", "video/vnd.vivo"},
    {".adp", "audio/adpcm"},
    {".aac", "audio/x-aac"},
    {".aif", "audio/x-aiff"},
    {".uva", "audio/vnd.dece.audio"},
    {".eol", "audio/vnd.digital-winds"},
    {".dra", "audio/vnd.dra"},
    {".dts", "audio/vnd.dts"},
    {".dtshd", "audio/vnd.dts.hd"},
    {".rip", "audio/vnd.rip"},
    {".lvp", "audio/vnd.lucent.voice"},
    {".m3u", "audio/x-mpegurl"},
    {".pya", "audio/vnd.ms-playready.media.pya"},
    {".wma", "audio/x-ms-wma"},
    {".wax", "audio/x-ms-wax"},
    {".mid", "audio/midi"},
    {".mp3", "audio/mpeg"},
    {".mpga", "audio/mpeg"},
    {".mp4a", "audio/mp4"},
    {".ecelp4800", "audio/vnd.nuera.ecelp4800"},
    {".ecelp7470", "audio/vnd.nuera.ecelp7470"},
    {".ecelp9600", "audio/vnd.nuera.ecelp9600"},
    {".oga", "audio/ogg"},
    {".ogg", "audio/ogg"},
    {".weba", "audio/webm"},
    {".ram", "audio/x-pn-realaudio"},
    {".rmp", "audio/x-pn-realaudio-plugin"},
    {".au", "audio/basic"},
    {".wav", "audio/x-wav"},
}};

// The simple upper-case mapping of the code point at `index`, and its length in bytes.
std::pair<char32_t, int> FoldedAt(std::string_view text, std::size_t index) {
  // ASCII letters are folded by arithmetic, as 'p' (112) to 'P' (80), and only other code points
  // reach ICU. The simple mapping gives one code point for one, so a folded text never gains or
  // loses code points. The length returned is that of the unfolded bytes, which callers use to
  // step on.
  const auto decoded = CharHelper::DecodeUtf8(text, index);
  const auto c = decoded.CodePoint;
  const char32_t folded = c < 0x80 ? (c >= 'a' && c <= 'z' ? c - 32 : c)
                                   : static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
  return {folded, decoded.Length};
}

}  // namespace

// An FNV-1a style hash taken over folded code points instead of bytes, so ".MP4" and ".mp4" land
// in the same bucket. Any change to the folding must reach IgnoreCaseEqual too, or equal keys
// would hash apart and lookups would miss them.
std::size_t IgnoreCaseHash::operator()(std::string_view text) const {
  std::size_t hash = 1469598103934665603ull;
  for (std::size_t i = 0; i < text.size();) {
    const auto [folded, length] = FoldedAt(text, i);
    hash = (hash ^ folded) * 1099511628211ull;
    i += static_cast<std::size_t>(length);
  }
  return hash;
}

bool IgnoreCaseEqual::operator()(std::string_view left, std::string_view right) const {
  // Each side has its own index because equal texts can differ in byte length: the long s (U+017F,
  // two bytes) folds to the one-byte 'S'. For the same reason a comparison of sizes up front would
  // be wrong.
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < left.size() && j < right.size()) {
    const auto [a, lengthA] = FoldedAt(left, i);
    const auto [b, lengthB] = FoldedAt(right, j);
    if (a != b) return false;
    i += static_cast<std::size_t>(lengthA);
    j += static_cast<std::size_t>(lengthB);
  }
  // Both sides must be used up, otherwise ".mp4" would equal ".mp4a".
  return i == left.size() && j == right.size();
}

ExtensionToMimeTypeMap::ExtensionToMimeTypeMap() : map_(std::make_shared<Map>()) {}

ExtensionToMimeTypeMap ExtensionToMimeTypeMap::Defaults() {
  // Built on the first call and kept for the life of the program; the language makes this
  // initialisation run once even with several threads.
  static const std::shared_ptr<Map> defaults = [] {
    auto built = std::make_shared<Map>();
    built->reserve(DefaultMimeTypes.size());
    for (const auto& [extension, mimeType] : DefaultMimeTypes) built->emplace(extension, mimeType);
    return built;
  }();
  return ExtensionToMimeTypeMap(defaults);
}

ExtensionToMimeTypeMap::const_iterator ExtensionToMimeTypeMap::find(
    std::string_view extension) const {
  return map_->find(extension);
}

const std::string& ExtensionToMimeTypeMap::at(std::string_view extension) const {
  // The standard map's at takes its own key type, so a string is made here, unlike in find.
  return map_->at(std::string(extension));
}

std::string& ExtensionToMimeTypeMap::operator[](std::string_view extension) {
  return Own()[std::string(extension)];
}

std::size_t ExtensionToMimeTypeMap::erase(std::string_view extension) {
  return Own().erase(std::string(extension));
}

// The static pointer in Defaults counts as a holder, so a table made there sees a count of at
// least 2 and copies before its first change, leaving the defaults intact. Iterators taken before
// such a copy still point into the old map.
ExtensionToMimeTypeMap::Map& ExtensionToMimeTypeMap::Own() {
  // Shared with another map (or the defaults): this one gets its own copy before it changes.
  if (map_.use_count() > 1) map_ = std::make_shared<Map>(*map_);
  return *map_;
}

MediaOptions::MediaOptions()
    : ExtensionToMimeType(ExtensionToMimeTypeMap::Defaults()),
      Hosts(HostProviderBuilder::KnownHosts()) {}

}  // namespace Zarodor::Extensions::MediaLinks
