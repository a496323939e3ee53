#pragma once

#include "engine/parsers/BlockParser.h"

namespace Zarodor::Extensions::Tables {

/// Keeps a pipe-table separator line that starts with '-' (such as `--|--`) inside the open
/// paragraph, so that it becomes neither a setext underline, a thematic break nor a list item.
class PipeTableBlockParser : public Parsers::BlockParser {
 public:
  PipeTableBlockParser();

  Parsers::BlockState TryOpen(Parsers::BlockProcessor& processor) override;
};

}  // namespace Zarodor::Extensions::Tables
