#pragma once

#include "engine/extensions/customcontainers/CustomContainer.h"
#include "engine/parsers/FencedBlockParserBase.h"

namespace Zarodor::Extensions::CustomContainers {

/// Custom containers on the shared fenced-block machinery: ':' fences of at least three, the
/// info word taken as a class without prefix.
class CustomContainerParser : public Parsers::FencedBlockParserBase<CustomContainer> {
 public:
  CustomContainerParser();

  CustomContainer* CreateFencedBlock(Parsers::BlockProcessor& processor) override;
};

}  // namespace Zarodor::Extensions::CustomContainers
