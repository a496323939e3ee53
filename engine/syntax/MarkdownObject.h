#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/helpers/Arena.h"
#include "engine/syntax/SourceSpan.h"

namespace Zarodor::Syntax {

/// The key of a value attached to a node. Keys are compared by identity only: two distinct key
/// objects never collide, whatever they contain. Use `TypeKey<T>()` for "the type T" or the
/// address of any object that outlives the documents (a static tag, an extension instance).
using DataKey = const void*;

namespace Detail {
// Mutable on purpose: a const object could be merged with another identical constant by the
// toolchain, and then two types would share a key.
template <class T>
inline char typeKeyTag = 0;
}  // namespace Detail

/// The identity that stands for the type T as a data key (the same in every translation unit).
template <class T>
DataKey TypeKey() noexcept {
  return &Detail::typeKeyTag<T>;
}

/// Root of every node of the document tree (blocks, inlines) and of attribute sets.
///
/// Besides the source position it keeps the node kind in the two high bits of the line word
/// (fixed by the constructors of the block and inline base classes, never changed afterwards),
/// the `IsClosed` flag of inlines in the high bit of the column word, and a lazily created store
/// of attached data and the trivia record. A node placed in an arena that holds one value and no
/// trivia (most nodes with data hold just their attribute set) keeps that value in a record of
/// its own kind, a third of a store's size; the store replaces it once a second value, a trivia
/// record or the store itself (`Store`) is asked for.
///
/// Attached values are non-owning pointers: the object pointed to belongs to the document (its
/// arena) or is static. The trivia record, in contrast, is owned by the store, and the store by
/// the node's arena (or by the node, for a node that lives outside any arena). Nodes are not
/// copyable or movable: they live where they were constructed (normally the document's arena)
/// and are linked by plain pointers.
class MarkdownObject {
 public:
  /// Masked line-word values (`KindBits()`) of the four node kinds.
  static constexpr std::uint32_t KindMask = 0xC0000000u;
  static constexpr std::uint32_t KindBlock = 0x00000000u;
  static constexpr std::uint32_t KindContainerBlock = 0x40000000u;
  static constexpr std::uint32_t KindInline = 0x80000000u;
  static constexpr std::uint32_t KindContainerInline = 0xC0000000u;

  /// One attached value. `Type` is the static type the value was stored with, so a typed read
  /// with another type gives null instead of a wrong pointer.
  struct DataEntry {
    DataKey Key = nullptr;
    void* Value = nullptr;
    const std::type_info* Type = nullptr;
  };

  /// The store of attached data (a short list in insertion order, never shrunk) and of the
  /// trivia record. Most nodes with data hold one or two values (their attributes, say): those
  /// live in the store itself, so they cost no further allocation; beyond them the list grows two
  /// slots at a time. A store made in an arena takes its grown lists and its trivia record from
  /// there too, so it owns nothing and the arena keeps no destructor record for it.
  class DataEntriesAndTrivia {
   public:
    /// A store whose further memory comes from `arena`, or from the heap (owned) without one.
    explicit DataEntriesAndTrivia(Helpers::Arena* arena = nullptr) noexcept : arena_(arena) {}
    ~DataEntriesAndTrivia();
    DataEntriesAndTrivia(const DataEntriesAndTrivia&) = delete;
    DataEntriesAndTrivia& operator=(const DataEntriesAndTrivia&) = delete;

    /// Stores `value` under `key`, replacing the value of an identical key. Throws
    /// ArgumentNullException "key" for a null key.
    void SetData(DataKey key, void* value, const std::type_info& type);
    /// The entry of `key`, or null. Throws ArgumentNullException "key" for a null key.
    const DataEntry* GetData(DataKey key) const;
    /// Removes the entry of `key`, keeping the order of the others. Throws ArgumentNullException
    /// "key" for a null key.
    bool RemoveData(DataKey key);

    const DataEntry* Entries() const noexcept {
      return entryCapacity_ == 0 ? nullptr : entryCapacity_ <= kInlineEntries ? inline_ : grown_;
    }
    int EntryCount() const noexcept { return entryCount_; }
    /// Number of slots of the entry list (0 until the first value, then 2, 4, 6, ...).
    int EntryCapacity() const noexcept { return entryCapacity_; }

    /// The arena the store takes its memory from, or null (the heap).
    Helpers::Arena* GetArena() const noexcept { return arena_; }

    /// Whether the trivia record was created.
    bool HasTrivia() const noexcept { return trivia_ != nullptr; }

    /// The trivia record when it is a T, else null.
    template <class T>
    T* TryGetTrivia() const noexcept {
      auto* holder = dynamic_cast<TypedTriviaHolder<T>*>(trivia_);
      return holder == nullptr ? nullptr : &holder->Record;
    }

