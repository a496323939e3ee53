#include "engine/renderers/html/HtmlAttributes.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "engine/helpers/Arena.h"
#include "engine/helpers/CharHelper.h"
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

// Lists up to this long are scanned; longer ones are looked up in their index.
constexpr std::size_t kScannedNames = 8;

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Helpers::CharHelper::ToLowerAscii(a[i]) != Helpers::CharHelper::ToLowerAscii(b[i])) {
      return false;
    }
  }
  return true;
}

// Whether `present` is `prefix` + `name`, compared without joining them.
bool IsJoined(std::string_view present, std::string_view prefix, std::string_view name) noexcept {
  return present.size() == prefix.size() + name.size() && present.starts_with(prefix) &&
         present.ends_with(name);
}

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

// Where each name of one list stands, filed under a hash of the name (of its ASCII lower case
// when case is ignored).
class HtmlAttributes::NameIndex {
 public:
  // Files the names of `list` (`nameAt(i)` is the i-th of `count`) not filed yet; starts over
  // for another list or a shorter one.
  template <class NameAt>
  void Follow(const void* list, std::size_t count, bool ignoreCase, const NameAt& nameAt) {
    if (list != list_ || count < filed_) {
      positions_.clear();
      list_ = list;
      filed_ = 0;
    }
    for (; filed_ < count; ++filed_) {
      positions_.emplace(Hash({}, nameAt(filed_), ignoreCase), filed_);
    }
  }

  // Whether `matches` holds for one of the positions filed under `prefix` + `name`.
  template <class Matches>
  bool Any(std::string_view prefix, std::string_view name, bool ignoreCase,
           const Matches& matches) const {
    auto [position, end] = positions_.equal_range(Hash(prefix, name, ignoreCase));
    for (; position != end; ++position) {
      if (matches(position->second)) return true;
    }
    return false;
  }

 private:
  // FNV-1a over both parts, as over their join.
  static std::size_t Hash(std::string_view prefix, std::string_view name, bool ignoreCase) {
    std::size_t hash = 14695981039346656037ULL;
    for (const std::string_view part : {prefix, name}) {
      for (const char c : part) {
        hash ^= static_cast<unsigned char>(ignoreCase ? Helpers::CharHelper::ToLowerAscii(c) : c);
        hash *= 1099511628211ULL;
      }
    }
    return hash;
  }

  const void* list_ = nullptr;
  std::size_t filed_ = 0;
  std::unordered_multimap<std::size_t, std::size_t> positions_;
};

struct HtmlAttributes::NameIndexes {
  NameIndex Classes;
  NameIndex Properties;
};

HtmlAttributes::IndexSlot::~IndexSlot() { Release(); }

void HtmlAttributes::IndexSlot::Release() noexcept {
  delete reinterpret_cast<NameIndexes*>(word_ & ~SharedBit);
  word_ &= SharedBit;
}

HtmlAttributes::IndexSlot& HtmlAttributes::IndexSlot::operator=(const IndexSlot&) noexcept {
  Release();
  return *this;
}

HtmlAttributes::NameIndexes& HtmlAttributes::IndexSlot::Get() {
  if ((word_ & ~SharedBit) == 0) {
    word_ |= reinterpret_cast<std::uintptr_t>(new NameIndexes());  // freed by Release
  }
  return *reinterpret_cast<NameIndexes*>(word_ & ~SharedBit);
}

HtmlAttributes::NameIndex& HtmlAttributes::IndexSlot::Classes() { return Get().Classes; }

HtmlAttributes::NameIndex& HtmlAttributes::IndexSlot::Properties() { return Get().Properties; }

bool HtmlAttributes::HasClass(std::string_view prefix, std::string_view name) const {
  const ClassList& list = *Classes;
  if (list.size() <= kScannedNames) {
    return std::any_of(list.begin(), list.end(), [&](const std::pmr::string& present) {
      return IsJoined(present, prefix, name);
    });
  }
  NameIndex& index = indexes_.Classes();
  index.Follow(&list, list.size(), /*ignoreCase=*/false,
               [&](std::size_t i) { return std::string_view(list[i]); });
  return index.Any(prefix, name, /*ignoreCase=*/false,
                   [&](std::size_t i) { return IsJoined(list[i], prefix, name); });
}

