#include "engine/renderers/html/HtmlAttributes.h"

#include <algorithm>
#include <cstddef>

#include "engine/helpers/Arena.h"
#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Renderers::Html {

namespace {

// Hands out arena memory; nothing is given back one by one (the arena frees it all at once).
class ArenaMemoryResource final : public std::pmr::memory_resource {
 public:
  explicit ArenaMemoryResource(Helpers::Arena& arena) noexcept : arena_(arena) {}

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    return arena_.Allocate(bytes, alignment);
  }
  void do_deallocate(void* /*p*/, std::size_t /*bytes*/, std::size_t /*alignment*/) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }

  Helpers::Arena& arena_;
};

}  // namespace
}  // namespace Zarodor::Renderers::Html

namespace Zarodor::Helpers {
// Its lists are still destroyed while the arena runs destructors (they call `deallocate`), so
// the resource must stay usable until the memory goes: it owns nothing and needs no destructor.
template <>
inline constexpr bool ArenaSkipsDestructor<Renderers::Html::ArenaMemoryResource> = true;
}  // namespace Zarodor::Helpers

namespace Zarodor::Renderers::Html {

void HtmlAttributes::AddClass(std::string_view name) {
  if (Classes == nullptr) {
    std::pmr::memory_resource* resource = arena_ != nullptr
                                              ? arena_->New<ArenaMemoryResource>(*arena_)
                                              : std::pmr::get_default_resource();
    Classes = std::allocate_shared<ClassList>(std::pmr::polymorphic_allocator<ClassList>(resource));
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
