#pragma once

// A prefix tree for exact and longest-prefix lookups over a fixed set of string keys.
//
// The whole tree lives in three flat arrays of plain values (nodes, stored pairs, extra-children
// lists) instead of one object per node, and a key's tail stays in the key string until a second
// key needs to branch there, so the node count stays close to the number of branching points.
// Keys are compared byte by byte: for UTF-8 keys and text a byte-wise prefix is always a whole
// number of code points, so no match ends inside a character.
//
// A tree is filled once and read afterwards; lookups allocate nothing, and a filled tree may be
// read from any number of threads.

#include <array>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Helpers {

// What an insertion does with a key that is already stored.
enum class InsertionBehavior : std::uint8_t {
  None = 0,               // keep the stored pair, report false
  OverwriteExisting = 1,  // replace the stored pair (key and value), report true
  ThrowOnExisting = 2,    // raise the duplicate-key error
};

// TKey is any type that views as a std::string_view: std::string when the tree owns its keys,
// std::string_view when they live elsewhere (static tables, strings owned by the document).
// Keys must not contain '\0', which marks a leaf.
template <typename TValue, typename TKey = std::string>
requires std::convertible_to<const TKey&, std::string_view>
class CompactPrefixTree {
 public:
  using KeyValuePair = std::pair<TKey, TValue>;

  struct Node {
    // The last character of the key prefix the node stands for.
    char Char = 0;
    // The character of the first child; 0 for a leaf.
    char ChildChar = 0;
    // Tree index of the first child.
    std::int32_t ChildIndex = 0;
    // For an inner node the stored key equal to its prefix; for a leaf the one key below it.
    std::int32_t MatchIndex = -1;
    // Index in the children array of the first pair of the extra-children list, -1 for none.
    std::int32_t Children = -1;
  };

  explicit CompactPrefixTree(std::int32_t capacity = 0, std::int32_t treeCapacity = 0,
                             std::int32_t childrenCapacity = 0)
      : tree_(static_cast<std::size_t>(treeCapacity)),
        matches_(static_cast<std::size_t>(capacity)),
        children_(static_cast<std::size_t>(childrenCapacity), -1) {
    asciiRoots_.fill(-1);
  }

  // Takes every pair of the collection, in order; a duplicate key raises the duplicate error.
  template <typename Collection>
  requires requires(const Collection& c) {
    std::size(c);
    std::begin(c);
  } &&(!std::integral<Collection>)explicit CompactPrefixTree(const Collection& input)
      : CompactPrefixTree(static_cast<std::int32_t>(std::size(input)),
                          static_cast<std::int32_t>(2 * std::size(input)),
                          static_cast<std::int32_t>(2 * std::size(input))) {
    for (const auto& [key, value] : input) {
      TryInsert(KeyValuePair(key, value), InsertionBehavior::ThrowOnExisting);
    }
  }

  std::int32_t Count() const noexcept { return count_; }

  std::int32_t Capacity() const noexcept { return static_cast<std::int32_t>(matches_.size()); }
  std::int32_t TreeCapacity() const noexcept { return static_cast<std::int32_t>(tree_.size()); }
  std::int32_t ChildrenCapacity() const noexcept {
    return static_cast<std::int32_t>(children_.size());
  }

