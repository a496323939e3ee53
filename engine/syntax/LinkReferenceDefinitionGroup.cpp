#include "engine/syntax/LinkReferenceDefinitionGroup.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/AsciiLabelKey.h"
#include "engine/syntax/LinkReferenceDefinition.h"

namespace Zarodor::Syntax {

namespace {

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
  std::string key;
  if (AsciiLabelKey::Applies(label)) {
    key.resize(label.size());
    std::transform(label.begin(), label.end(), key.begin(), &AsciiLabelKey::Fold);
    return key;
  }
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(label.data(), static_cast<int32_t>(label.size())));
  text.foldCase();
  text.toUTF8String(key);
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

LinkReferenceDefinition* LinkReferenceDefinitionGroup::LabelDictionary::Find(
    std::string_view label) const {
  if (count_ == 0) return nullptr;
  if (AsciiLabelKey::Applies(label)) {
    const auto found = folded_.Find(label);
    return found == nullptr ? nullptr : *found;
  }
  if (const auto known = answers_.Find(label); known != nullptr) return *known;
  const std::string key = MakeKey(label);
  const auto found = (AsciiLabelKey::Applies(key) ? folded_ : keyed_).Find(key);
  LinkReferenceDefinition* definition = found == nullptr ? nullptr : *found;
  answers_.TryAdd(label, definition, Storage());
  return definition;
}

bool LinkReferenceDefinitionGroup::LabelDictionary::TryAdd(std::string_view label,
                                                           LinkReferenceDefinition* definition) {
  bool entered;
  if (AsciiLabelKey::Applies(label)) {
    entered = folded_.TryAdd(label, definition, Storage());
  } else {
    const std::string key = MakeKey(label);
    entered = (AsciiLabelKey::Applies(key) ? folded_ : keyed_).TryAdd(key, definition, Storage());
    if (entered) asciiOnly_ = false;
  }
  if (!entered) return false;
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

bool LinkReferenceDefinitionGroup::TrySet(std::string_view label, LinkReferenceDefinition* link) {
  if (link == nullptr) Helpers::ThrowHelper::ArgumentNullException("link");
  if (!Links.TryAdd(label, link)) return false;
  Add(link);
  return true;
}

}  // namespace Zarodor::Syntax
