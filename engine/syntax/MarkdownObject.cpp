/*
 * Attaches values to a tree node through one tagged word, which moves only forward: nothing or a
 * bare arena, then a one-value record for nodes in an arena, then a full store. A node outside an
 * arena goes straight to a store. Lookups, writes and removals first test the tag and either
 * handle the record themselves or pass the call to the store. Whatever needs more than the record
 * holds goes through EnsureStore, which carries its value over.
 */
#include "engine/syntax/MarkdownObject.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/helpers/Arena.h"
#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Syntax {

using Helpers::ThrowHelper;

MarkdownObject::DataEntriesAndTrivia::~DataEntriesAndTrivia() {
  // A store in an arena is never destroyed; everything it points to is the arena's.
  if (arena_ != nullptr) return;
  // The capacity tells which union member is live: up to two slots it is inline_, and grown_ is
  // then no pointer to free.
  if (entryCapacity_ > kInlineEntries) delete[] grown_;
  delete trivia_;
}

void MarkdownObject::DataEntriesAndTrivia::SetData(DataKey key, void* value,
                                                   const std::type_info& type) {
  if (key == nullptr) ThrowHelper::ArgumentNullException_key();
  DataEntry* entries = MutableEntries();
  for (int i = 0; i < entryCount_; i++) {
    if (entries[i].Key == key) {
      entries[i].Value = value;
      entries[i].Type = &type;
      return;
    }
  }
  // Capacity runs 0, 2, 4, 6: a third value finds count and capacity both 2, so four slots are
  // made and two entries copied.
  if (entryCount_ == entryCapacity_) {
    if (entryCapacity_ == 0) {
      entryCapacity_ = kInlineEntries;
      entries = inline_;
    } else {
      // A node holds a handful of values at most: grow by two slots, not geometrically.
      const int capacity = entryCapacity_ + 2;
      DataEntry* grown;
      if (arena_ != nullptr) {
        grown = static_cast<DataEntry*>(arena_->Allocate(
            sizeof(DataEntry) * static_cast<std::size_t>(capacity), alignof(DataEntry)));
        std::uninitialized_value_construct_n(grown, capacity);
      } else {
        grown = new DataEntry[static_cast<std::size_t>(capacity)]();
      }
      // Must come before grown_ is assigned: it shares its bytes with inline_, so the assignment
      // overwrites the first inline entry.
      std::copy_n(entries, entryCount_, grown);
      if (entryCapacity_ > kInlineEntries && arena_ == nullptr) delete[] grown_;
      grown_ = grown;
      entryCapacity_ = capacity;
      entries = grown;
    }
  }
  entries[entryCount_++] = DataEntry{key, value, &type};
}

// The result points into the list, so a later SetData that grows it or a RemoveData that shifts it
// can make the pointer stale.
const MarkdownObject::DataEntry* MarkdownObject::DataEntriesAndTrivia::GetData(DataKey key) const {
  if (key == nullptr) ThrowHelper::ArgumentNullException_key();
  const DataEntry* entries = Entries();
  for (int i = 0; i < entryCount_; i++) {
    if (entries[i].Key == key) return &entries[i];
  }
  return nullptr;
}

bool MarkdownObject::DataEntriesAndTrivia::RemoveData(DataKey key) {
  if (key == nullptr) ThrowHelper::ArgumentNullException_key();
  DataEntry* entries = MutableEntries();
  for (int i = 0; i < entryCount_; i++) {
    if (entries[i].Key == key) {
      // Removing the first of three entries moves the other two to slots 0 and 1 and blanks slot
      // 2; the capacity stays.
      std::copy(entries + i + 1, entries + entryCount_, entries + i);
      entries[--entryCount_] = DataEntry{};
      return true;
    }
  }
  return false;
}

MarkdownObject::~MarkdownObject() {
  // A store from the arena goes with the arena (and so does a one-value record).
  if ((columnWord_ & ArenaStoreBit) == 0) {
    std::unique_ptr<DataEntriesAndTrivia> owned(FullStore());
  }
}

const MarkdownObject::DataEntriesAndTrivia* MarkdownObject::Store() const {
  if (storeWord_ == 0 || (storeWord_ & ArenaTag) != 0) return nullptr;
  return &const_cast<MarkdownObject*>(this)->EnsureStore();
}

