#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/helpers/Arena.h"
#include "engine/helpers/SizeIs.h"

namespace Zarodor::Syntax {

/// Identifies one subscription of an `Event`, for `Unsubscribe`. Never 0.
using EventToken = std::uint64_t;

/// A list of callbacks raised in subscription order.
///
/// Parsers and blocks are shared or reached by several threads while handlers subscribe and
/// unsubscribe themselves, sometimes from inside a handler that is being called. The handler list
/// is therefore an immutable snapshot swapped by compare-and-swap: `Subscribe` and `Unsubscribe`
/// build a new list and retry until no other thread changed it in between, and `Invoke` calls the
/// handlers of the snapshot it loaded, so changes made while it runs take effect at the next
/// raise. Replaced snapshots stay linked to the current one until the event is destroyed, since
/// a raise on another thread may still be walking them; subscriptions change rarely (set-up), so
/// that costs little. An event without subscribers costs one atomic load to raise.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    // Every list ever published is still linked here: readers may hold any of them until the
    // event goes away, so they are freed only now.
    const List* list = head_.load(std::memory_order_acquire);
    while (list != nullptr) {
      std::unique_ptr<const List> owner(list);
      list = list->Previous;
    }
  }

  /// Adds `handler` at the end; returns its token (0, and nothing added, for an empty handler).
  EventToken Subscribe(Handler handler) {
    if (!handler) return 0;
    const EventToken token = NextToken();
    const List* current = head_.load(std::memory_order_acquire);
    for (;;) {
      auto next = std::make_unique<List>();
      if (current != nullptr) {
        next->Entries.reserve(current->Entries.size() + 1);
        next->Entries = current->Entries;
      }
      next->Entries.push_back(Entry{token, handler});
      next->Previous = current;
      if (head_.compare_exchange_weak(current, next.get(), std::memory_order_acq_rel,
                                      std::memory_order_acquire)) {
        next.release();  // now linked from head_
        return token;
      }
    }
  }

  /// Removes the subscription of `token`; false when there is none.
  bool Unsubscribe(EventToken token) {
    const List* current = head_.load(std::memory_order_acquire);
    for (;;) {
      if (current == nullptr) return false;
      const auto& entries = current->Entries;
      std::size_t i = 0;
      while (i < entries.size() && entries[i].Token != token) ++i;
      if (i == entries.size()) return false;
      auto next = std::make_unique<List>();
      next->Entries.reserve(entries.size() - 1);
      next->Entries.insert(next->Entries.end(), entries.begin(),
                           entries.begin() + static_cast<std::ptrdiff_t>(i));
      next->Entries.insert(next->Entries.end(),
                           entries.begin() + static_cast<std::ptrdiff_t>(i) + 1, entries.end());
      next->Previous = current;
      if (head_.compare_exchange_weak(current, next.get(), std::memory_order_acq_rel,
                                      std::memory_order_acquire)) {
        next.release();  // now linked from head_
        return true;
      }
    }
  }

  bool HasSubscribers() const noexcept {
    const List* list = head_.load(std::memory_order_acquire);
    return list != nullptr && !list->Entries.empty();
  }
  explicit operator bool() const noexcept { return HasSubscribers(); }

  /// An identity of the current handlers: it changes whenever one comes or goes and never
  /// returns to an earlier value (each replaced list stays linked while the event lives).
  const void* Version() const noexcept { return head_.load(std::memory_order_acquire); }

  /// Number of subscriptions.
  int Count() const noexcept {
    const List* list = head_.load(std::memory_order_acquire);
    return list == nullptr ? 0 : static_cast<int>(list->Entries.size());
  }

  /// Calls the handlers subscribed when the raise starts, in order.
  void Invoke(Args... args) const {
    const List* snapshot = head_.load(std::memory_order_acquire);
    if (snapshot == nullptr) return;
    for (const Entry& entry : snapshot->Entries) entry.Callback(args...);
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

 private:
  struct Entry {
    EventToken Token;
    Handler Callback;
  };
  // An immutable snapshot of the handlers, linked to the one it replaced. One pointer per event
  // keeps the nodes that carry events (every block) small.
  struct List {
    std::vector<Entry> Entries;
    const List* Previous = nullptr;
  };

  static EventToken NextToken() noexcept {
    static std::atomic<EventToken> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
  }

  std::atomic<const List*> head_{nullptr};
};

/// Serialises the first subscriptions of lazy events in arenas (rare: set-up work), since an
/// arena is not thread-safe.
inline std::mutex& ArenaEventMutex() noexcept {
  static std::mutex mutex;
  return mutex;
}

/// `N` events made together on the first subscription to any of them, so the many nodes nobody
/// subscribes to carry one word for all and no lists. A set told its arena (`PlacedInArena`)
/// makes the events there, and the arena destroys them with the rest; a set outside any arena
/// owns its events on the heap. Each event is reached through a `Handle` (`At`), with the API of
/// `Event`; raising one that was never subscribed to costs one atomic load.
///
/// Subscribing is as safe from several threads as the event's own: a first `Subscribe` in an
/// arena, which serves one thread, takes the arena under a process-wide lock, so first
/// subscriptions racing each other (to one set, or to sets of one arena) make one set of events
/// and lose nothing. The lock is no guard against the arena's owner allocating meanwhile: the
/// document is parsed (and its data stores filled) by one thread.
template <std::size_t N, class... Args>
class LazyEventSet {
 public:
  using EventType = Event<Args...>;
  using Handler = typename EventType::Handler;

  /// One event of a set: a view that makes the set's events at its first subscription.
  class Handle {
   public:
    Handle(LazyEventSet& set, std::size_t index) noexcept : set_(&set), index_(index) {}

