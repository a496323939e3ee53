/*
 * Caches transformed strings in groups chosen by a key's first byte. Both Get forms look in the
 * group first and, on a miss, run the transformation with no lock held and then offer the result
 * to the group. Threads that miss the same key together may each run it, and the first result
 * added stays.
 */
#include "engine/helpers/TransformedStringCache.h"

#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Helpers {

TransformedStringCache::TransformedStringCache(Transformation transformation)
    : transformation_(std::move(transformation)) {
  // Tests the member because the parameter has already been moved from.
  if (!transformation_) ThrowHelper::ArgumentNullException("transformation");
  groups_ = std::make_unique<EntryGroup[]>(GroupCount);
}

TransformedStringCache::~TransformedStringCache() = default;

std::string TransformedStringCache::Get(std::string_view key) const {
  if (!IsCacheable(key)) return transformation_(key);
  // IsCacheable limits the first byte to 0..127, which fits the 128 groups: 'c' selects group 99.
  EntryGroup& group = groups_[static_cast<unsigned char>(key[0])];
  if (const std::string* value = group.TryGet(key)) return *value;
  // A miss returns the fresh result whether or not the group had room for it.
  std::string value = transformation_(key);
  group.TryAdd(key, value);
  return value;
}

std::string_view TransformedStringCache::Get(std::string_view key, std::string& storage) const {
  if (!IsCacheable(key)) return storage = transformation_(key);
  EntryGroup& group = groups_[static_cast<unsigned char>(key[0])];
  if (const std::string* value = group.TryGet(key)) return *value;
  storage = transformation_(key);
  group.TryAdd(key, storage);
  return storage;
}

TransformedStringCache::EntryGroup::~EntryGroup() {
  std::unique_ptr<Entries> owner(entries_.load(std::memory_order_relaxed));
}

const std::string* TransformedStringCache::EntryGroup::TryGet(std::string_view key) const noexcept {
  const Entries* entries = entries_.load(std::memory_order_acquire);
  if (entries == nullptr) return nullptr;
  for (const Entry& entry : entries->Items) {
    // Entries fill from the front, so the first free one ends the used part.
    if (!entry.HasKey.load(std::memory_order_acquire)) return nullptr;
    if (entry.Key == key) return &entry.Value;
  }
  return nullptr;
}

void TransformedStringCache::EntryGroup::TryAdd(std::string_view key, const std::string& value) {
  Entries* entries = entries_.load(std::memory_order_acquire);
  if (entries == nullptr) {
    auto fresh = std::make_unique<Entries>();
    Entries* expected = nullptr;
    // On failure the exchange writes the installed pointer into expected, and fresh frees the
    // unused array.
    if (entries_.compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel)) {
      entries = fresh.release();
    } else {
      entries = expected;  // another thread installed its array first
    }
  }
  // Entries fill in order, so a used last one means a full group and the lock can be skipped.
  if (entries->Items[EntriesPerGroup - 1].HasKey.load(std::memory_order_acquire)) return;

  std::lock_guard<std::mutex> lock(entries->Lock);
  for (Entry& entry : entries->Items) {
    if (!entry.HasKey.load(std::memory_order_relaxed)) {
      // If either copy throws, HasKey is still false and the entry stays free.
      entry.Value = value;
      entry.Key.assign(key);
      entry.HasKey.store(true, std::memory_order_release);
      return;
    }
    // Another thread may have added the key between this caller's lookup and the lock.
    if (entry.Key == key) return;
  }
}

}  // namespace Zarodor::Helpers
