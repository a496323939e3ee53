/*
 * Checks a registry that maps node types to a small value, one table for each capability, with
 * answers cached after the first lookup. Registrations outlive the test that makes them, so a test
 * here must not rely on a type having no value if another test registers it for the same
 * capability. The last test has several threads register and ask at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/syntax/NodeCapabilities.h"
#include "engine/syntax/inlines/Inline.h"

namespace ZarodorTests {
namespace {

using Zarodor::Syntax::NodeCapability;
using Zarodor::Syntax::Inlines::Inline;

// Capabilities of the tests' own, so that no family's registrations meet them.
struct Weight : Zarodor::Syntax::Capabilities::CapabilityOf<Inline, int, 0> {};
// None is -1 here and 0 in the others, so a lookup that always fell back to zero would fail.
struct Colour : Zarodor::Syntax::Capabilities::CapabilityOf<Inline, int, -1> {};
struct Racing : Zarodor::Syntax::Capabilities::CapabilityOf<Inline, int, 0> {};

class Base : public Inline {};
class Derived final : public Base {};
class Other final : public Inline {};
class Late final : public Inline {};

template <int N>
class Numbered final : public Inline {};

TEST(NodeCapabilitiesTest, UnknownTypeHasTheNoneValue) {
  const Other other;
  EXPECT_EQ(NodeCapability<Colour>::Of(other), Colour::None);
  NodeCapability<Colour>::Register<Base>(7);
  // A value given to Base must not reach Other, which shares only Inline with it.
  EXPECT_EQ(NodeCapability<Colour>::Of(other), Colour::None);
  EXPECT_EQ(NodeCapability<Colour>::Of(other), Colour::None);  // from the cache
}

TEST(NodeCapabilitiesTest, SubclassSharesItsBaseValue) {
  NodeCapability<Weight>::Register<Base>(3);
  const Base base;
  const Derived derived;
  for (int round = 0; round < 2; ++round) {  // the second answer comes from the cache
    EXPECT_EQ(NodeCapability<Weight>::Of(base), 3);
    // Derived has no registration of its own for Weight and takes the 3 of its base class.
    EXPECT_EQ(NodeCapability<Weight>::Of(derived), 3);
  }
}

TEST(NodeCapabilitiesTest, FirstValueOfATypeStaysAndNoneIsRefused) {
  NodeCapability<Weight>::Register<Other>(5);
  NodeCapability<Weight>::Register<Other>(6);
  // The second registration is ignored without an error, so 5 stays.
  EXPECT_EQ(NodeCapability<Weight>::Of(Other()), 5);
  EXPECT_THROW(NodeCapability<Weight>::Register<Derived>(Weight::None), std::invalid_argument);
}

TEST(NodeCapabilitiesTest, RegistrationAfterALookupIsSeen) {
  const Late late;
  // This lookup may leave a cached None behind, which the registration below has to override.
  EXPECT_EQ(NodeCapability<Weight>::Of(late), Weight::None);
  NodeCapability<Weight>::Register<Late>(9);
  EXPECT_EQ(NodeCapability<Weight>::Of(late), 9);
}

template <int... N>
std::vector<std::pair<void (*)(), const Inline*>> NumberedTypes(
    std::integer_sequence<int, N...> /*numbers*/) {
  // Static, because the returned pairs point into this tuple and are used after the function has
  // returned.
  static const std::tuple<Numbered<N>...> nodes;
  // Values start at 1, so type 0 gets 1 and can't be mistaken for None, which is 0.
  return {{[] { NodeCapability<Racing>::Register<Numbered<N>>(N + 1); }, &std::get<N>(nodes)}...};
}

// Threads register distinct types while others ask about them: every type ends with its own
// value, and no answer read meanwhile is another type's.
TEST(NodeCapabilitiesTest, RegisteringIsSafeWhileOthersAsk) {
  constexpr int kTypes = 24;
  const auto types = NumberedTypes(std::make_integer_sequence<int, kTypes>());
  std::atomic<bool> wrong{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&types, t] {
      // Each writer takes every fourth type: writer 1 registers 1, 5, 9, 13, 17 and 21, so no two
      // writers share a type.
      for (int i = t; i < kTypes; i += 4) types[static_cast<std::size_t>(i)].first();
    });
    threads.emplace_back([&types, &wrong] {
      for (int round = 0; round < 200; ++round) {
        for (int i = 0; i < kTypes; ++i) {
          const int value = NodeCapability<Racing>::Of(*types[static_cast<std::size_t>(i)].second);
          // None is allowed while the type is still unregistered; another type's number is not.
          if (value != Racing::None && value != i + 1) wrong = true;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(wrong);
  for (int i = 0; i < kTypes; ++i) {
    // All writers have been joined, so None is no longer an acceptable answer.
    EXPECT_EQ(NodeCapability<Racing>::Of(*types[static_cast<std::size_t>(i)].second), i + 1);
  }
}

}  // namespace
}  // namespace ZarodorTests
