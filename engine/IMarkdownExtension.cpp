/*
 * Holds the extension interface's only out-of-line definition.
 */
#include "engine/IMarkdownExtension.h"

namespace Zarodor {

// As the key function, this anchors the vtable here (Itanium ABI).
IMarkdownExtension::~IMarkdownExtension() = default;

}  // namespace Zarodor
