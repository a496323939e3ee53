#pragma once

#include <functional>

#include "engine/helpers/StringSlice.h"

namespace Zarodor::Syntax {
class Block;
}  // namespace Zarodor::Syntax

namespace Zarodor::Parsers {

class BlockProcessor;

/// Reads an attribute group off a block's first line: (processor, the line, which the hook may
/// shorten, the block just created). The returned flag tells whether attributes were found.
using TryParseAttributesDelegate =
    std::function<bool(BlockProcessor&, Helpers::StringSlice&, Syntax::Block&)>;

/// A block parser that lets an extension read attributes off the lines it opens blocks on
/// (headings, fences). The extension finds such parsers with a cross-cast and sets the hook.
class IAttributesParseable {
 public:
  /// The hook; empty when no extension set one.
  TryParseAttributesDelegate TryParseAttributes;

 protected:
  IAttributesParseable() = default;
  IAttributesParseable(const IAttributesParseable&) = default;
  IAttributesParseable& operator=(const IAttributesParseable&) = default;
  virtual ~IAttributesParseable() = default;
};

}  // namespace Zarodor::Parsers
