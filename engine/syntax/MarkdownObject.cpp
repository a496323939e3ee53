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
      std::copy_n(entries, entryCount_, grown);
      if (entryCapacity_ > kInlineEntries && arena_ == nullptr) delete[] grown_;
      grown_ = grown;
      entryCapacity_ = capacity;
      entries = grown;
    }
  }
  entries[entryCount_++] = DataEntry{key, value, &type};
}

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
      std::copy(entries + i + 1, entries + entryCount_, entries + i);
      entries[--entryCount_] = DataEntry{};
      return true;
    }
  }
  return false;
}

MarkdownObject::~MarkdownObject() {
  // A store from the arena goes with the arena.
  if ((columnWord_ & ArenaStoreBit) == 0) {
    std::unique_ptr<DataEntriesAndTrivia> owned(const_cast<DataEntriesAndTrivia*>(Store()));
  }
}

bool MarkdownObject::RemoveData(DataKey key) {
  auto* store = const_cast<DataEntriesAndTrivia*>(Store());
  return store != nullptr && store->RemoveData(key);
}

MarkdownObject::DataEntriesAndTrivia& MarkdownObject::EnsureStore() {
  if (auto* store = const_cast<DataEntriesAndTrivia*>(Store())) return *store;
  DataEntriesAndTrivia* store;
  if ((storeWord_ & ArenaTag) != 0) {
    auto* arena = reinterpret_cast<Helpers::Arena*>(storeWord_ & ~ArenaTag);
    store = arena->New<DataEntriesAndTrivia>(arena);
  } else {
    store = std::make_unique<DataEntriesAndTrivia>().release();  // freed by ~MarkdownObject
  }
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