bool HtmlAttributes::HasProperty(std::string_view name) const {
  if (Properties == nullptr) return false;
  const PropertyList& list = *Properties;
  if (list.size() <= kScannedNames) {
    return std::any_of(list.begin(), list.end(), [&](const Property& property) {
      return EqualIgnoringAsciiCase(property.first, name);
    });
  }
  NameIndex& index = indexes_.Properties();
  index.Follow(&list, list.size(), /*ignoreCase=*/true,
               [&](std::size_t i) { return std::string_view(list[i].first); });
  return index.Any({}, name, /*ignoreCase=*/true,
                   [&](std::size_t i) { return EqualIgnoringAsciiCase(list[i].first, name); });
}

bool HtmlAttributes::IsFirstOfItsName(std::size_t position) const {
  const PropertyList& list = *Properties;
  const std::string_view name = list[position].first;
  const auto isEarlier = [&](std::size_t i) {
    return i < position && EqualIgnoringAsciiCase(list[i].first, name);
  };
  if (list.size() <= kScannedNames) {
    for (std::size_t i = 0; i < position; ++i) {
      if (isEarlier(i)) return false;
    }
    return true;
  }
  NameIndex& index = indexes_.Properties();
  index.Follow(&list, list.size(), /*ignoreCase=*/true,
               [&](std::size_t i) { return std::string_view(list[i].first); });
  return !index.Any({}, name, /*ignoreCase=*/true, isEarlier);
}

void HtmlAttributes::FoldProperties() {
  if (Properties == nullptr) return;
  PropertyList kept;
  for (std::size_t i = 0; i < Properties->size(); ++i) {
    const Property& property = (*Properties)[i];
    if (EqualIgnoringAsciiCase(property.first, "id")) {
      Id = property.second.value_or(std::string());
    } else if (EqualIgnoringAsciiCase(property.first, "class")) {
      if (!property.second) continue;
      const std::string_view names = *property.second;
      std::size_t start = 0;
      while (start < names.size()) {
        std::size_t end = start;
        while (end < names.size() && !Helpers::CharHelper::IsWhitespace(names[end])) ++end;
        if (end > start) {
          ClassList& list = Classes != nullptr ? *Classes : StartClassList();
          list.emplace_back(names.substr(start, end - start));
        }
        start = end + 1;
      }
    } else if (IsFirstOfItsName(i)) {
      kept.push_back(property);
    }
  }
  Properties = kept.empty() ? nullptr : std::make_shared<PropertyList>(std::move(kept));
}

bool HtmlAttributes::IsNamed(std::string_view name, std::string_view expected) noexcept {
  return EqualIgnoringAsciiCase(name, expected);
}

bool HtmlAttributes::IsScriptingName(std::string_view name) noexcept {
  if (EqualIgnoringAsciiCase(name, "style")) return true;
  if (name.size() < 3 || !EqualIgnoringAsciiCase(name.substr(0, 2), "on")) return false;
  return std::all_of(name.begin() + 2, name.end(),
                     [](char c) { return Helpers::CharHelper::IsAsciiLetter(c); });
}

void HtmlAttributes::RemoveScriptingProperties() {
  if (Properties == nullptr) return;
  if (std::none_of(Properties->begin(), Properties->end(),
                   [](const Property& property) { return IsScriptingName(property.first); })) {
    return;
  }
  PropertyList kept;
  for (const Property& property : *Properties) {
    if (!IsScriptingName(property.first)) kept.push_back(property);
  }
  Properties = kept.empty() ? nullptr : std::make_shared<PropertyList>(std::move(kept));
}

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
  if (HasClass({}, name)) return;
  Classes->emplace_back(name);
}

