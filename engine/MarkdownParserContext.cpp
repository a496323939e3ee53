/*
 * Gives the context's virtual destructor its one out-of-line definition, which derived contexts
 * link against.
 */
#include "engine/MarkdownParserContext.h"

namespace Zarodor {

MarkdownParserContext::~MarkdownParserContext() = default;

}  // namespace Zarodor
