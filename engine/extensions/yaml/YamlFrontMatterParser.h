#pragma once

#include "engine/parsers/BlockParser.h"

namespace Zarodor::Extensions::Yaml {

class YamlFrontMatterBlock;

/// Recognises front matter: a first line of exactly three '-' at offset 0 of the text, closed by
/// a later line of three '-' or three '.'. Without a closing line anywhere in the text, the
/// opening line is left to the other block parsers.
class YamlFrontMatterParser : public Parsers::BlockParser {
 public:
  YamlFrontMatterParser();

  Parsers::BlockState TryOpen(Parsers::BlockProcessor& processor) override;

  /// Takes every line up to the closing line, which is consumed and not kept.
  Parsers::BlockState TryContinue(Parsers::BlockProcessor& processor,
                                  Syntax::Block& block) override;

 protected:
  /// A new leaf block of this parser.
  virtual YamlFrontMatterBlock* CreateFrontMatterBlock(Parsers::BlockProcessor& processor);
};

}  // namespace Zarodor::Extensions::Yaml