  void SetCapacity(std::int32_t value) {
    if (value < count_) {
      ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::value,
                                                    ExceptionReason::SmallCapacity);
    }
    if (value == count_) return;
    std::vector<KeyValuePair> matches(static_cast<std::size_t>(value));
    std::move(matches_.begin(), matches_.begin() + count_, matches.begin());
    matches_ = std::move(matches);
  }

  void SetTreeCapacity(std::int32_t value) {
    if (value < treeSize_) {
      ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::value,
                                                    ExceptionReason::SmallCapacity);
    }
    if (value == treeSize_) return;
    tree_.resize(static_cast<std::size_t>(value));
    tree_.shrink_to_fit();
  }

  void SetChildrenCapacity(std::int32_t value) {
    if (value < childrenCount_) {
      ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::value,
                                                    ExceptionReason::SmallCapacity);
    }
    if (value == childrenCount_) return;
    // Entries past the used part hold -1 in every position, so their "next" links read -1.
    children_.resize(static_cast<std::size_t>(value), -1);
    children_.shrink_to_fit();
  }

  // Add with the duplicate-key error.
  void Add(TKey key, TValue value) {
    TryInsert(KeyValuePair(std::move(key), std::move(value)), InsertionBehavior::ThrowOnExisting);
  }

  bool TryInsert(KeyValuePair pair, InsertionBehavior behavior);

  // True, with the stored pair, when key is stored exactly.
  bool TryMatchExact(std::string_view key, const KeyValuePair*& match) const noexcept;

  // True, with the stored pair, for the longest stored key that text begins with.
  bool TryMatchLongest(std::string_view text, const KeyValuePair*& match) const noexcept;

  // The pair at a position in insertion order.
  const KeyValuePair& operator[](std::int32_t index) const {
    if (static_cast<std::uint32_t>(index) >= static_cast<std::uint32_t>(count_)) {
      ThrowHelper::ThrowIndexOutOfRangeException();
    }
    return matches_[static_cast<std::size_t>(index)];
  }

  // The stored pairs in insertion order.
  const KeyValuePair* begin() const noexcept { return matches_.data(); }
  const KeyValuePair* end() const noexcept { return matches_.data() + count_; }

 private:
  static constexpr std::int32_t NoRoot = -1;

  std::int32_t GetRoot(char c) const noexcept {
    const auto u = static_cast<unsigned char>(c);
    if (u < 128) return asciiRoots_[u];
    return otherRoots_.empty() ? NoRoot : otherRoots_[u - 128];
  }

  void SetRoot(char c, std::int32_t node) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 128) {
      asciiRoots_[u] = node;
    } else {
      if (otherRoots_.empty()) otherRoots_.assign(128, NoRoot);
      otherRoots_[u - 128] = node;
    }
  }

  std::string_view KeyAt(std::int32_t matchIndex) const noexcept {
    return std::string_view(matches_[static_cast<std::size_t>(matchIndex)].first);
  }

  Node& NodeAt(std::int32_t index) noexcept { return tree_[static_cast<std::size_t>(index)]; }
  const Node& NodeAt(std::int32_t index) const noexcept {
    return tree_[static_cast<std::size_t>(index)];
  }

  // The child of node whose character is c, through the first child or the extra-children
  // list; -1 when there is none.
  std::int32_t FindChild(const Node& node, char c) const noexcept {
    if (node.ChildChar == c) return node.ChildIndex;
    for (std::int32_t p = node.Children; p >= 0; p = children_[static_cast<std::size_t>(p) + 1]) {
      const std::int32_t child = children_[static_cast<std::size_t>(p)];
      if (NodeAt(child).Char == c) return child;
    }
    return -1;
  }

  // Growth to the larger of the needed length and twice the current one.
  template <typename Array, typename... Fill>
  static void EnsureLength(Array& array, std::int32_t needed, const Fill&... fill) {
    const auto length = static_cast<std::int32_t>(array.size());
    if (needed <= length) return;
    const std::int32_t doubled = length * 2;
    array.resize(static_cast<std::size_t>(needed > doubled ? needed : doubled), fill...);
  }

  void EnsureRoom(std::int32_t nodes, std::int32_t pairs, std::int32_t childEntries) {
    if (nodes > 0) EnsureLength(tree_, treeSize_ + nodes);
    if (pairs > 0) EnsureLength(matches_, count_ + pairs);
    if (childEntries > 0) EnsureLength(children_, childrenCount_ + childEntries, -1);
  }

  std::int32_t AppendNode(char c, char childChar, std::int32_t childIndex,
                          std::int32_t matchIndex) noexcept {
    const std::int32_t index = treeSize_++;
    NodeAt(index) = Node{c, childChar, childIndex, matchIndex, -1};
    return index;
  }

  std::int32_t AppendPair(KeyValuePair&& pair) {
    const std::int32_t index = count_++;
    matches_[static_cast<std::size_t>(index)] = std::move(pair);
    return index;
  }

  // Appends (child, -1) to the children array and links it to the end of parent's list.
  void AppendChild(std::int32_t parent, std::int32_t child) noexcept {
    const std::int32_t entry = childrenCount_;
    children_[static_cast<std::size_t>(entry)] = child;
    children_[static_cast<std::size_t>(entry) + 1] = -1;
    childrenCount_ += 2;
    Node& node = NodeAt(parent);
    if (node.Children < 0) {
      node.Children = entry;
      return;
    }
    std::int32_t last = node.Children;
    while (children_[static_cast<std::size_t>(last) + 1] >= 0) {
      last = children_[static_cast<std::size_t>(last) + 1];
    }
    children_[static_cast<std::size_t>(last) + 1] = entry;
  }

  bool ApplyDuplicate(std::int32_t matchIndex, KeyValuePair&& pair, InsertionBehavior behavior) {
    switch (behavior) {
      case InsertionBehavior::OverwriteExisting:
        matches_[static_cast<std::size_t>(matchIndex)] = std::move(pair);
        return true;
      case InsertionBehavior::ThrowOnExisting:
        ThrowHelper::ThrowArgumentException(ExceptionArgument::key, ExceptionReason::DuplicateKey);
      case InsertionBehavior::None:
        break;
    }
    return false;
  }

  bool SplitLeaf(std::int32_t leaf, std::int32_t i, KeyValuePair&& pair,
                 InsertionBehavior behavior);

  std::vector<Node> tree_;
  std::vector<KeyValuePair> matches_;
  // Pairs (node index, index of the next pair or -1).
  std::vector<std::int32_t> children_;
  std::array<std::int32_t, 128> asciiRoots_;
  // Roots of first bytes from 0x80 up; empty until the first such key.
  std::vector<std::int32_t> otherRoots_;
  std::int32_t childrenCount_ = 0;
  std::int32_t treeSize_ = 0;
  std::int32_t count_ = 0;
};

