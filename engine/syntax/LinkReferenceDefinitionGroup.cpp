#include "engine/syntax/LinkReferenceDefinitionGroup.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/AsciiLabelKey.h"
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

template <class T>
T Load(const char* p) noexcept {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Keys are hashed and compared as words: a key of eight bytes or more as its whole words from
// the start and one more ending at its last byte (overlapping the one before), a shorter key as
// one word that holds all its bytes. Keys of one length are equal exactly when these words are.
std::uint64_t ShortWord(const char* p, std::size_t n) noexcept {
  if (n >= 4) {
    return Load<std::uint32_t>(p) | std::uint64_t{Load<std::uint32_t>(p + n - 4)} << 32;
  }
  if (n == 0) return 0;
  const auto byte = [](char c) { return std::uint64_t{static_cast<unsigned char>(c)}; };
  return byte(p[0]) | byte(p[n / 2]) << 8 | byte(p[n - 1]) << 16;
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

std::uint32_t LinkReferenceDefinitionGroup::LabelDictionary::Table::Hash(
    std::string_view key) const noexcept {
  // Word by word (folded words for a folded table, so that a label hashes as its key does),
  // then a final mix, since the slot index takes the low bits.
  const bool fold = form_ == KeyForm::AsciiFolded;
  std::uint64_t hash = key.size() * 0x9e3779b97f4a7c15ull;
  const auto mix = [&hash, fold](std::uint64_t word) {
    hash = (hash ^ (fold ? AsciiLabelKey::FoldWord(word) : word)) * 0xff51afd7ed558ccdull;
    hash ^= hash >> 32;
  };
  const char* p = key.data();
  const std::size_t n = key.size();
  if (n < 8) {
    mix(ShortWord(p, n));
  } else {
    for (std::size_t i = 0; i + 8 < n; i += 8) mix(Load<std::uint64_t>(p + i));
    mix(Load<std::uint64_t>(p + n - 8));
  }
  hash *= 0xc4ceb9fe1a85ec53ull;
  hash ^= hash >> 33;
  return static_cast<std::uint32_t>(hash);
}

bool LinkReferenceDefinitionGroup::LabelDictionary::Table::KeyEquals(
    const Slot& slot, std::string_view key, std::uint32_t hash) const noexcept {
  if (slot.hash != hash || slot.length != key.size()) return false;
  if (form_ == KeyForm::Exact) return std::string_view(slot.key, slot.length) == key;
  // Stored folded keys are lowered already.
  const char* stored = slot.key;
  const char* p = key.data();
  const std::size_t n = key.size();
  if (n < 8) return ShortWord(stored, n) == AsciiLabelKey::FoldWord(ShortWord(p, n));
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    if (Load<std::uint64_t>(stored + i) != AsciiLabelKey::FoldWord(Load<std::uint64_t>(p + i))) {
      return false;
    }
  }
  return Load<std::uint64_t>(stored + n - 8) ==
         AsciiLabelKey::FoldWord(Load<std::uint64_t>(p + n - 8));
}

std::uint32_t LinkReferenceDefinitionGroup::LabelDictionary::Table::Probe(
    std::string_view key, std::uint32_t hash) const noexcept {
  const std::uint32_t mask = capacity_ - 1;
  for (std::uint32_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.key == nullptr || KeyEquals(slot, key, hash)) return i;
  }
}

LinkReferenceDefinition* const* LinkReferenceDefinitionGroup::LabelDictionary::Table::Find(
    std::string_view key) const noexcept {
  if (count_ == 0) return nullptr;
  const Slot& slot = slots_[Probe(key, Hash(key))];
  return slot.key != nullptr ? &slot.value : nullptr;
}