const MarkdownObject::DataEntry* MarkdownObject::FindData(DataKey key) const {
  if ((storeWord_ & SingleTag) != 0) {
    // A removal leaves a record with a null key, which a null key would match, handing back an
    // entry without a Type.
    if (key == nullptr) ThrowHelper::ArgumentNullException_key();
    const DataEntry& entry = Single()->Entry;
    return entry.Key == key ? &entry : nullptr;
  }
  const DataEntriesAndTrivia* store = FullStore();
  return store == nullptr ? nullptr : store->GetData(key);
}

void MarkdownObject::SetDataEntry(DataKey key, void* value, const std::type_info& type) {
  // A null key is refused by the store, which stays, as after any attempt to attach a value.
  if (key != nullptr) {
    if ((storeWord_ & ArenaTag) != 0) {
      // The first value of a node in an arena: a small record.
      NewSingle(reinterpret_cast<Helpers::Arena*>(storeWord_ & ~ArenaTag), {key, value, &type});
      return;
    }
    // An emptied record counts as free for any key; a second, different key falls through to the
    // store.
    if ((storeWord_ & SingleTag) != 0 &&
        (Single()->Entry.Key == key || Single()->Entry.Key == nullptr)) {
      NewSingle(Single()->Arena, {key, value, &type});
      return;
    }
  }
  EnsureStore().SetData(key, value, type);
}

void MarkdownObject::NewSingle(Helpers::Arena* arena, const DataEntry& entry) {
  auto* single = arena->New<SingleEntry>(SingleEntry{entry, arena});
  storeWord_ = reinterpret_cast<std::uintptr_t>(single) | SingleTag;
}

void MarkdownObject::ShareData(const MarkdownObject& source, DataKey key) {
  const DataEntry* entry = source.FindData(key);
  if (entry == nullptr) return;
  // Sharing needs the same arena, since the record lives only as long as the arena that made it.
  if ((storeWord_ & ArenaTag) != 0 && (source.storeWord_ & SingleTag) != 0 &&
      source.Single()->Arena == reinterpret_cast<Helpers::Arena*>(storeWord_ & ~ArenaTag)) {
    storeWord_ = source.storeWord_;
    return;
  }
  SetDataEntry(entry->Key, entry->Value, *entry->Type);
}

bool MarkdownObject::RemoveData(DataKey key) {
  if ((storeWord_ & SingleTag) != 0) {
    if (key == nullptr) ThrowHelper::ArgumentNullException_key();
    if (Single()->Entry.Key != key) return false;
    // The emptied record still carries the arena, which a later value or store is made from.
    NewSingle(Single()->Arena, DataEntry{});
    return true;
  }
  auto* store = FullStore();
  return store != nullptr && store->RemoveData(key);
}

MarkdownObject::DataEntriesAndTrivia& MarkdownObject::EnsureStore() {
  if (auto* store = FullStore()) return *store;
  DataEntriesAndTrivia* store;
  if ((storeWord_ & (ArenaTag | SingleTag)) != 0) {
    const bool single = (storeWord_ & SingleTag) != 0;
    Helpers::Arena* arena =
        single ? Single()->Arena : reinterpret_cast<Helpers::Arena*>(storeWord_ & ~ArenaTag);
    store = arena->New<DataEntriesAndTrivia>(arena);
    // An emptied record has nothing to carry over, and SetData would throw on its null key.
    if (single && Single()->Entry.Key != nullptr) {
      const DataEntry& entry = Single()->Entry;
      store->SetData(entry.Key, entry.Value, *entry.Type);
    }
  } else {
    store = std::make_unique<DataEntriesAndTrivia>().release();  // freed by ~MarkdownObject
  }
  // Assigned last, because Single() reads the old word until here.
  storeWord_ = reinterpret_cast<std::uintptr_t>(store);
  return *store;
}

std::string MarkdownObject::ToPositionText() const {
  std::string text = "$";
  text += std::to_string(Line());
  text += ", ";
  text += std::to_string(Column());
  text += ", ";
  text += std::to_string(Span.Start);
  text += "-";
  text += std::to_string(Span.End);
  return text;
}

}  // namespace Zarodor::Syntax
