#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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
/// raise. An event without subscribers costs one atomic load to raise.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Adds `handler` at the end of the list; an empty function subscribes nothing and gives 0.
  EventToken Subscribe(Handler handler) {
    if (!handler) return 0;
    const EventToken token = NextToken();
    auto current = list_.load(std::memory_order_acquire);
    for (;;) {
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      next->push_back(Entry{token, handler});
      std::shared_ptr<const List> replacement = std::move(next);
      if (list_.compare_exchange_weak(current, replacement, std::memory_order_acq_rel,
                                      std::memory_order_acquire)) {
        break;
      }
    }
    count_.fetch_add(1, std::memory_order_release);
    return token;
  }

  /// Removes the subscription of `token`; false when it is not (or no longer) subscribed.
  bool Unsubscribe(EventToken token) {
    auto current = list_.load(std::memory_order_acquire);
    for (;;) {
      if (!current) return false;
      std::shared_ptr<const List> replacement;
      bool found = false;
      for (std::size_t i = 0; i < current->size(); ++i) {
        if ((*current)[i].Token == token) {
          auto next = std::make_shared<List>();
          next->reserve(current->size() - 1);
          next->insert(next->end(), current->begin(), current->begin() + i);
          next->insert(next->end(), current->begin() + i + 1, current->end());
          if (!next->empty()) replacement = std::move(next);
          found = true;
          break;
        }
      }
      if (!found) return false;
      if (list_.compare_exchange_weak(current, replacement, std::memory_order_acq_rel,
                                      std::memory_order_acquire)) {
        count_.fetch_sub(1, std::memory_order_release);
        return true;
      }
    }
  }

  /// Whether any handler is subscribed.
  bool HasSubscribers() const noexcept { return count_.load(std::memory_order_acquire) != 0; }
  explicit operator bool() const noexcept { return HasSubscribers(); }

  /// Number of subscribed handlers.
  int Count() const noexcept { return count_.load(std::memory_order_acquire); }

  /// Calls every handler of the current snapshot, in subscription order.
  void Invoke(Args... args) const {
    if (!HasSubscribers()) return;
    const auto snapshot = list_.load(std::memory_order_acquire);
    if (!snapshot) return;
    for (const Entry& entry : *snapshot) entry.Callback(args...);
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

 private:
  struct Entry {
    EventToken Token;
    Handler Callback;
  };
  using List = std::vector<Entry>;

  static EventToken NextToken() noexcept {
    static std::atomic<EventToken> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
  }

  std::atomic<std::shared_ptr<const List>> list_;
  std::atomic<int> count_{0};
};

}  // namespace Zarodor::Syntax
