#pragma once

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

/// An `Event` made on its first subscription, so the many nodes nobody subscribes to carry one
/// word and no lists. A handle told its arena (`PlacedInArena`) makes the event there, and the
/// arena destroys it with the rest; a handle outside any arena owns its event on the heap. Same
/// API as `Event`; raising one that was never subscribed to costs one atomic load.
///
/// Subscribing is as safe from several threads as the event's own: a first `Subscribe` in an
/// arena, which serves one thread, takes the arena under a process-wide lock, so first
/// subscriptions racing each other (to one handle, or to handles of one arena) make one event
/// and lose nothing. The lock is no guard against the arena's owner allocating meanwhile: the
/// document is parsed (and its data stores filled) by one thread.
template <class... Args>
class LazyEvent {
 public:
  using EventType = Event<Args...>;
  using Handler = typename EventType::Handler;

  LazyEvent() noexcept = default;
  LazyEvent(const LazyEvent&) = delete;
  LazyEvent& operator=(const LazyEvent&) = delete;
  ~LazyEvent() {
    const std::uintptr_t word = word_.load(std::memory_order_acquire);
    if (word != 0 && (word & TagMask) == 0) delete reinterpret_cast<EventType*>(word);
  }

  /// Later events of this handle come from `arena` (which must outlive the handle's owner).
  void PlacedInArena(Helpers::Arena& arena) noexcept {
    std::uintptr_t empty = 0;
    word_.compare_exchange_strong(empty, reinterpret_cast<std::uintptr_t>(&arena) | ArenaTag,
                                  std::memory_order_acq_rel);
  }

  /// See `Event::Subscribe`; the event is made here on the first call with a handler.
  EventToken Subscribe(Handler handler) {
    if (!handler) return 0;
    return GetOrMake().Subscribe(std::move(handler));
  }
  bool Unsubscribe(EventToken token) {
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
  // The word holds an arena with ArenaTag (no event yet), an event made in the arena with
  // InArenaTag, or an event of its own (no tag); 0 is no event and no arena.
  static constexpr std::uintptr_t ArenaTag = 1;
  static constexpr std::uintptr_t InArenaTag = 2;
  static constexpr std::uintptr_t TagMask = ArenaTag | InArenaTag;
  static_assert(alignof(EventType) > TagMask && alignof(Helpers::Arena) > TagMask);

  EventType* Get() const noexcept {
    const std::uintptr_t word = word_.load(std::memory_order_acquire);
    return (word & ArenaTag) != 0 ? nullptr : reinterpret_cast<EventType*>(word & ~TagMask);
  }

  EventType& GetOrMake() {
    std::uintptr_t word = word_.load(std::memory_order_acquire);
    if (word != 0 && (word & ArenaTag) == 0) return *reinterpret_cast<EventType*>(word & ~TagMask);
    if (word != 0) return MakeInArena();
    auto owned = std::make_unique<EventType>();
    if (word_.compare_exchange_strong(word, reinterpret_cast<std::uintptr_t>(owned.get()),
                                      std::memory_order_acq_rel, std::memory_order_acquire)) {
      return *owned.release();
    }
    return *Get();  // another thread made it first
  }

  // The word held the arena. Another first subscription may be making the event meanwhile, in
  // this handle or in another of the arena: both take the lock, and the later one finds the
  // event made.
  EventType& MakeInArena() {
    const std::lock_guard<std::mutex> lock(ArenaEventMutex());
    const std::uintptr_t word = word_.load(std::memory_order_acquire);
    if ((word & ArenaTag) == 0) return *reinterpret_cast<EventType*>(word & ~TagMask);
    auto* arena = reinterpret_cast<Helpers::Arena*>(word & ~TagMask);
    EventType* event = arena->New<EventType>();
    word_.store(reinterpret_cast<std::uintptr_t>(event) | InArenaTag, std::memory_order_release);
    return *event;
  }

  std::atomic<std::uintptr_t> word_{0};
};

static_assert(Helpers::SizeIs<sizeof(LazyEvent<int>), sizeof(void*)>());
static_assert(std::is_trivially_destructible_v<std::atomic<std::uintptr_t>>);

}  // namespace Zarodor::Syntax
