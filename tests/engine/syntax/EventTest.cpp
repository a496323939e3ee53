/*
 * Exercises events as ordered lists of handlers: a raise calls them in subscription order, passing
 * the argument on, and a token from Subscribe removes one again. Handlers record themselves in a
 * vector or bump a counter handed in by reference, so the expected values show who ran and in what
 * order. The lazy variants go through the same steps twice, on the heap and with an arena, where
 * ReservedBytes tells whether anything has been made yet. The threaded tests join their threads
 * before raising for the final count, so the totals are read without a race.
 */
#include <gtest/gtest.h>

#include <barrier>
#include <memory>
#include <thread>
#include <vector>

#include "engine/helpers/Arena.h"
#include "engine/syntax/Event.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Syntax;

TEST(EventTest, HandlersRunInSubscriptionOrderAndUnsubscribeByToken) {
  Event<std::vector<int>&> event;
  std::vector<int> calls;
  event.Invoke(calls);  // no subscribers: nothing
  const EventToken first = event.Subscribe([](std::vector<int>& out) { out.push_back(1); });
  const EventToken second = event.Subscribe([](std::vector<int>& out) { out.push_back(2); });
  event.Subscribe([](std::vector<int>& out) { out.push_back(3); });
  EXPECT_NE(first, second);
  // A null handler is refused with token 0 and does not count, which is why three handlers remain
  // after four more calls.
  EXPECT_EQ(event.Subscribe(nullptr), 0u);
  EXPECT_EQ(event.Count(), 3);

  event.Invoke(calls);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));

  // A token works once: the second removal finds nothing and reports false. The remaining handlers
  // keep their order, giving 1, 3.
  EXPECT_TRUE(event.Unsubscribe(second));
  EXPECT_FALSE(event.Unsubscribe(second));
  calls.clear();
  event(calls);
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(EventTest, ChangesDuringARaiseTakeEffectAtTheNextRaise) {
  Event<int> event;
  std::vector<int> calls;
  // The token is known only once Subscribe returns, so the handler captures this variable by
  // reference and reads it when raised. It must therefore be declared outside the lambda and live
  // as long as raises can happen.
  EventToken self = 0;
  self = event.Subscribe([&](int value) {
    calls.push_back(value);
    event.Unsubscribe(self);  // a handler that runs once
    event.Subscribe([&calls](int v) { calls.push_back(v * 10); });
  });
  event.Subscribe([&calls](int value) { calls.push_back(value + 100); });

  event.Invoke(1);  // over the snapshot taken before the handler changed the list
  EXPECT_EQ(calls, (std::vector<int>{1, 101}));
  calls.clear();
  // By now the list holds the +100 handler followed by the times-ten one added during the first
  // raise, so 2 gives 102 and then 20.
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<int>{102, 20}));
}

