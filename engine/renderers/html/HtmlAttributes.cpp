#include "engine/renderers/html/HtmlAttributes.h"

#include <algorithm>
#include <cstddef>

#include "engine/helpers/Arena.h"
#include "engine/helpers/ArenaAllocator.h"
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

// A class list of an arena set with the resource its names come from; the list goes first.
struct ArenaClassList {
  explicit ArenaClassList(Helpers::Arena& arena) noexcept : Resource(arena), List(&Resource) {}

  ArenaMemoryResource Resource;
  HtmlAttributes::ClassList List;
};

}  // namespace
}  // namespace Zarodor::Renderers::Html

namespace Zarodor::Renderers::Html {

std::shared_ptr<HtmlAttributes::ClassList> HtmlAttributes::NewClassList() const {
  Helpers::Arena* arena = PlacementArena();
  if (arena == nullptr) return std::make_shared<ClassList>();
  // The list, the resource its names come from and the shared count, in one piece of the arena.
  auto holder =
      std::allocate_shared<ArenaClassList>(Helpers::ArenaAllocator<ArenaClassList>(arena), *arena);
  ClassList* list = &holder->List;
  return std::shared_ptr<ClassList>(std::move(holder), list);
}

void HtmlAttributes::AddClass(std::string_view name) {
  if (Classes == nullptr) {
    Classes = NewClassList();
    Classes->reserve(1);
  } else if (std::find(Classes->begin(), Classes->end(), name) != Classes->end()) {
    return;
  }
  Classes->emplace_back(name);
}

void HtmlAttributes::AddClass(std::string_view prefix, std::string_view name) {
  // Joined on the stack when short, so the list's own string is made once at its final size.
  char buffer[128];
  std::string longText;
  const std::size_t size = prefix.size() + name.size();
  char* text = buffer;
  if (size > sizeof buffer) {
    longText.resize(size);
    text = longText.data();
  }
  std::copy(name.begin(), name.end(), std::copy(prefix.begin(), prefix.end(), text));
  AddClass(std::string_view(text, size));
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
