#include "engine/renderers/html/HtmlAttributes.h"

#include <algorithm>
#include <cstddef>

#include "engine/helpers/Arena.h"
#include "engine/helpers/ShortCopy.h"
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

// A class list of an arena set with the resource its names come from. Everything it holds is
// the arena's memory, so the arena never runs its destructor.
struct ArenaClassList {
  explicit ArenaClassList(Helpers::Arena& arena) noexcept : Resource(arena), List(&Resource) {}

  ArenaMemoryResource Resource;
  HtmlAttributes::ClassList List;
};

}  // namespace
}  // namespace Zarodor::Renderers::Html

template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Renderers::Html::ArenaClassList> = true;

namespace Zarodor::Renderers::Html {

HtmlAttributes::ClassList& HtmlAttributes::StartClassList() {
  ClassList* list;
  if (Helpers::Arena* arena = PlacementArena()) [[likely]] {
    // The arena owns the list: the pointer shares no count (nothing to keep, nothing to free),
    // and copies of it still name the very same list.
    list = &arena->New<ArenaClassList>(*arena)->List;
    Classes = std::shared_ptr<ClassList>(std::shared_ptr<void>(), list);
  } else {
    list = StartHeapClassList();
  }
  list->reserve(1);
  return *list;
}

HtmlAttributes::ClassList* HtmlAttributes::StartHeapClassList() {
  Classes = std::make_shared<ClassList>();
  return Classes.get();
}

void HtmlAttributes::AddClass(std::string_view name) {
  if (Classes == nullptr) {
    StartClassList().emplace_back(name);
    return;
  }
  if (std::find(Classes->begin(), Classes->end(), name) != Classes->end()) return;
  Classes->emplace_back(name);
}

void HtmlAttributes::AddClass(std::string_view prefix, std::string_view name) {
  const std::size_t size = prefix.size() + name.size();
  ClassList* list = Classes.get();
  if (list == nullptr) {
    list = &StartClassList();
  } else {
    // Compared without joining: a present name equal to `prefix` + `name` stops the append.
    for (const std::pmr::string& present : *list) {
      if (present.size() == size && std::string_view(present).starts_with(prefix) &&
          std::string_view(present).ends_with(name)) {
        return;
      }
    }
  }
  // Made once at its final size, then filled in place.
  std::pmr::string& joined = list->emplace_back(size, '\0');
  Helpers::CopyBytes(Helpers::CopyBytes(joined.data(), prefix.data(), prefix.size()), name.data(),
                     name.size());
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
