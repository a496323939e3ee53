/*
 * Checks the list that owns its items in order and finds them by type. Each test builds a list of
 * small named items, edits it and compares the joined names, so one string shows both which items
 * are there and their order. The item classes are related so that a search can meet the exact
 * type, a derived type or an interface reached from the side. Edits take a std::unique_ptr, and a
 * good part of the checks is about who owns the item when an edit finds no match.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/helpers/Exceptions.h"
#include "engine/helpers/OrderedList.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

// The virtual destructor lets a std::unique_ptr<Item> delete derived items correctly, and it makes
// the type polymorphic, which dynamic_cast needs.
struct Item {
  explicit Item(std::string name = "") : name(std::move(name)) {}
  virtual ~Item() = default;
  std::string name;
};
struct P : Item {
  using Item::Item;
};
struct Q : P {  // derived from P
  using P::P;
};
struct R : Item {
  using Item::Item;
};
// Has no tie to Item, so a pointer to Item reaches it only through a run-time cast that looks at
// the whole object.
struct Marker {  // an interface some items also implement
  virtual ~Marker() = default;
};
struct S : Item, Marker {
  using Item::Item;
};

// Joins the names without separators, so "p1abrp2" stands for the items p1, a, b, r and p2.
std::string Names(const OrderedList<Item>& list) {
  std::string names;
  for (const auto& item : list) names += item->name;
  return names;
}

TEST(OrderedListTest, TypeSearchesFollowDerivation) {
  OrderedList<Item> list;
  // Add hands back a plain pointer of the argument's own type; the list keeps the ownership.
  P* p = list.Add(std::make_unique<P>("p"));
  Q* q = list.Add(std::make_unique<Q>("q"));
  EXPECT_EQ(list.Find<Q>(), q);
  // q is a P as well, but p stands before it and the first match wins.
  EXPECT_EQ(list.Find<P>(), p);
  EXPECT_EQ(list.FindExact<Q>(), q);
  EXPECT_EQ(list.FindExact<P>(), p);
  EXPECT_EQ(list.Find<R>(), nullptr);
  EXPECT_TRUE(list.Contains<Item>());
  EXPECT_FALSE(list.Contains<R>());

  // The only Q is at index 1, so r takes index 1 and pushes q back: "pq" becomes "prq".
  EXPECT_TRUE(list.InsertBefore<Q>(std::make_unique<R>("r")));
  EXPECT_EQ(Names(list), "prq");

  OrderedList<Item> onlyDerived;
  onlyDerived.Add(std::make_unique<Q>("q"));
  // With a lone Q in the list, the two searches part: Find accepts it as a P, FindExact does not.
  EXPECT_NE(onlyDerived.Find<P>(), nullptr);
  EXPECT_EQ(onlyDerived.FindExact<P>(), nullptr);
}

TEST(OrderedListTest, InterfacesAreFoundByCrossCast) {
  OrderedList<Item> list;
  list.Add(std::make_unique<P>("p"));
  S* s = list.Add(std::make_unique<S>("s"));
  // The cast moves the pointer to the Marker part inside the S, which need not have the address of
  // the S itself. Comparing with a raw Item address would miss that adjustment.
  EXPECT_EQ(list.Find<Marker>(), static_cast<Marker*>(s));
  EXPECT_TRUE(list.InsertAfter<Marker>(std::make_unique<R>("r")));
  EXPECT_EQ(Names(list), "psr");
}

TEST(OrderedListTest, InsertBeforeAndAfter) {
  OrderedList<Item> list;
  list.Add(std::make_unique<P>("p1"));
  list.Add(std::make_unique<R>("r"));
  list.Add(std::make_unique<P>("p2"));
  // Gives p1, a, r, p2; the next call then puts b in front of r.
  EXPECT_TRUE(list.InsertAfter<P>(std::make_unique<Item>("a")));
  EXPECT_TRUE(list.InsertBefore<R>(std::make_unique<Item>("b")));
  EXPECT_EQ(Names(list), "p1abrp2");  // only the first match counts

  auto item = std::make_unique<Item>("x");
  Item* raw = item.get();
  // std::move alone transfers nothing. The list takes the item only once it has found a match,
  // which is why the same pointer can be offered twice here.
  EXPECT_FALSE(list.InsertBefore<Q>(std::move(item)));
  EXPECT_FALSE(list.InsertAfter<Q>(std::move(item)));
  ASSERT_EQ(item.get(), raw);  // not taken: still the caller's
  EXPECT_EQ(Names(list), "p1abrp2");
}

TEST(OrderedListTest, NullItemsAreRefused) {
  OrderedList<Item> list;
  list.Add(std::make_unique<P>("p"));
  std::unique_ptr<Item> none;
  // Runs InsertBefore on the first pass and InsertAfter on the second. The list does hold a P, so
  // the null item, not a missing match, is what gets refused.
  for (int after = 0; after < 2; after++) {
    try {
      if (after) {
        list.InsertAfter<P>(std::move(none));
      } else {
        list.InsertBefore<P>(std::move(none));
      }
      // FAIL records the failure and returns from the test; it throws nothing that the handler
      // below could catch.
      FAIL() << "expected ArgumentNullException";
    } catch (const ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), "item");
    }
  }
  EXPECT_EQ(list.Count(), 1);
}

TEST(OrderedListTest, ReplaceAndReplaceOrAdd) {
  OrderedList<Item> list;
  list.Add(std::make_unique<P>("p"));
  list.Add(std::make_unique<R>("r"));

  auto replacement = std::make_unique<Item>("x");
  EXPECT_FALSE(list.Replace<Q>(std::move(replacement)));
  EXPECT_NE(replacement, nullptr);
  EXPECT_EQ(Names(list), "pr");

  // False means that nothing was replaced, not that nothing happened: with no Q to replace, x was
  // appended.
  EXPECT_FALSE(list.ReplaceOrAdd<Q>(std::move(replacement)));
  EXPECT_EQ(Names(list), "prx");

  EXPECT_TRUE(list.Replace<R>(std::make_unique<Q>("q")));
  EXPECT_EQ(Names(list), "pqx");
  EXPECT_TRUE(list.ReplaceOrAdd<P>(std::make_unique<R>("s")));  // the first P is "p"
  EXPECT_EQ(Names(list), "sqx");
}

TEST(OrderedListTest, AddIfNotAlready) {
  OrderedList<Item> list;
  list.AddIfNotAlready<P>();
  // Finds the P that the first call made, so the count stays at 1.
  list.AddIfNotAlready<P>();
  EXPECT_EQ(list.Count(), 1);

  OrderedList<Item> withDerived;
  withDerived.Add(std::make_unique<Q>("q"));
  withDerived.AddIfNotAlready<P>();
  EXPECT_EQ(withDerived.Count(), 1);

  auto instance = std::make_unique<P>("mine");
  withDerived.AddIfNotAlready<P>(std::move(instance));
  EXPECT_NE(instance, nullptr);  // not wanted: the caller keeps it
  withDerived.AddIfNotAlready<R>(std::make_unique<R>("r"));
  EXPECT_EQ(Names(withDerived), "qr");

  OrderedList<Item> atFront;
  atFront.Add(std::make_unique<R>("r"));
  // The first call puts a new P before r; the second finds it and leaves the list at two items.
  atFront.InsertIfNotAlready<P>(0);
  atFront.InsertIfNotAlready<P>(0);
  ASSERT_EQ(atFront.Count(), 2);
  EXPECT_NE(dynamic_cast<P*>(atFront[0]), nullptr);
  withDerived.InsertIfNotAlready<P>(0);  // a Q is a P already
  EXPECT_EQ(Names(withDerived), "qr");
}

// The type numbers kept beside the items follow every edit: each search below sees the list as
// it stands, and every edit gives a version not seen before.
TEST(OrderedListTest, TypeSearchesAndVersionsFollowEveryEdit) {
  OrderedList<Item> list;
  std::vector<std::uint64_t> versions = {list.Version()};
  // Compares with each version recorded so far, not just the latest, so a number that comes back
  // after several edits is caught too.
  const auto changed = [&list, &versions] {
    for (std::uint64_t seen : versions) {
      if (seen == list.Version()) return false;
    }
    versions.push_back(list.Version());
    return true;
  };
  list.Add(std::make_unique<R>("r"));
  EXPECT_TRUE(changed());
  list.Insert(0, std::make_unique<Q>("q"));
  EXPECT_TRUE(changed());
  EXPECT_EQ(list.IndexOf(list.Find<P>()), 0);
  // Puts an S where the Q was. A type number left over from q would make the search for P below
  // still find something at index 0.
  EXPECT_TRUE(list.Replace<Q>(std::make_unique<S>("s")));
  EXPECT_TRUE(changed());
  EXPECT_EQ(list.Find<P>(), nullptr);
  EXPECT_EQ(list.FindExact<S>(), list[0]);
  EXPECT_TRUE(list.InsertAfter<S>(std::make_unique<P>("p")));
  EXPECT_TRUE(changed());
  EXPECT_EQ(Names(list), "spr");
  list.RemoveAt(0);
  EXPECT_TRUE(changed());
  EXPECT_EQ(list.FindExact<P>(), list[0]);
  EXPECT_EQ(list.Find<R>(), list[1]);
  const std::uint64_t before = list.Version();
  EXPECT_FALSE(list.Replace<Q>(std::make_unique<Q>("q")));
  EXPECT_EQ(list.Version(), before);  // nothing changed

  OrderedList<Item> moved = std::move(list);
  // The lambda reads the version of list, not of moved: being emptied counts as an edit of the
  // source.
  EXPECT_TRUE(changed());  // the moved-from list is empty now
  EXPECT_EQ(list.Find<Item>(), nullptr);
  EXPECT_EQ(Names(moved), "pr");
  EXPECT_EQ(moved.Find<R>(), moved[1]);
  // The list holds p and r again as it did before the move, yet its version must still be a new
  // one.
  list = std::move(moved);
  EXPECT_TRUE(changed());
  EXPECT_EQ(list.Find<R>(), list[1]);
  list.Clear();
  EXPECT_TRUE(changed());
  EXPECT_FALSE(list.Contains<Item>());
}

TEST(OrderedListTest, IndexOperations) {
  OrderedList<Item> list;
  list.Add(std::make_unique<Item>("a"));
  list.Insert(0, std::make_unique<Item>("b"));
  // An index equal to the count is allowed and appends: "a", then "ba", then "bac".
  list.Insert(2, std::make_unique<Item>("c"));
  EXPECT_EQ(Names(list), "bac");
  EXPECT_EQ(list[1]->name, "a");
  EXPECT_EQ(list.IndexOf(list[2]), 2);
  // RemoveAt passes the ownership to the caller, so b stays alive and its address can still be
  // looked up, without success, below.
  std::unique_ptr<Item> removed = list.RemoveAt(0);
  EXPECT_EQ(removed->name, "b");
  EXPECT_EQ(list.IndexOf(removed.get()), -1);
  EXPECT_TRUE(list.Remove(list[0]));
  EXPECT_FALSE(list.Remove(removed.get()));
  EXPECT_EQ(Names(list), "c");

  // One item is left, so 0 is the only index that can be read or removed. Insert would also take
  // 1, the end, but not 3.
  EXPECT_THROW(list[1], ArgumentOutOfRangeException);
  EXPECT_THROW(list[-1], ArgumentOutOfRangeException);
  EXPECT_THROW(list.Insert(3, std::make_unique<Item>()), ArgumentOutOfRangeException);
  EXPECT_THROW(list.RemoveAt(1), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace ZarodorTests
