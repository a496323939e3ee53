#include "engine/syntax/MarkdownObject.h"

#include <algorithm>
#include <iterator>

#include "engine/helpers/Arena.h"
#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Syntax {

using Helpers::ThrowHelper;

void MarkdownObject::DataEntriesAndTrivia::SetData(DataKey key, void* value,
                                                   const std::type_info& type) {
  if (key == nullptr) ThrowHelper::ArgumentNullException_key();
  for (int i = 0; i < entryCount_; i++) {
    if (entries_[i].Key == key) {
      entries_[i].Value = value;
      entries_[i].Type = &type;
      return;
    }
  }
  if (entryCount_ == entryCapacity_) {
    // A node holds a handful of values at most: grow by two slots, not geometrically.
    const int capacity = entryCapacity_ + 2;
    if (capacity > static_cast<int>(std::size(inline_))) {
      auto entries = std::make_unique<DataEntry[]>(static_cast<std::size_t>(capacity));
      std::copy_n(entries_, entryCount_, entries.get());
      grown_ = std::move(entries);
      entries_ = grown_.get();
    }
    entryCapacity_ = capacity;
  }
  entries_[entryCount_++] = DataEntry{key, value, &type};
}

const MarkdownObject::DataEntry* MarkdownObject::DataEntriesAndTrivia::GetData(DataKey key) const {
  if (key == nullptr) ThrowHelper::ArgumentNullException_key();
  for (int i = 0; i < entryCount_; i++) {
    if (entries_[i].Key == key) return &entries_[i];
  }
  return nullptr;
}

bool MarkdownObject::DataEntriesAndTrivia::RemoveData(DataKey key) {
  if (key == nullptr) ThrowHelper::ArgumentNullException_key();
  for (int i = 0; i < entryCount_; i++) {
    if (entries_[i].Key == key) {
      std::copy(entries_ + i + 1, entries_ + entryCount_, entries_ + i);
      entries_[--entryCount_] = DataEntry{};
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
    store = reinterpret_cast<Helpers::Arena*>(storeWord_ & ~ArenaTag)->New<DataEntriesAndTrivia>();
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