    /// See `Event::Subscribe`; the set's events are made here on the first call with a handler.
    EventToken Subscribe(Handler handler) const {
      if (!handler) return 0;
      return set_->GetOrMake()[index_].Subscribe(std::move(handler));
    }
    bool Unsubscribe(EventToken token) const {
      EventType* event = Get();
      return event != nullptr && event->Unsubscribe(token);
    }
    bool HasSubscribers() const noexcept {
      const EventType* event = Get();
      return event != nullptr && event->HasSubscribers();
    }
    explicit operator bool() const noexcept { return HasSubscribers(); }
    int Count() const noexcept {
      const EventType* event = Get();
      return event == nullptr ? 0 : event->Count();
    }
    void Invoke(Args... args) const {
      if (const EventType* event = Get()) event->Invoke(std::forward<Args>(args)...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

   private:
    EventType* Get() const noexcept {
      Events* events = set_->Get();
      return events == nullptr ? nullptr : &(*events)[index_];
    }

    LazyEventSet* set_;
    std::size_t index_;
  };

  LazyEventSet() noexcept = default;
  LazyEventSet(const LazyEventSet&) = delete;
  LazyEventSet& operator=(const LazyEventSet&) = delete;
  ~LazyEventSet() {
    const std::uintptr_t word = word_.load(std::memory_order_acquire);
    if (word != 0 && (word & TagMask) == 0) delete reinterpret_cast<Events*>(word);
  }

  /// The event at `index` (below N).
  Handle At(std::size_t index) noexcept { return Handle(*this, index); }

  /// Later events of this set come from `arena` (which must outlive the set's owner).
  void PlacedInArena(Helpers::Arena& arena) noexcept {
    std::uintptr_t empty = 0;
    word_.compare_exchange_strong(empty, reinterpret_cast<std::uintptr_t>(&arena) | ArenaTag,
                                  std::memory_order_acq_rel);
  }

 private:
  using Events = std::array<EventType, N>;

  // The word holds an arena with ArenaTag (no events yet), events made in the arena with
  // InArenaTag, or events of its own (no tag); 0 is no events and no arena.
  static constexpr std::uintptr_t ArenaTag = 1;
  static constexpr std::uintptr_t InArenaTag = 2;
  static constexpr std::uintptr_t TagMask = ArenaTag | InArenaTag;
  static_assert(alignof(Events) > TagMask && alignof(Helpers::Arena) > TagMask);

  Events* Get() const noexcept {
    const std::uintptr_t word = word_.load(std::memory_order_acquire);
    return (word & ArenaTag) != 0 ? nullptr : reinterpret_cast<Events*>(word & ~TagMask);
  }

  Events& GetOrMake() {
    std::uintptr_t word = word_.load(std::memory_order_acquire);
    if (word != 0 && (word & ArenaTag) == 0) return *reinterpret_cast<Events*>(word & ~TagMask);
    if (word != 0) return MakeInArena();
    auto owned = std::make_unique<Events>();
    if (word_.compare_exchange_strong(word, reinterpret_cast<std::uintptr_t>(owned.get()),
                                      std::memory_order_acq_rel, std::memory_order_acquire)) {
      return *owned.release();
    }
    return *Get();  // another thread made them first
  }

  // The word held the arena. Another first subscription may be making the events meanwhile, in
  // this set or in another of the arena: both take the lock, and the later one finds them made.
  Events& MakeInArena() {
    const std::lock_guard<std::mutex> lock(ArenaEventMutex());
    const std::uintptr_t word = word_.load(std::memory_order_acquire);
    if ((word & ArenaTag) == 0) return *reinterpret_cast<Events*>(word & ~TagMask);
    auto* arena = reinterpret_cast<Helpers::Arena*>(word & ~TagMask);
    Events* events = arena->New<Events>();
    word_.store(reinterpret_cast<std::uintptr_t>(events) | InArenaTag, std::memory_order_release);
    return *events;
  }

  std::atomic<std::uintptr_t> word_{0};
};

/// One `Event` made on its first subscription (a `LazyEventSet` of one), with the API of `Event`.
template <class... Args>
class LazyEvent {
 public:
  using EventType = Event<Args...>;
  using Handler = typename EventType::Handler;

  LazyEvent() noexcept = default;
  LazyEvent(const LazyEvent&) = delete;
  LazyEvent& operator=(const LazyEvent&) = delete;

  /// Later events of this handle come from `arena` (which must outlive the handle's owner).
  void PlacedInArena(Helpers::Arena& arena) noexcept { set_.PlacedInArena(arena); }

  /// See `Event::Subscribe`; the event is made here on the first call with a handler.
  EventToken Subscribe(Handler handler) { return Only().Subscribe(std::move(handler)); }
  bool Unsubscribe(EventToken token) { return Only().Unsubscribe(token); }
  bool HasSubscribers() const noexcept { return Only().HasSubscribers(); }
  explicit operator bool() const noexcept { return HasSubscribers(); }
  int Count() const noexcept { return Only().Count(); }
  void Invoke(Args... args) const { Only().Invoke(std::forward<Args>(args)...); }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

 private:
  using Set = LazyEventSet<1, Args...>;

  typename Set::Handle Only() const noexcept { return set_.At(0); }

  mutable Set set_;
};

static_assert(Helpers::SizeIs<sizeof(LazyEvent<int>), sizeof(void*)>());
static_assert(Helpers::SizeIs<sizeof(LazyEventSet<2, int>), sizeof(void*)>());
static_assert(std::is_trivially_destructible_v<std::atomic<std::uintptr_t>>);

}  // namespace Zarodor::Syntax
