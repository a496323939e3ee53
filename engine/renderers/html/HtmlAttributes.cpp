#include "engine/renderers/html/HtmlAttributes.h"

#include <algorithm>

#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Renderers::Html {

void HtmlAttributes::AddClass(std::string_view name) {
  if (Classes == nullptr) {
    Classes = std::make_shared<ClassList>();
    Classes->reserve(2);
  }
  if (std::find(Classes->begin(), Classes->end(), name) == Classes->end()) {
    Classes->emplace_back(name);
  }
}

void HtmlAttributes::AddPropertyIfNotExist(std::string_view name,
                                           std::optional<std::string_view> value) {
  if (Properties == nullptr) {
    Properties = std::make_shared<PropertyList>();
    Properties->reserve(4);
  }
  for (const Property& property : *Properties) {
    if (property.first == name) return;
  }
  Properties->emplace_back(std::string(name),
                           value ? std::optional<std::string>(std::string(*value)) : std::nullopt);
}

void HtmlAttributes::CopyTo(HtmlAttributes& htmlAttributes, bool mergeIdAndProperties,
                            bool shared) const {
  if (!mergeIdAndProperties || Id) htmlAttributes.Id = Id;

  if (htmlAttributes.Classes != nullptr) {
    if (Classes != nullptr) {
      // The source may be the very list of the target: append from a snapshot.
      const ClassList source = *Classes;
      htmlAttributes.Classes->insert(htmlAttributes.Classes->end(), source.begin(), source.end());
    }
  } else if (Classes != nullptr) {
    htmlAttributes.Classes = shared ? Classes : std::make_shared<ClassList>(*Classes);
  }

  if (htmlAttributes.Properties != nullptr) {
    if (Properties != nullptr) {
      const PropertyList source = *Properties;
      if (mergeIdAndProperties) {
        for (const Property& property : source) {
          htmlAttributes.AddPropertyIfNotExist(
              property.first,
              property.second ? std::optional<std::string_view>(*property.second) : std::nullopt);
        }
      } else {
        htmlAttributes.Properties->insert(htmlAttributes.Properties->end(), source.begin(),
                                          source.end());
      }
    }
  } else if (Properties != nullptr) {
    htmlAttributes.Properties = shared ? Properties : std::make_shared<PropertyList>(*Properties);
  }
}

HtmlAttributes& HtmlAttributesExtensions::GetAttributes(Syntax::MarkdownObject& node,
                                                        Syntax::MarkdownDocument& document) {
  if (HtmlAttributes* attributes = TryGetAttributes(node)) return *attributes;
  auto* attributes = document.New<HtmlAttributes>();
  node.SetData(Key(), attributes);
  return *attributes;
}

}  // namespace Zarodor::Renderers::Html
