#include "engine/extensions/customcontainers/CustomContainerParser.h"

#include <optional>

#include "engine/parsers/BlockProcessor.h"

namespace Zarodor::Extensions::CustomContainers {

CustomContainerParser::CustomContainerParser() {
  OpeningCharacters = {U':'};
  SetInfoPrefix(std::nullopt);
}

CustomContainer* CustomContainerParser::CreateFencedBlock(Parsers::BlockProcessor& processor) {
  return processor.New<CustomContainer>(this);
}

}  // namespace Zarodor::Extensions::CustomContainers