    /// The trivia record, created as a T when absent; std::bad_cast when it is another type.
    template <class T>
    T& GetOrSetTrivia() {
      if (trivia_ == nullptr) {
        auto* holder = NewTriviaHolder<T>();
        trivia_ = holder;
        return holder->Record;
      }
      return dynamic_cast<TypedTriviaHolder<T>&>(*trivia_).Record;  // another type: bad_cast
    }

   private:
    // Type-erased owner of the trivia record: records are plain classes of the node types.
    struct TriviaHolder {
      virtual ~TriviaHolder() = default;
    };
    template <class T>
    struct TypedTriviaHolder final : TriviaHolder {
      T Record{};
    };

    template <class T>
    TypedTriviaHolder<T>* NewTriviaHolder() {
      if (arena_ != nullptr) return arena_->New<TypedTriviaHolder<T>>();
      return new TypedTriviaHolder<T>();  // freed by the store
    }

    static constexpr int kInlineEntries = 2;

    DataEntry* MutableEntries() noexcept {
      return entryCapacity_ <= kInlineEntries ? inline_ : grown_;
    }

    Helpers::Arena* arena_;           // source of grown lists and the trivia record; null: heap
    TriviaHolder* trivia_ = nullptr;  // the arena's, or owned when there is no arena
    int entryCount_ = 0;
    int entryCapacity_ = 0;
    // Two slots in place; a longer list (the arena's, or owned) replaces them.
    union {
      DataEntry inline_[kInlineEntries]{};
      DataEntry* grown_;
    };
  };

  MarkdownObject() noexcept = default;
  virtual ~MarkdownObject();

  MarkdownObject(const MarkdownObject&) = delete;
  MarkdownObject& operator=(const MarkdownObject&) = delete;

  /// Zero-based source line (30 bits).
  int Line() const noexcept { return static_cast<int>(lineWord_ & ~KindMask); }
  /// Stores the low 30 bits of `value`; the kind bits stay.
  void SetLine(int value) noexcept {
    lineWord_ = (lineWord_ & KindMask) | (static_cast<std::uint32_t>(value) & ~KindMask);
  }

  /// Zero-based source column (30 bits).
  int Column() const noexcept { return static_cast<int>(columnWord_ & ColumnMask); }
  /// Stores the low 30 bits of `value`; the closed flag (and bit 30) stay.
  void SetColumn(int value) noexcept {
    columnWord_ = (columnWord_ & ~ColumnMask) | (static_cast<std::uint32_t>(value) & ColumnMask);
  }

  /// The node kind: the line word masked with `KindMask`.
  std::uint32_t KindBits() const noexcept { return lineWord_ & KindMask; }
  bool IsContainerBlock() const noexcept { return KindBits() == KindContainerBlock; }
  bool IsInline() const noexcept { return (lineWord_ & KindInline) != 0; }
  bool IsContainerInline() const noexcept { return KindBits() == KindContainerInline; }

  /// Meaningful for inlines: a closed container inline takes no further children.
  bool IsClosed() const noexcept { return (columnWord_ & ClosedBit) != 0; }
  /// Sets `IsClosed`; it is never cleared.
  void MarkClosed() noexcept { columnWord_ |= ClosedBit; }

  /// Source span; (0, -1) until set.
  SourceSpan Span;

  /// The value attached under `key` when it was stored as a T* (exactly that type), else null.
  /// Null also when nothing was ever attached; a null key then too, else it throws
  /// ArgumentNullException.
  template <class T>
  T* GetData(DataKey key) const {
    const DataEntry* entry = FindData(key);
    if (entry == nullptr || *entry->Type != typeid(T)) return nullptr;
    return static_cast<T*>(entry->Value);
  }

  /// Attaches `value` (not owned) under `key`, replacing an earlier value of the same key.
  /// Creates the store (or the one-value record) on first use. A null key throws
  /// ArgumentNullException "key".
  template <class T>
  void SetData(DataKey key, T* value) {
    SetDataEntry(key, const_cast<void*>(static_cast<const void*>(value)), typeid(T));
  }

  /// Removes the value under `key`; false when there was none (or no store).
  bool RemoveData(DataKey key);

  /// Attaches the value `source` holds under `key`, as the type it was stored with (nothing when
  /// it holds none). A node that holds nothing yet and lives in the arena of `source`, whose one
  /// value that is, shares its one-value record: one value given to many nodes costs one record.
  /// A record is never changed once made, so a change on either node leaves the other as it was.
  void ShareData(const MarkdownObject& source, DataKey key);

