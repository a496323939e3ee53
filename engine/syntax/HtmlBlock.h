#pragma once

#include <cstdint>

#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Syntax {

/// The kind of an HTML block, from its start condition.
enum class HtmlBlockType : std::int32_t {
  DocumentType = 0,
  CData = 1,
  Comment = 2,
  ProcessingInstruction = 3,
  ScriptPreOrStyle = 4,
  InterruptingBlock = 5,
  NonInterruptingBlock = 6,
};

/// Raw HTML taken verbatim; its inlines are not parsed.
class HtmlBlock : public LeafBlock {
 public:
  explicit HtmlBlock(Parsers::BlockParser* parser = nullptr) noexcept : LeafBlock(parser) {
    SetNodeType(Syntax::NodeType::HtmlBlock);
  }

  HtmlBlockType Type = HtmlBlockType::DocumentType;
};

}  // namespace Zarodor::Syntax
