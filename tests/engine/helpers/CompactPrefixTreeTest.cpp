/*
 * Checks a prefix tree that maps string keys to values and finds either an exact key or the
 * longest key that starts a text. Small hand-built trees force particular node splits, while two
 * larger tests compare every answer with a plain search, since the shape of the tree depends on
 * insertion order. The remaining tests fix the rules for duplicates, empty keys, enumeration order
 * and the growth of the tree's three arrays. Lookups hand back a pointer to the stored pair, so
 * the tests can see which entry matched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/helpers/CompactPrefixTree.h"
#include "engine/helpers/Exceptions.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

using Tree = CompactPrefixTree<int>;

// The key of the longest match, or "" when there is none.
std::string Longest(const Tree& tree, std::string_view text) {
  const Tree::KeyValuePair* match = nullptr;
  // The empty string can stand for "no match" because the tree refuses empty keys.
  return tree.TryMatchLongest(text, match) ? match->first : std::string();
}

bool Exact(const Tree& tree, std::string_view key) {
  // The key in the returned pair is compared too, so a lookup that succeeds but points at the
  // wrong entry counts as a failure.
  const Tree::KeyValuePair* match = nullptr;
  return tree.TryMatchExact(key, match) && match->first == key;
}

// Inserts in the order given, which decides the splits that happen; each value is the key's
// position in the list. Add throws on a repeated key, so the list must hold distinct keys.
Tree Make(const std::vector<std::string>& keys) {
  Tree tree;
  int value = 0;
  for (const std::string& key : keys) tree.Add(key, value++);
  return tree;
}

TEST(CompactPrefixTreeTest, BranchingUnderTheRootUsesFirstChildAndExtraChildren) {
  Tree tree = Make({"amp", "and"});
  EXPECT_EQ(tree.Count(), 2);
  EXPECT_TRUE(Exact(tree, "amp"));
  EXPECT_TRUE(Exact(tree, "and"));
  // "am" and "a" are paths inside the tree but not stored keys, so reaching a node is not enough
  // for a match.
  EXPECT_FALSE(Exact(tree, "am"));
  EXPECT_FALSE(Exact(tree, "ampx"));
  EXPECT_FALSE(Exact(tree, "a"));
  EXPECT_EQ(Longest(tree, "ampersand"), "amp");
  EXPECT_EQ(Longest(tree, "an"), "");

  // Turns the shared first character into a key of its own. "ax" now has a match, while "amp" must
  // still prefer the longer key below it.
  tree.Add("a", 2);
  EXPECT_EQ(Longest(tree, "ax"), "a");
  EXPECT_EQ(Longest(tree, "amp"), "amp");
  // The leaf holding "and" is longer than the text.
  EXPECT_EQ(Longest(tree, "an"), "a");
  EXPECT_TRUE(Exact(tree, "a"));
}

TEST(CompactPrefixTreeTest, SplittingLeaves) {
  // "ab" then "abcde": the stored key ends at the split, the new one hangs below it.
  Tree tree = Make({"ab", "abcde"});
  // The search goes past "ab" towards "abcde", fails at 'x', and has to fall back to the last
  // complete key it met on the way.
  EXPECT_EQ(Longest(tree, "abcdx"), "ab");
  EXPECT_EQ(Longest(tree, "abcdef"), "abcde");
  EXPECT_EQ(Longest(tree, "a"), "");
  EXPECT_TRUE(Exact(tree, "ab"));
  EXPECT_TRUE(Exact(tree, "abcde"));
  EXPECT_FALSE(Exact(tree, "abc"));

  // "abcde" then "abxyz": the keys branch after a shared chain.
  Tree branched = Make({"abcde", "abxyz"});
  EXPECT_TRUE(Exact(branched, "abcde"));
  EXPECT_TRUE(Exact(branched, "abxyz"));
  EXPECT_FALSE(Exact(branched, "ab"));
  EXPECT_FALSE(Exact(branched, "abx"));
  EXPECT_EQ(Longest(branched, "abxyz!"), "abxyz");
  // The text ends inside the remaining part of "abcde", and the shared part "ab" was never added,
  // so there is nothing to fall back to.
  EXPECT_EQ(Longest(branched, "abcd"), "");

  // The new key ends inside the stored key's tail.
  Tree shorter = Make({"abcdef", "abc"});
  EXPECT_TRUE(Exact(shorter, "abc"));
  EXPECT_TRUE(Exact(shorter, "abcdef"));
  EXPECT_EQ(Longest(shorter, "abcde"), "abc");
  EXPECT_EQ(Longest(shorter, "abcdefg"), "abcdef");

  // A key equal to a leaf's prefix pushes the leaf's key one level down.
  Tree pushed = Make({"xyzw", "x", "xy", "xyz"});
  for (std::string_view key : {"x", "xy", "xyz", "xyzw"}) EXPECT_TRUE(Exact(pushed, key)) << key;
  // Three keys match on the way down, "x", "xy" and "xyz", and the deepest one wins.
  EXPECT_EQ(Longest(pushed, "xyzq"), "xyz");
}

// Every key is found exactly and as its own longest match, whatever the insertion order, and
// longest matches agree with a plain scan over the keys.
TEST(CompactPrefixTreeTest, AgreesWithAPlainSearchForManyOrders) {
  const std::vector<std::string> keys = {"a",   "ab",   "abc", "abd",  "b",    "ba",  "bab",
                                         "c",   "cab",  "ca",  "abcd", "abce", "zz",  "z",
                                         "zzz", "zzzz", "q",   "qq",   "qqqq", "abz", "bz"};
  const std::vector<std::string> probes = {"",    "a",     "ab",   "abc",     "abcdz", "abcex",
                                           "abq", "bax",   "babz", "cabbage", "zzzzz", "zzy",
                                           "qqq", "qqqqq", "x",    "abzz",    "bzz",   "ca"};
  // With 21 keys, each rotation taken forward and reversed gives 42 insertion orders.
  for (int rotation = 0; rotation < static_cast<int>(keys.size()); ++rotation) {
    for (bool reversed : {false, true}) {
      // Starts at the rotation point and wraps round: rotation 2 begins with "abc" and ends with
      // "a", "ab".
      std::vector<std::string> order(keys.begin() + rotation, keys.end());
      order.insert(order.end(), keys.begin(), keys.begin() + rotation);
      if (reversed) std::reverse(order.begin(), order.end());
      Tree tree = Make(order);
      ASSERT_EQ(tree.Count(), static_cast<int>(keys.size()));
      for (const std::string& key : keys) {
        EXPECT_TRUE(Exact(tree, key)) << key;
        EXPECT_EQ(Longest(tree, key), key);
      }
      for (const std::string& probe : probes) {
        std::string expected;
        for (const std::string& key : keys) {
          // The strict comparison keeps the longest stored prefix, so "cabbage" passes through "c"
          // and ends at "cab", whatever order the keys are listed in.
          if (probe.starts_with(key) && key.size() > expected.size()) expected = key;
        }
        EXPECT_EQ(Longest(tree, probe), expected) << probe;
        bool stored = false;
        for (const std::string& key : keys) stored = stored || key == probe;
        EXPECT_EQ(Exact(tree, probe), stored) << probe;
      }
    }
  }
}

// Random keys over a small alphabet make every kind of split, push-down and branch happen.
TEST(CompactPrefixTreeTest, AgreesWithAnOrderedSetOnRandomKeys) {
  // The fixed seed makes every run use the same keys, so a failure can be repeated.
  std::mt19937 random(12345);
  auto randomString = [&random](std::size_t maxLength) {
    // The length runs from 1 to maxLength and is never 0, since inserting an empty key would
    // throw.
    std::string text(1 + random() % maxLength, 'a');
    // Picks single bytes, so the two bytes of "é" may turn up apart or in the wrong order. The
    // tree has to treat keys as plain bytes and can't count on valid UTF-8.
    for (char& c : text) c = "abc\xc3\xa9"[random() % 5];
    return text;
  };
  for (int round = 0; round < 20; ++round) {
    Tree tree;
    std::set<std::string> keys;
    for (int i = 0; i < 300; ++i) {
      const std::string key = randomString(7);
      const bool inserted = keys.insert(key).second;
      // About one draw in seven has length 1, and there are just five such keys, so repeats do
      // occur. TryInsert must then return false just as the set does.
      EXPECT_EQ(tree.TryInsert({key, i}, InsertionBehavior::None), inserted) << key;
    }
    ASSERT_EQ(tree.Count(), static_cast<int>(keys.size()));
    for (int i = 0; i < 300; ++i) {
      // Probes may be up to 9 bytes long against 7 for keys, so some run past the end of a stored
      // key.
      const std::string probe = randomString(9);
      std::string expected;
      for (std::size_t length = 1; length <= probe.size(); ++length) {
        // Lengths are tried in rising order, so the last hit is the longest stored prefix.
        if (keys.count(probe.substr(0, length))) expected = probe.substr(0, length);
      }
      EXPECT_EQ(Longest(tree, probe), expected) << probe;
      EXPECT_EQ(Exact(tree, probe), keys.count(probe) == 1) << probe;
    }
  }
}

TEST(CompactPrefixTreeTest, DuplicateRules) {
  Tree tree;
  tree.Add("key", 1);
  // InsertionBehavior::None reports a duplicate by returning false and keeps the old value.
  EXPECT_FALSE(tree.TryInsert({"key", 2}, InsertionBehavior::None));
  const Tree::KeyValuePair* match = nullptr;
  ASSERT_TRUE(tree.TryMatchExact("key", match));
  EXPECT_EQ(match->second, 1);

  // Overwriting returns true although no key was added: the value is replaced in place and Count
  // stays at 1.
  EXPECT_TRUE(tree.TryInsert({"key", 3}, InsertionBehavior::OverwriteExisting));
  ASSERT_TRUE(tree.TryMatchExact("key", match));
  EXPECT_EQ(match->second, 3);
  EXPECT_EQ(tree.Count(), 1);

  try {
    tree.TryInsert({"key", 4}, InsertionBehavior::ThrowOnExisting);
    // Reached when nothing was thrown. The catch form is used here because the parameter name and
    // the message are checked as well as the type.
    FAIL() << "no duplicate error";
  } catch (const ArgumentException& e) {
    EXPECT_EQ(e.ParamName(), "key");
    EXPECT_EQ(e.RawMessage(), "The given key is already present in the dictionary.");
  }
  EXPECT_THROW(tree.Add("key", 5), ArgumentException);
  ASSERT_TRUE(tree.TryMatchExact("key", match));
  // Neither failed insertion changed the stored value.
  EXPECT_EQ(match->second, 3);

  // Duplicates of inner-node keys and of split leaves are found as well.
  Tree inner = Make({"ab", "abc", "abd"});
  // "ab" is a key on an inner node with two children, while "abc" and "abd" are leaves, so
  // duplicates are looked for in both places.
  for (std::string key : {"ab", "abc", "abd"}) {
    EXPECT_FALSE(inner.TryInsert({key, 9}, InsertionBehavior::None)) << key;
  }
  EXPECT_EQ(inner.Count(), 3);
}

TEST(CompactPrefixTreeTest, EmptyKeyAndEmptyText) {
  Tree tree = Make({"a"});
  try {
    tree.Add("", 1);
    FAIL() << "no error for the empty key";
  } catch (const ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "key");
    EXPECT_EQ(e.RawMessage(), "String must not be empty.");
  }
  const Tree::KeyValuePair* match = nullptr;
  // Lookups differ from insertion here: an empty text is a normal miss and does not throw.
  EXPECT_FALSE(tree.TryMatchExact("", match));
  EXPECT_FALSE(tree.TryMatchLongest("", match));
  // The rejected key left no entry behind.
  EXPECT_EQ(tree.Count(), 1);
}

TEST(CompactPrefixTreeTest, NonAsciiFirstCharacters) {
  // "é" and "è" share their first UTF-8 byte; "中" starts with another one.
  Tree tree = Make({"\u00e9t\u00e9", "\u00e8re", "\u4e2d", "e"});
  EXPECT_TRUE(Exact(tree, "\u00e9t\u00e9"));
  EXPECT_TRUE(Exact(tree, "\u00e8re"));
  EXPECT_TRUE(Exact(tree, "\u4e2d"));
  // A whole character, but only a prefix of the stored "été", so it is no key.
  EXPECT_FALSE(Exact(tree, "\u00e9"));
  EXPECT_EQ(Longest(tree, "\u4e2d\u6587"), "\u4e2d");
  EXPECT_EQ(Longest(tree, "\u00e9t\u00e9s"), "\u00e9t\u00e9");
  EXPECT_EQ(Longest(tree, "ex"), "e");
}

TEST(CompactPrefixTreeTest, IndexerAndEnumerationKeepInsertionOrder) {
  // The arguments size the entries, the tree nodes and the children, in that order.
  Tree tree(100, 10, 10);
  tree.Add("zeta", 0);
  tree.Add("alpha", 1);
  tree.Add("alp", 2);
  EXPECT_EQ(tree.Capacity(), 100);
  // Iteration and the index operator follow the order of the Add calls, not the alphabet or the
  // tree, so "zeta" stays first.
  std::vector<std::pair<std::string, int>> seen(tree.begin(), tree.end());
  const std::vector<std::pair<std::string, int>> expected = {{"zeta", 0}, {"alpha", 1}, {"alp", 2}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(tree[1].first, "alpha");
  // Valid indexes run from 0 to Count minus 1, so 3 is the first one past the end.
  EXPECT_THROW(tree[3], IndexOutOfRangeException);
  EXPECT_THROW(tree[-1], IndexOutOfRangeException);
}

TEST(CompactPrefixTreeTest, GrowthDoublesOrTakesTheNeededLength) {
  // Starts with room for one entry, one node and no children, so nearly every step below has to
  // grow something.
  Tree tree(1, 1, 0);
  tree.Add("a", 0);
  EXPECT_EQ(tree.Capacity(), 1);
  EXPECT_EQ(tree.TreeCapacity(), 1);
  tree.Add("b", 1);
  EXPECT_EQ(tree.Capacity(), 2);
  EXPECT_EQ(tree.TreeCapacity(), 2);
  // A branch needs one more node and a children pair.
  // Growth doubles when that is enough.
  tree.Add("ax", 2);
  EXPECT_EQ(tree.Capacity(), 4);
  EXPECT_EQ(tree.TreeCapacity(), 4);
  // The fourth entry fits the doubled arrays, and the children array has grown from nothing to the
  // one pair it needs.
  tree.Add("ay", 3);
  EXPECT_EQ(tree.Capacity(), 4);
  EXPECT_EQ(tree.ChildrenCapacity(), 2);
  // A split that builds a chain of 6 nodes takes the needed length at once.
  Tree chain(1, 1, 0);
  chain.Add("abcdefgh", 0);
  chain.Add("abcdefgz", 1);
  // The first key is a single node. The shared "abcdefg" adds 6 more for 'b' to 'g', and 'h' and
  // 'z' add a leaf each: 1+6+2=9. Doubling from 1 would give only 2.
  EXPECT_EQ(chain.TreeCapacity(), 9);
  EXPECT_TRUE(Exact(chain, "abcdefgh"));
  EXPECT_TRUE(Exact(chain, "abcdefgz"));
}

TEST(CompactPrefixTreeTest, CapacitySetters) {
  Tree tree(4, 4, 4);
  tree.Add("ab", 0);
  tree.Add("ac", 1);
  // All three setters share one signature and the same lower bound, so one loop covers them. A
  // capacity of 1 is below the used length of each array.
  for (auto set : {&Tree::SetCapacity, &Tree::SetTreeCapacity, &Tree::SetChildrenCapacity}) {
    try {
      (tree.*set)(1);
      FAIL() << "no error below the used length";
    } catch (const ArgumentOutOfRangeException& e) {
      EXPECT_EQ(e.ParamName(), "value");
      EXPECT_EQ(e.RawMessage(), "Capacity was less than the current size.");
    }
  }
  tree.SetCapacity(50);
  tree.SetTreeCapacity(60);
  tree.SetChildrenCapacity(70);
  EXPECT_EQ(tree.Capacity(), 50);
  EXPECT_EQ(tree.TreeCapacity(), 60);
  EXPECT_EQ(tree.ChildrenCapacity(), 70);
  // Setting the used length leaves the arrays as they are.
  tree.SetCapacity(2);
  // Setting 2, the number of entries, does not shrink the array; the larger capacity stays.
  EXPECT_EQ(tree.Capacity(), 50);
  // Adding and looking up after the resizes shows that the contents were carried over.
  tree.Add("ad", 2);
  tree.Add("b", 3);
  EXPECT_TRUE(Exact(tree, "ab"));
  EXPECT_TRUE(Exact(tree, "ad"));
  EXPECT_EQ(Longest(tree, "bz"), "b");
}

TEST(CompactPrefixTreeTest, BuiltFromACollection) {
  const std::map<std::string, int> input = {{"one", 1}, {"two", 2}, {"three", 3}};
  Tree tree(input);
  EXPECT_EQ(tree.Count(), 3);
  // The entry array gets exactly the size of the input, while nodes and children get twice that.
  EXPECT_EQ(tree.Capacity(), 3);
  EXPECT_EQ(tree.TreeCapacity(), 6);
  EXPECT_EQ(tree.ChildrenCapacity(), 6);
  const Tree::KeyValuePair* match = nullptr;
  ASSERT_TRUE(tree.TryMatchExact("three", match));
  EXPECT_EQ(match->second, 3);

  const std::vector<std::pair<std::string, int>> duplicates = {{"x", 1}, {"x", 2}};
  // The braces matter: with parentheses, the statement inside the macro would declare a new
  // variable named duplicates instead of building a tree.
  EXPECT_THROW(Tree{duplicates}, ArgumentException);
}

TEST(CompactPrefixTreeTest, ViewKeysAndReferenceValues) {
  // The tree's keys are views into these strings, which therefore have to outlive it.
  static const std::string labels[] = {"HTML", "HTTP", "W3C"};
  CompactPrefixTree<const std::string*, std::string_view> tree;
  // Iterating by reference makes &label the address of the array element; with a copy, the stored
  // pointer would dangle after each step.
  for (const std::string& label : labels) tree.Add(label, &label);
  const decltype(tree)::KeyValuePair* match = nullptr;
  ASSERT_TRUE(tree.TryMatchLongest("HTTPS", match));
  EXPECT_EQ(match->second, &labels[1]);
  EXPECT_FALSE(tree.TryMatchExact("HTT", match));
}

}  // namespace
}  // namespace ZarodorTests
