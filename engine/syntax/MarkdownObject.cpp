#include "engine/syntax/MarkdownObject.h"

#include <algorithm>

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
    auto entries = std::make_unique<DataEntry[]>(capacity);
    std::copy_n(entries_.get(), entryCount_, entries.get());
    entries_ = std::move(entries);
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
      std::copy(entries_.get() + i + 1, entries_.get() + entryCount_, entries_.get() + i);
      entries_[--entryCount_] = DataEntry{};
      return true;
    }
  }
  return false;
}

MarkdownObject::~MarkdownObject() = default;

bool MarkdownObject::RemoveData(DataKey key) {
  return store_ != nullptr && store_->RemoveData(key);
}

MarkdownObject::DataEntriesAndTrivia& MarkdownObject::EnsureStore() {
  if (store_ == nullptr) store_ = std::make_unique<DataEntriesAndTrivia>();
  return *store_;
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