  /// The trivia record, created as a T on first request (the store too). A record of another
  /// type already there is an error (std::bad_cast).
  template <class T>
  T& GetOrSetTrivia() {
    return EnsureStore().GetOrSetTrivia<T>();
  }

  /// The trivia record when there is one and it is a T, else null; creates nothing.
  template <class T>
  T* TryGetTrivia() const noexcept {
    const DataEntriesAndTrivia* store = FullStore();
    return store == nullptr ? nullptr : store->TryGetTrivia<T>();
  }

  /// The store, or null when nothing was ever attached. A node that keeps a single value in its
  /// one-value record is given the store here, in its arena (the record's memory stays there).
  const DataEntriesAndTrivia* Store() const;

  /// Whether anything was ever attached (a value or the trivia record): what `Store` would not
  /// give as null, without making a store.
  bool HasData() const noexcept { return storeWord_ != 0 && (storeWord_ & ArenaTag) == 0; }

  /// Told by the arena the node lives in: a store (or one-value record) made later comes from
  /// that arena and goes with it, so the node itself then owns nothing.
  void PlacedInArena(Helpers::Arena& arena) noexcept {
    if (storeWord_ != 0) return;  // a store made earlier stays the node's own
    storeWord_ = reinterpret_cast<std::uintptr_t>(&arena) | ArenaTag;
    columnWord_ |= ArenaStoreBit;
  }

  /// Whether `PlacementArena` is an arena the node was placed in: the node then owns nothing of
  /// its store. Reads no store, so it may be asked once the arena is gone.
  bool IsPlacedInArena() const noexcept { return (columnWord_ & ArenaStoreBit) != 0; }

  /// The arena the node was told it lives in (`PlacedInArena`), or null.
  Helpers::Arena* PlacementArena() const noexcept {
    if ((storeWord_ & ArenaTag) != 0)
      return reinterpret_cast<Helpers::Arena*>(storeWord_ & ~ArenaTag);
    if ((storeWord_ & SingleTag) != 0) return Single()->Arena;
    const DataEntriesAndTrivia* store = FullStore();
    return store == nullptr ? nullptr : store->GetArena();
  }

  /// "$Line, Column, Start-End", for error messages.
  std::string ToPositionText() const;

 protected:
  /// For the constructors of the block and inline base classes: sets the kind once.
  explicit MarkdownObject(std::uint32_t kindBits) noexcept : lineWord_(kindBits & KindMask) {}

 private:
  static constexpr std::uint32_t ColumnMask = 0x3FFFFFFFu;
  static constexpr std::uint32_t ClosedBit = 0x80000000u;
  // In the column word: the store is (or will be) taken from the node's arena.
  static constexpr std::uint32_t ArenaStoreBit = 0x40000000u;
  // In the store word: no store yet, the rest of the word is the node's arena.
  static constexpr std::uintptr_t ArenaTag = 1;
  // In the store word: the rest of the word is the node's one-value record.
  static constexpr std::uintptr_t SingleTag = 2;

  // The one value of a node placed in an arena, and that arena, for the store that may replace
  // it. Never changed once made, since nodes may share it (`ShareData`): a new value, or a
  // removal (a record with a null key), takes a new record.
  struct SingleEntry {
    DataEntry Entry;
    Helpers::Arena* Arena = nullptr;
  };

  const SingleEntry* Single() const noexcept {
    return reinterpret_cast<const SingleEntry*>(storeWord_ & ~SingleTag);
  }
  // The store when there is one (not the one-value record), else null.
  DataEntriesAndTrivia* FullStore() const noexcept {
    return (storeWord_ & (ArenaTag | SingleTag)) != 0
               ? nullptr
               : reinterpret_cast<DataEntriesAndTrivia*>(storeWord_);
  }
  // The entry of `key` in the record or the store, or null (the checks of `GetData`).
  const DataEntry* FindData(DataKey key) const;
  void SetDataEntry(DataKey key, void* value, const std::type_info& type);
  // Points the node to a new one-value record of `entry`, made in `arena`.
  void NewSingle(Helpers::Arena* arena, const DataEntry& entry);
  // The store, made now (from the one-value record, when there is one) when there is none.
  DataEntriesAndTrivia& EnsureStore();

  // The store (null until the first value or trivia record), the one-value record, or the
  // tagged arena to take either from. A store from the heap is owned by the node; one from the
  // arena, and the record, by the arena. Mutable: `Store` replaces the record by a store.
  mutable std::uintptr_t storeWord_ = 0;
  std::uint32_t lineWord_ = 0;
  std::uint32_t columnWord_ = 0;
};

}  // namespace Zarodor::Syntax

// Everything a store made in an arena points to is the arena's own (see its destructor).
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::MarkdownObject::DataEntriesAndTrivia> =
        true;
