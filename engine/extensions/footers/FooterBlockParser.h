#pragma once

#include "engine/parsers/BlockParser.h"

namespace Zarodor::Extensions::Footers {

/// Opens a footer at "^^" (at most 3 columns of indent) and keeps it open on every line that
/// starts with the same two characters; a blank line ends it.
class FooterBlockParser : public Parsers::BlockParser {
 public:
  FooterBlockParser();

  Parsers::BlockState TryOpen(Parsers::BlockProcessor& processor) override;
  Parsers::BlockState TryContinue(Parsers::BlockProcessor& processor,
                                  Syntax::Block& block) override;
};

}  // namespace Zarodor::Extensions::Footers