template <typename TValue, typename TKey>
requires std::convertible_to<const TKey&, std::string_view>
bool CompactPrefixTree<TValue, TKey>::TryInsert(KeyValuePair pair, InsertionBehavior behavior) {
  // Characters are read from the key before the pair moves into the matches array.
  const std::string_view key(pair.first);
  if (key.empty()) {
    ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::key,
                                                  ExceptionReason::String_Empty);
  }
  const auto length = static_cast<std::int32_t>(key.size());

  std::int32_t node = GetRoot(key[0]);
  if (node == NoRoot) {
    EnsureRoom(1, 1, 0);
    const char c = key[0];
    SetRoot(c, treeSize_);
    AppendNode(c, 0, 0, AppendPair(std::move(pair)));
    return true;
  }

  std::int32_t i = 1;
  while (i < length) {
    const char c = key[static_cast<std::size_t>(i)];
    const Node& current = NodeAt(node);
    if (current.ChildChar == 0) return SplitLeaf(node, i, std::move(pair), behavior);
    const std::int32_t child = FindChild(current, c);
    if (child >= 0) {
      node = child;
      ++i;
      continue;
    }
    // An inner node without a child for c: the rest of the key hangs below a new leaf.
    EnsureRoom(1, 1, 2);
    AppendChild(node, treeSize_);
    AppendNode(c, 0, 0, AppendPair(std::move(pair)));
    return true;
  }

  // The whole key is consumed: node stands for it.
  const std::int32_t matchIndex = NodeAt(node).MatchIndex;
  if (matchIndex < 0) {
    EnsureRoom(0, 1, 0);
    NodeAt(node).MatchIndex = AppendPair(std::move(pair));
    return true;
  }
  const std::string_view stored = KeyAt(matchIndex);
  if (static_cast<std::int32_t>(stored.size()) == length) {
    return ApplyDuplicate(matchIndex, std::move(pair), behavior);
  }
  // A leaf whose key is longer: that key moves one level down, the node takes the new one.
  const char next = stored[static_cast<std::size_t>(length)];
  EnsureRoom(1, 1, 0);
  Node& leaf = NodeAt(node);
  leaf.MatchIndex = count_;
  leaf.ChildChar = next;
  leaf.ChildIndex = treeSize_;
  AppendNode(next, 0, 0, matchIndex);
  AppendPair(std::move(pair));
  return true;
}

