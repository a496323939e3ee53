#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <typeinfo>

#include "engine/helpers/DynamicTypeCache.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/MarkdownObject.h"
#include "engine/syntax/TypeTest.h"

namespace Zarodor::Renderers {
class HtmlRenderer;
}  // namespace Zarodor::Renderers

namespace Zarodor::Syntax {

class Block;

namespace Inlines {
class Inline;
}  // namespace Inlines

/// What the nodes of a type can do, for one `Capability`: the way one family asks about another
/// family's nodes without knowing their types. The family that owns a node type registers its
/// value, once, from its extension's `Setup(MarkdownPipelineBuilder&)` (so it is there before
/// the first parse); the family that asks reads `Of(node)`:
///
///     Syntax::NodeCapability<Syntax::Capabilities::Role>::Register<Table>(
///         Syntax::Capabilities::BlockRole::Table);
///     ... NodeCapability<Capabilities::Role>::Of(node) == Capabilities::BlockRole::Table ...
///
/// A capability is a small struct naming the `Node` class its types derive from, its `Value`
/// (trivially copyable) and the `None` value of every type not registered
/// (`Capabilities::CapabilityOf` makes one). A registered type's
/// subclasses share its value; a node that matches several registered types takes the first
/// one registered, and a type registered twice keeps its first value. Registering is safe while
/// other threads convert. The answer is kept per dynamic type (as the cached type test keeps
/// its own), so asking costs one table probe and no virtual call.
template <class Capability>
class NodeCapability {
 public:
  using Value = typename Capability::Value;

  NodeCapability() = delete;

  /// Gives every T (and subclass of T) `value`; `Capability::None` is refused.
  template <class T>
  static void Register(Value value) {
    static_assert(std::is_base_of_v<typename Capability::Node, T>,
                  "the capability is not one of this kind of node");
    Add(&Syntax::Is<T>, value);
  }

  /// The value registered for `node`'s type, or `Capability::None`.
  static Value Of(const MarkdownObject& node) noexcept {
    const std::size_t count = count_.load(std::memory_order_acquire);
    if (count == 0) return Capability::None;
    // In two steps: g++ 12 folds `&typeid(node)` inside the cast to the static type's.
    const std::type_info* type = &typeid(node);
    const auto key = reinterpret_cast<std::uintptr_t>(type);
    std::size_t index = Helpers::TypeTableDetail::SlotOf(key);
    for (std::size_t probe = 0; probe < kSlotCount; ++probe, index = (index + 1) % kSlotCount) {
      Slot& slot = slots_[index];
      std::uintptr_t seen = slot.Key.load(std::memory_order_acquire);
      if (seen == 0 && slot.Key.compare_exchange_strong(seen, key, std::memory_order_acq_rel)) {
        return Remember(slot, node, count);
      }
      if (seen != key) continue;
      const std::uint64_t answer = slot.Answer.load(std::memory_order_acquire);
      if (answer >> kEntryBits == count) return ValueAt(answer & kEntryMask);
      return Remember(slot, node, count);
    }
    return ValueAt(Search(node, count));
  }

 private:
  using TypeTest = bool (*)(const MarkdownObject& node) noexcept;

  static_assert(std::is_trivially_copyable_v<Value>, "values are published without a lock");

  struct Entry {
    TypeTest Test = nullptr;
    Value Data = Capability::None;
  };

  // A slot is claimed for a dynamic type once; its answer holds the number of entries it was
  // made from (high bits) and the matching entry plus one, or 0 (low bits). An answer made from
  // fewer entries than are registered now is made again, so a late registration is seen.
  struct Slot {
    std::atomic<std::uintptr_t> Key{0};
    std::atomic<std::uint64_t> Answer{0};
  };