void HtmlAttributes::AddClass(std::string_view prefix, std::string_view name) {
  const std::size_t size = prefix.size() + name.size();
  ClassList* list = Classes.get();
  if (list == nullptr) {
    list = &StartClassList();
  } else if (HasClass(prefix, name)) {
    return;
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
  if (HasProperty(name)) return;
  Properties->emplace_back(std::string(name),
                           value ? std::optional<std::string>(std::string(*value)) : std::nullopt);
}

void HtmlAttributes::CopyTo(HtmlAttributes& htmlAttributes, bool mergeIdAndProperties,
                            bool shared) const {
  if (!mergeIdAndProperties || Id) htmlAttributes.Id = Id;
  // The lists of a shared set stay its own: handed over, a change through the target would
  // reach every node sharing it.
  shared = shared && !IsShared();

  if (htmlAttributes.Classes != nullptr) {
    if (Classes != nullptr) {
      // The source may be the very list of the target: append from a snapshot.
      const ClassList source = *Classes;
      htmlAttributes.Classes->insert(htmlAttributes.Classes->end(), source.begin(), source.end());
    }
  } else if (Classes != nullptr) {
    if (shared) {
      htmlAttributes.Classes = Classes;
    } else {
      // Where the target keeps its own lists: its arena, or the heap.
      htmlAttributes.StartClassList().assign(Classes->begin(), Classes->end());
    }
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

HtmlAttributes& HtmlAttributesExtensions::AttachOwn(Syntax::MarkdownObject& node,
                                                    Syntax::MarkdownDocument& document,
                                                    const HtmlAttributes* shared) {
  auto* attributes = document.New<HtmlAttributes>();
  if (shared != nullptr) shared->CopyTo(*attributes);
  node.SetData(Key(), attributes);
  return *attributes;
}

// A shared set and a node of the document's arena that holds it alone, whose record of it the
// next nodes given the set share (null until there is one).
struct HtmlAttributesExtensions::SharedClass {
  HtmlAttributes* Set = nullptr;
  Syntax::MarkdownObject* Holder = nullptr;
};

// The shared sets of one document by their class. Their number is bounded, so that a document
// of many distinct classes costs no more than private sets would.
struct HtmlAttributesExtensions::SharedClassSets {
  static constexpr std::size_t MaxSets = 256;
  // Longer classes are not shared (they are rare, and the key is joined on the stack).
  static constexpr std::size_t MaxClassLength = 64;

  // Keys view the sets' classes.
  std::unordered_map<std::string_view, SharedClass> Sets;
};

namespace {

// The tag whose address keys a document's `SharedClassSets`.
constinit char sharedClassSetsKey = 0;

}  // namespace

HtmlAttributesExtensions::SharedClass* HtmlAttributesExtensions::SharedClassSet(
    Syntax::MarkdownDocument& document, std::string_view prefix, std::string_view name) {
  const std::size_t length = prefix.size() + name.size();
  if (length > SharedClassSets::MaxClassLength) return nullptr;
  char buffer[SharedClassSets::MaxClassLength];
  Helpers::CopyBytes(Helpers::CopyBytes(buffer, prefix.data(), prefix.size()), name.data(),
                     name.size());
  const std::string_view joined(buffer, length);

  auto* sets = document.GetData<SharedClassSets>(&sharedClassSetsKey);
  if (sets == nullptr) {
    sets = document.New<SharedClassSets>();
    document.SetData(&sharedClassSetsKey, sets);
  } else if (const auto found = sets->Sets.find(joined); found != sets->Sets.end()) {
    return &found->second;
  }
  if (sets->Sets.size() >= SharedClassSets::MaxSets) return nullptr;
  auto* set = document.New<HtmlAttributes>();
  set->AddClass(joined);
  set->indexes_.MarkShared();
  return &sets->Sets.emplace(std::string_view(set->Classes->front()), SharedClass{set, nullptr})
              .first->second;
}

void HtmlAttributesExtensions::AddClass(Syntax::MarkdownObject& node,
                                        Syntax::MarkdownDocument& document, std::string_view prefix,
                                        std::string_view name) {
  HtmlAttributes* attributes = TryGetAttributes(node);
  if (attributes == nullptr) {
    if (SharedClass* shared = SharedClassSet(document, prefix, name)) {
      // A holder that still holds the set gives its record; otherwise this node may become one.
      // Only a node of the document's own arena is kept: it lives as long as the document.
      if (shared->Holder != nullptr && TryGetAttributes(*shared->Holder) == shared->Set) {
        node.ShareData(*shared->Holder, Key());
      } else {
        node.SetData(Key(), shared->Set);
        if (node.PlacementArena() == &document.GetArena()) shared->Holder = &node;
      }
      return;
    }
  } else if (attributes->IsShared() && attributes->HasClass(prefix, name)) {
    return;
  }
  GetAttributes(node, document).AddClass(prefix, name);
}

}  // namespace Zarodor::Renderers::Html