template <typename TValue, typename TKey>
requires std::convertible_to<const TKey&, std::string_view>
bool CompactPrefixTree<TValue, TKey>::SplitLeaf(std::int32_t leaf, std::int32_t i,
                                                KeyValuePair&& pair, InsertionBehavior behavior) {
  const std::string_view key(pair.first);
  const std::int32_t storedIndex = NodeAt(leaf).MatchIndex;
  std::string_view stored = KeyAt(storedIndex);
  const auto keyLength = static_cast<std::int32_t>(key.size());
  const auto storedLength = static_cast<std::int32_t>(stored.size());
  const std::int32_t shorter = keyLength < storedLength ? keyLength : storedLength;
  std::int32_t j = i;
  while (j < shorter && key[static_cast<std::size_t>(j)] == stored[static_cast<std::size_t>(j)]) {
    ++j;
  }
  if (j == shorter && keyLength == storedLength) {
    return ApplyDuplicate(storedIndex, std::move(pair), behavior);
  }

  const std::int32_t shared = j - i;
  const bool differ = j < shorter;
  const char keyChar = j < keyLength ? key[static_cast<std::size_t>(j)] : 0;
  // Growth may move the stored keys, so the stored key is viewed again afterwards.
  EnsureRoom(shared + (differ ? 2 : 1), 1, differ ? 2 : 0);
  stored = KeyAt(storedIndex);

  std::int32_t node = leaf;
  NodeAt(node).MatchIndex = -1;
  if (shared > 0) {
    NodeAt(node).ChildIndex = treeSize_;
    NodeAt(node).ChildChar = stored[static_cast<std::size_t>(i)];
    for (std::int32_t p = i; p < j - 1; ++p) {
      AppendNode(stored[static_cast<std::size_t>(p)], stored[static_cast<std::size_t>(p) + 1],
                 treeSize_ + 1, -1);
    }
    node = AppendNode(stored[static_cast<std::size_t>(j) - 1], 0, 0, -1);
  }
  NodeAt(node).ChildIndex = treeSize_;
  const std::int32_t newIndex = count_;

  if (j == storedLength) {
    // The stored key ends here: it stays on the node, the new key goes to a leaf below.
    NodeAt(node).ChildChar = keyChar;
    NodeAt(node).MatchIndex = storedIndex;
    AppendNode(keyChar, 0, 0, newIndex);
  } else if (j == keyLength) {
    // The new key ends here: the stored key moves to a leaf below.
    const char storedChar = stored[static_cast<std::size_t>(j)];
    NodeAt(node).ChildChar = storedChar;
    NodeAt(node).MatchIndex = newIndex;
    AppendNode(storedChar, 0, 0, storedIndex);
  } else {
    // The keys branch here: the stored key is the first child, the new key an extra child.
    const char storedChar = stored[static_cast<std::size_t>(j)];
    NodeAt(node).ChildChar = storedChar;
    AppendChild(node, treeSize_ + 1);
    AppendNode(storedChar, 0, 0, storedIndex);
    AppendNode(keyChar, 0, 0, newIndex);
  }
  AppendPair(std::move(pair));
  return true;
}

template <typename TValue, typename TKey>
requires std::convertible_to<const TKey&, std::string_view>
bool CompactPrefixTree<TValue, TKey>::TryMatchExact(std::string_view key,
                                                    const KeyValuePair*& match) const noexcept {
  if (key.empty()) return false;
  std::int32_t index = GetRoot(key[0]);
  if (index == NoRoot) return false;
  const auto length = key.size();
  std::size_t i = 1;
  const Node* node = &NodeAt(index);
  while (node->ChildChar != 0) {
    if (i == length) {
      if (node->MatchIndex < 0) return false;
      match = &matches_[static_cast<std::size_t>(node->MatchIndex)];
      return true;
    }
    index = FindChild(*node, key[i]);
    if (index < 0) return false;
    ++i;
    node = &NodeAt(index);
  }
  // A leaf: the rest of its key exists only in the key string.
  const std::string_view stored = KeyAt(node->MatchIndex);
  if (stored.size() != length || stored.substr(i) != key.substr(i)) return false;
  match = &matches_[static_cast<std::size_t>(node->MatchIndex)];
  return true;
}

template <typename TValue, typename TKey>
requires std::convertible_to<const TKey&, std::string_view>
bool CompactPrefixTree<TValue, TKey>::TryMatchLongest(std::string_view text,
                                                      const KeyValuePair*& match) const noexcept {
  if (text.empty()) return false;
  std::int32_t index = GetRoot(text[0]);
  if (index == NoRoot) return false;
  std::int32_t best = -1;
  const auto length = text.size();
  const Node* node = &NodeAt(index);
  std::size_t j = 1;
  while (true) {
    if (node->ChildChar == 0) {
      // A leaf: its key matches when the text goes on with the key's tail.
      const std::string_view stored = KeyAt(node->MatchIndex);
      if (stored.size() <= length && text.substr(j).starts_with(stored.substr(j))) {
        best = node->MatchIndex;
      }
      break;
    }
    if (node->MatchIndex >= 0) best = node->MatchIndex;
    if (j == length) break;
    index = FindChild(*node, text[j]);
    if (index < 0) break;
    ++j;
    node = &NodeAt(index);
  }
  if (best < 0) return false;
  match = &matches_[static_cast<std::size_t>(best)];
  return true;
}

}  // namespace Zarodor::Helpers