  static constexpr std::size_t kCapacity = 64;
  static constexpr std::size_t kSlotCount = Helpers::TypeTableDetail::kSlotCount;
  static constexpr unsigned kEntryBits = 8;
  static constexpr std::uint64_t kEntryMask = (std::uint64_t{1} << kEntryBits) - 1;
  static_assert(kCapacity < kEntryMask, "an entry's number fits its bits");

  static void Add(TypeTest test, Value value) {
    if (value == Capability::None) {
      Helpers::ThrowHelper::ArgumentException("A capability's none value registers nothing",
                                              "value");
    }
    std::lock_guard<std::mutex> guard(addLock_);
    // Entries are written once, under the lock, before the count that publishes them grows.
    const std::size_t count = count_.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < count; ++i) {
      if (entries_[i].Test == test) return;
    }
    if (count == kCapacity) {
      Helpers::ThrowHelper::InvalidOperationException("Too many types have this capability");
    }
    entries_[count] = Entry{test, value};
    count_.store(count + 1, std::memory_order_release);
  }

  // The first of the `count` entries that `node` matches, plus one; 0 for none.
  static std::uint64_t Search(const MarkdownObject& node, std::size_t count) noexcept {
    for (std::size_t i = 0; i < count; ++i) {
      if (entries_[i].Test(node)) return i + 1;
    }
    return 0;
  }

  static Value Remember(Slot& slot, const MarkdownObject& node, std::size_t count) noexcept {
    const std::uint64_t entry = Search(node, count);
    slot.Answer.store((std::uint64_t{count} << kEntryBits) | entry, std::memory_order_release);
    return ValueAt(entry);
  }

  static Value ValueAt(std::uint64_t entry) noexcept {
    return entry == 0 ? Capability::None : entries_[entry - 1].Data;
  }

  static inline std::array<Entry, kCapacity> entries_{};
  static inline std::atomic<std::size_t> count_{0};
  static inline std::mutex addLock_;
  static inline Slot slots_[kSlotCount] = {};
};

/// The capabilities families ask of each other's nodes. Each says what a node can do, not which
/// family made it.
namespace Capabilities {

/// A capability of the nodes built on `NodeClass`, whose types not registered have `none`.
template <class NodeClass, class ValueType, ValueType none>
struct CapabilityOf {
  using Node = NodeClass;
  using Value = ValueType;
  static constexpr Value None = none;
};

/// An inline that writes no attributes of its own (a typographic quote, a footnote reference):
/// an attribute group after it belongs where a group after text would.
struct TextLikeForAttributes : CapabilityOf<Inlines::Inline, bool, false> {};

/// What a family's block stands for in a page, for the families that style or find blocks by
/// that rather than by their type.
enum class BlockRole : std::uint8_t {
  None,
  Table,
  Figure,
  FigureCaption,
  /// A definition list, an entry of one (its terms and definitions) and a term.
  DefinitionList,
  DefinitionItem,
  DefinitionTerm,
};

struct Role : CapabilityOf<Block, BlockRole, BlockRole::None> {};

/// Where the writing direction of a node comes from, for the families that mark it.
enum class DirectionSource : std::uint8_t {
  /// Its first text decides, and it is marked with the direction (every node not registered).
  Own,
  /// It is never marked itself, its content can be (a table row or cell).
  NotItsOwn,
  /// It holds no text a direction comes from and is passed over when the direction of the
  /// inline that holds it is decided (a task-list marker).
  PassedOver,
};

struct Direction : CapabilityOf<MarkdownObject, DirectionSource, DirectionSource::Own> {};

/// What an inline contributes to the identifier of the heading it sits in: a writer that writes
/// it as plain text with the renderer's `Write` or `WriteEscape` (escaping is off, so
/// `WriteEscape` leaves out '<', '>', '&' and '"'), or writes nothing.
using IdTextWriter = void (*)(Renderers::HtmlRenderer& renderer, Inlines::Inline& inl);
struct IdText : CapabilityOf<Inlines::Inline, IdTextWriter, nullptr> {};

}  // namespace Capabilities

}  // namespace Zarodor::Syntax