void LinkReferenceDefinitionGroup::LabelDictionary::Table::Grow(Helpers::Arena& arena) {
  // The old array stays in the arena unused: the arrays double, so all of them together take at
  // most twice the last one.
  const Slot* old = slots_;
  const std::uint32_t oldCapacity = capacity_;
  const std::uint32_t capacity = oldCapacity == 0 ? 16 : oldCapacity * 2;
  auto* slots = static_cast<Slot*>(arena.Allocate(capacity * sizeof(Slot), alignof(Slot)));
  std::uninitialized_value_construct_n(slots, capacity);
  const std::uint32_t mask = capacity - 1;
  for (std::uint32_t j = 0; j < oldCapacity; ++j) {
    if (old[j].key == nullptr) continue;
    std::uint32_t i = old[j].hash & mask;
    while (slots[i].key != nullptr) i = (i + 1) & mask;
    slots[i] = old[j];
  }
  slots_ = slots;
  capacity_ = capacity;
}

bool LinkReferenceDefinitionGroup::LabelDictionary::Table::TryAdd(std::string_view key,
                                                                  LinkReferenceDefinition* value,
                                                                  Helpers::Arena& arena) {
  // Kept at most half full, so probe runs stay short.
  if ((static_cast<std::uint64_t>(count_) + 1) * 2 > capacity_) Grow(arena);
  const std::uint32_t hash = Hash(key);
  Slot& slot = slots_[Probe(key, hash)];
  if (slot.key != nullptr) return false;
  char* stored = arena.AllocateChars(key.size());
  if (form_ == KeyForm::AsciiFolded) {
    for (std::size_t i = 0; i < key.size(); ++i) stored[i] = AsciiLabelKey::Fold(key[i]);
  } else {
    key.copy(stored, key.size());
  }
  slot = Slot{stored, value, static_cast<std::uint32_t>(key.size()), hash};
  ++count_;
  return true;
}

void LinkReferenceDefinitionGroup::LabelDictionary::Table::Clear() noexcept {
  if (count_ == 0) return;
  // Clearing a small array in place costs little; a large one is left behind, or entering one
  // label after each lookup would clear it again and again.
  if (capacity_ <= 64) {
    std::fill_n(slots_, capacity_, Slot{});
  } else {
    slots_ = nullptr;
    capacity_ = 0;
  }
  count_ = 0;
}

Helpers::Arena& LinkReferenceDefinitionGroup::LabelDictionary::Storage() const {
  if (arena_ == nullptr) {
    ownArena_ = std::make_unique<Helpers::Arena>();
    arena_ = ownArena_.get();
  }
  return *arena_;
}

void LinkReferenceDefinitionGroup::LabelDictionary::EnsureKeyed() const {
  if (keyedComplete_) return;
  // Folded entries are distinct and so are their collation keys (folding keeps what the
  // collation compares), so the order of entering cannot matter here.
  folded_.ForEach([this](std::string_view folded, LinkReferenceDefinition* definition) {
    keyed_.TryAdd(MakeKey(folded), definition, Storage());
  });
  keyedComplete_ = true;
}

LinkReferenceDefinition* LinkReferenceDefinitionGroup::LabelDictionary::Find(
    std::string_view label) const {
  if (count_ == 0) return nullptr;
  if (asciiOnly_ && AsciiLabelKey::Applies(label)) {
    const auto found = folded_.Find(label);
    return found == nullptr ? nullptr : *found;
  }
  if (const auto known = answers_.Find(label); known != nullptr) return *known;
  EnsureKeyed();
  const auto found = keyed_.Find(MakeKey(label));
  LinkReferenceDefinition* definition = found == nullptr ? nullptr : *found;
  answers_.TryAdd(label, definition, Storage());
  return definition;
}

bool LinkReferenceDefinitionGroup::LabelDictionary::TryAdd(std::string_view label,
                                                           LinkReferenceDefinition* definition) {
  if (asciiOnly_ && AsciiLabelKey::Applies(label)) {
    if (!folded_.TryAdd(label, definition, Storage())) return false;
    // Folding keeps what the collation compares, so the key is new as well.
    if (keyedComplete_) keyed_.TryAdd(MakeKey(label), definition, Storage());
  } else {
    EnsureKeyed();
    if (!keyed_.TryAdd(MakeKey(label), definition, Storage())) return false;
    asciiOnly_ = false;
  }
  ++count_;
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