TEST(EventTest, ConcurrentSubscriptionsAreNotLost) {
  Event<int&> event;
  constexpr int kThreads = 8;
  constexpr int kPerThread = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&event] {
      for (int i = 0; i < kPerThread; ++i) {
        // Adding and removing a second handler in each pass mixes removals with the other threads'
        // additions. One handler per pass must survive, 8 * 200 = 1600 in the end.
        const EventToken extra = event.Subscribe([](int&) {});
        event.Subscribe([](int& total) { ++total; });
        event.Unsubscribe(extra);
        // The counter is local to the pass because a raise here also runs handlers that other
        // threads have added. A shared int would be incremented by several threads at once.
        int ignored = 0;
        event.Invoke(ignored);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  int total = 0;
  event.Invoke(total);
  EXPECT_EQ(total, kThreads * kPerThread);
  EXPECT_EQ(event.Count(), kThreads * kPerThread);
}

// A lazy event with and without an arena behaves as an event: subscribe, raise, unsubscribe,
// also from inside a handler.
TEST(LazyEventTest, BehavesAsAnEventWithAndWithoutAnArena) {
  for (bool inArena : {false, true}) {
    SCOPED_TRACE(inArena);
    // Declared before the event, so it is destroyed after it and the handle never outlives the
    // arena it was given.
    Helpers::Arena arena;
    LazyEvent<std::vector<int>&> event;
    if (inArena) event.PlacedInArena(arena);
    std::vector<int> calls;
    event.Invoke(calls);  // never subscribed: nothing made, nothing called
    EXPECT_FALSE(event.HasSubscribers());
    EXPECT_FALSE(static_cast<bool>(event));
    EXPECT_EQ(event.Count(), 0);
    EXPECT_FALSE(event.Unsubscribe(1));
    EXPECT_EQ(event.Subscribe(nullptr), 0u);
    EXPECT_EQ(arena.ReservedBytes(), 0u);  // an empty handler makes no event

    EventToken self = 0;
    // The first raise sees handlers 1 and 2. Handler 1 then drops out and 3 joins at the end, so
    // the second raise gives 2, 3, and removing the second handler leaves 3 alone.
    self = event.Subscribe([&](std::vector<int>& out) {
      out.push_back(1);
      EXPECT_TRUE(event.Unsubscribe(self));  // runs once
      event.Subscribe([](std::vector<int>& later) { later.push_back(3); });
    });
    const EventToken second = event.Subscribe([](std::vector<int>& out) { out.push_back(2); });
    EXPECT_EQ(arena.ReservedBytes() > 0, inArena);
    EXPECT_TRUE(event.HasSubscribers());
    EXPECT_EQ(event.Count(), 2);

    event.Invoke(calls);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    event(calls);
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
    EXPECT_TRUE(event.Unsubscribe(second));
    EXPECT_FALSE(event.Unsubscribe(second));
    calls.clear();
    event.Invoke(calls);
    EXPECT_EQ(calls, (std::vector<int>{3}));
  }
}

TEST(LazyEventSetTest, EventsOfASetAreMadeTogetherAndRaisedApart) {
  for (bool inArena : {false, true}) {
    SCOPED_TRACE(inArena);
    Helpers::Arena arena;
    LazyEventSet<2, std::vector<int>&> set;
    if (inArena) set.PlacedInArena(arena);
    std::vector<int> calls;
    set.At(1).Invoke(calls);
    EXPECT_EQ(set.At(0).Subscribe(nullptr), 0u);
    EXPECT_EQ(arena.ReservedBytes(), 0u);  // nothing made until a handler comes

    const EventToken first = set.At(0).Subscribe([](std::vector<int>& out) { out.push_back(0); });
    EXPECT_EQ(arena.ReservedBytes() > 0, inArena);
    EXPECT_TRUE(set.At(0).HasSubscribers());
    EXPECT_FALSE(set.At(1).HasSubscribers());  // made with the first, still without handlers
    EXPECT_FALSE(set.At(1).Unsubscribe(first));
    set.At(1).Subscribe([](std::vector<int>& out) { out.push_back(1); });
    // Raising the second event before the first gives 1, 0, which shows that the two share their
    // creation but not their handlers.
    set.At(1)(calls);
    set.At(0).Invoke(calls);
    EXPECT_EQ(calls, (std::vector<int>{1, 0}));
    EXPECT_TRUE(set.At(0).Unsubscribe(first));
    EXPECT_EQ(set.At(0).Count(), 0);
    EXPECT_EQ(set.At(1).Count(), 1);
  }
}

TEST(LazyEventTest, HandlersAreFreedWithTheArenaOrTheHandle) {
  auto captured = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = captured;
  {
    Helpers::Arena arena;
    {
      LazyEvent<int> event;
      event.PlacedInArena(arena);
      // The handler holds its own copy of the shared pointer. Once captured is reset below, that
      // copy is the last owner, so the weak pointer expires exactly when the handler is destroyed.
      event.Subscribe([captured](int) {});
    }
    EXPECT_FALSE(watch.expired());  // the arena owns the event, not the handle
    captured.reset();
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());

  captured = std::make_shared<int>(0);
  const std::weak_ptr<int> own = captured;
  {
    // Without an arena the handle owns the event, so leaving this scope is enough to free the
    // handler.
    LazyEvent<int> event;
    event.Subscribe([captured](int) {});
    captured.reset();
    EXPECT_FALSE(own.expired());
  }
  EXPECT_TRUE(own.expired());
}

}  // namespace
}  // namespace ZarodorTests

namespace ZarodorTests {
namespace {

using Zarodor::Syntax::LazyEvent;

// Stands for a block of a document: its events are told the arena they live in.
struct EventHolder {
  LazyEvent<int&> First;
  LazyEvent<int&> Second;
  // Hands the same arena to both handles, so first subscriptions to First and Second compete for
  // its storage.
  void PlacedInArena(Zarodor::Helpers::Arena& arena) noexcept {
    First.PlacedInArena(arena);
    Second.PlacedInArena(arena);
  }
};

// Threads that subscribe for the first time at once, to one handle and to another of the same
// arena, neither lose a subscription nor damage the arena.
TEST(LazyEventTest, ConcurrentFirstSubscriptionsInAnArenaAreNotLost) {
  constexpr int kThreads = 4;
  // Each handle has a first subscription only once, so the race needs a fresh holder for every
  // attempt.
  constexpr int kRounds = 500;
  for (bool inArena : {true, false}) {
    SCOPED_TRACE(inArena);
    std::barrier start(kThreads);
    std::vector<std::unique_ptr<Zarodor::Helpers::Arena>> arenas(kRounds);
    std::vector<EventHolder*> holders(kRounds);
    std::vector<std::unique_ptr<EventHolder>> owned(kRounds);
    for (int round = 0; round < kRounds; ++round) {
      if (inArena) {
        arenas[round] = std::make_unique<Zarodor::Helpers::Arena>();
        holders[round] = arenas[round]->New<EventHolder>();
      } else {
        owned[round] = std::make_unique<EventHolder>();
        holders[round] = owned[round].get();
      }
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int round = 0; round < kRounds; ++round) {
          // Lines the threads up before every round, so that they reach the still unused holder at
          // about the same time.
          start.arrive_and_wait();
          EventHolder& holder = *holders[round];
          (t % 2 == 0 ? holder.First : holder.Second).Subscribe([](int& n) { ++n; });
          holder.First.Subscribe([](int& n) { ++n; });
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    int lost = 0;
    for (EventHolder* holder : holders) {
      int first = 0;
      int second = 0;
      holder->First.Invoke(first);
      holder->Second.Invoke(second);
      // All four threads add to First once, and the two even ones once more, making 6. The two odd
      // threads add to Second, making 2.
      if (first != kThreads + kThreads / 2 || second != kThreads / 2) ++lost;
    }
    EXPECT_EQ(lost, 0);
  }
}

}  // namespace
}  // namespace ZarodorTests
