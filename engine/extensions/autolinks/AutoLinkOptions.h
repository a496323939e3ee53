#pragma once

#include <string>

namespace Zarodor::Extensions::AutoLinks {

/// The settings of the auto-link family.
class AutoLinkOptions {
 public:
  /// Characters besides white space and the start of the text that may stand directly before
  /// an address.
  std::string ValidPreviousCharacters = "*_~(";
  /// Every link made gets the property target="_blank".
  bool OpenInNewWindow = false;
  /// "www." links get "https://" instead of "http://" in front of their destination.
  bool UseHttpsForWWWLinks = false;
  /// A host without any '.' is accepted.
  bool AllowDomainWithoutPeriod = false;
};

}  // namespace Zarodor::Extensions::AutoLinks
