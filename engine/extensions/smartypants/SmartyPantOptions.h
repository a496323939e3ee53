#pragma once

#include <map>
#include <string>

#include "engine/extensions/smartypants/SmartyPantType.h"

namespace Zarodor::Extensions::SmartyPants {

/// The HTML written for each kind of typographic token.
class SmartyPantOptions {
 public:
  /// The defaults: curly quotes, guillemets, an ellipsis and the two dashes as named entities;
  /// unpaired quotes as straight quotes.
  SmartyPantOptions();

  /// From token kind to the HTML text written for it (unescaped). A kind without an entry is
  /// written with its default text.
  std::map<SmartyPantType, std::string> Replacements;
};

}  // namespace Zarodor::Extensions::SmartyPants
