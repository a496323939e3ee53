#include "engine/syntax/LinkReferenceDefinitionGroup.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <memory>
#include <mutex>
#include <vector>

#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/LinkReferenceDefinition.h"

namespace Zarodor::Syntax {

namespace {

// One collator is configured once; each thread works on its own clone, since collators are not
// meant to be shared by concurrent parses.
const icu::Collator* PrototypeCollator() {
  static const std::unique_ptr<icu::Collator> prototype = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || collator == nullptr) return std::unique_ptr<icu::Collator>();
    collator->setStrength(icu::Collator::PRIMARY);
    collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
    if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
    return collator;
  }();
  return prototype.get();
}

const icu::Collator* ThreadCollator() {
  thread_local const std::unique_ptr<icu::Collator> collator(
      PrototypeCollator() == nullptr ? nullptr : PrototypeCollator()->clone());
  return collator.get();
}

// Appends the marks of the distinctions that primary strength drops but labels keep: width
// variants and the two kana scripts. Case (also of full-width letters) stays ignored.
void AppendWidthAndKana(const icu::UnicodeString& text, std::string& key) {
  bool any = false;
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    i += U16_LENGTH(c);
    const auto decomposition =
        static_cast<UDecompositionType>(u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE));
    char width = decomposition == U_DT_WIDE ? 'W' : decomposition == U_DT_NARROW ? 'N' : '\0';
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    char kana = script == USCRIPT_HIRAGANA ? 'H' : script == USCRIPT_KATAKANA ? 'K' : '\0';
    if (width == '\0' && kana == '\0') continue;
    if (!any) {
      // Sort keys never hold 0x01 at primary strength, so the record cannot be confused with
      // weights.
      key.push_back('\x01');
      any = true;
    }
    if (width != '\0') key.push_back(width);
    if (kana != '\0') key.push_back(kana);
  }
}

}  // namespace

std::string LinkReferenceDefinitionGroup::LabelDictionary::MakeKey(std::string_view label) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(label.data(), static_cast<int32_t>(label.size())));
  std::string key;
  const icu::Collator* collator = ThreadCollator();
  if (collator != nullptr) {
    uint8_t buffer[256];
    int32_t length = collator->getSortKey(text, buffer, static_cast<int32_t>(sizeof buffer));
    if (length > static_cast<int32_t>(sizeof buffer)) {
      std::vector<uint8_t> large(static_cast<std::size_t>(length));
      length = collator->getSortKey(text, large.data(), length);
      key.assign(reinterpret_cast<const char*>(large.data()), static_cast<std::size_t>(length));
    } else {
      key.assign(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    }
    if (!key.empty() && key.back() == '\0') key.pop_back();  // the terminator
  } else {
    // Without collation data: full case folding, ordinal comparison.
    icu::UnicodeString folded(text);
    folded.foldCase();
    folded.toUTF8String(key);
  }
  bool ascii = true;
  for (char c : label) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (!ascii) AppendWidthAndKana(text, key);
  return key;
}

std::size_t LinkReferenceDefinitionGroup::LabelDictionary::Table::Probe(
    std::string_view key, std::size_t hash) const noexcept {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (!slot.used) return i;
    if (slot.hash == hash && slot.length == key.size() &&
        std::string_view(keys_.data() + slot.offset, slot.length) == key) {
      return i;
    }
  }
}

LinkReferenceDefinition* const* LinkReferenceDefinitionGroup::LabelDictionary::Table::Find(
    std::string_view key) const noexcept {
  if (count_ == 0) return nullptr;
  const Slot& slot = slots_[Probe(key, std::hash<std::string_view>{}(key))];
  return slot.used ? &slot.value : nullptr;
}

void LinkReferenceDefinitionGroup::LabelDictionary::Table::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (!slot.used) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].used) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

bool LinkReferenceDefinitionGroup::LabelDictionary::Table::TryAdd(std::string_view key,
                                                                  LinkReferenceDefinition* value) {
  // Kept at most half full, so probe runs stay short.
  if (static_cast<std::size_t>(count_ + 1) * 2 > slots_.size()) Grow();
  const std::size_t hash = std::hash<std::string_view>{}(key);
  Slot& slot = slots_[Probe(key, hash)];
  if (slot.used) return false;
  slot = Slot{hash, keys_.size(), key.size(), value, true};
  keys_.append(key);
  ++count_;
  return true;
}

void LinkReferenceDefinitionGroup::LabelDictionary::Table::Clear() noexcept {
  if (count_ == 0) return;
  slots_.clear();
  keys_.clear();
  count_ = 0;
}

LinkReferenceDefinition* LinkReferenceDefinitionGroup::LabelDictionary::Find(
    std::string_view label) const {
  if (map_.Count() == 0) return nullptr;
  if (const auto known = answers_.Find(label); known != nullptr) return *known;
  const auto found = map_.Find(MakeKey(label));
  LinkReferenceDefinition* definition = found == nullptr ? nullptr : *found;
  answers_.TryAdd(label, definition);
  return definition;
}

bool LinkReferenceDefinitionGroup::LabelDictionary::TryAdd(std::string_view label,
                                                           LinkReferenceDefinition* definition) {
  if (!map_.TryAdd(MakeKey(label), definition)) return false;
  answers_.Clear();  // a label that found nothing before may find this one now
  return true;
}

LinkReferenceDefinitionGroup::LinkReferenceDefinitionGroup() : ContainerBlock(nullptr) {
  SetNodeType(ClassNodeType);
}

void LinkReferenceDefinitionGroup::Set(std::string_view label, LinkReferenceDefinition* link) {
  if (link == nullptr) Helpers::ThrowHelper::ArgumentNullException("link");
  // A child of the group has the group as its parent: no need to scan the children.
  if (link->Parent() == this) return;
  Add(link);
  Links.TryAdd(label, link);
}

}  // namespace Zarodor::Syntax
