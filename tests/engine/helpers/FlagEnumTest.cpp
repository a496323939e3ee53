/*
 * Checks at compile time which enums get the bitwise operators, and at run time what those
 * operators and HasFlag return. A failed static_assert stops the build before the test body can
 * run.
 */
#include <gtest/gtest.h>

#include "engine/extensions/autoidentifiers/AutoIdentifierOptions.h"
#include "engine/extensions/emphasisextras/EmphasisExtraOptions.h"
#include "engine/helpers/FlagEnum.h"
#include "engine/syntax/inlines/DelimiterType.h"

namespace ZarodorTests {
namespace {

using Zarodor::Extensions::AutoIdentifiers::AutoIdentifierOptions;
using Zarodor::Extensions::EmphasisExtras::EmphasisExtraOptions;
using Zarodor::Syntax::Inlines::DelimiterType;

enum class NotFlags { A = 1, B = 2 };

// Holds when e | e compiles. A scoped enum has no built-in |, so the answer depends on whether an
// overload accepts the type.
template <class E>
concept Combines = requires(E e) {
  e | e;
};

static_assert(!Combines<NotFlags>, "only the enums that opt in get the operators");
static_assert(Combines<DelimiterType> && Combines<EmphasisExtraOptions> &&
              Combines<AutoIdentifierOptions>);
static_assert((EmphasisExtraOptions::Strikethrough | EmphasisExtraOptions::Subscript |
               EmphasisExtraOptions::Superscript | EmphasisExtraOptions::Inserted |
               EmphasisExtraOptions::Marked) == EmphasisExtraOptions::Default);

// Called from outside the enums' namespaces: the operators are found through the enum.
TEST(FlagEnumTest, CombinesMasksAndTestsFlags) {
  DelimiterType type = DelimiterType::Open | DelimiterType::Close;
  EXPECT_TRUE(HasFlag(type, DelimiterType::Open));
  EXPECT_TRUE(HasFlag(type, DelimiterType::Close));
  type &= DelimiterType::Close;
  EXPECT_EQ(type, DelimiterType::Close);
  // HasFlag wants all the bits it is given, so Close alone does not satisfy Open | Close.
  EXPECT_FALSE(HasFlag(type, DelimiterType::Open | DelimiterType::Close));
  type |= DelimiterType::Open;
  EXPECT_EQ(type & DelimiterType::Open, DelimiterType::Open);
  // The complement stays within the enum's own flags: taking away Open leaves exactly Close, with
  // no stray higher bits.
  EXPECT_EQ(~DelimiterType::Open, DelimiterType::Close);
  EXPECT_TRUE(HasFlag(AutoIdentifierOptions::GfmStyle | AutoIdentifierOptions::AllowOnlyAscii,
                      AutoIdentifierOptions::AllowOnlyAscii));
  EXPECT_FALSE(HasFlag(AutoIdentifierOptions::GfmStyle, AutoIdentifierOptions::AllowOnlyAscii));
}

}  // namespace
}  // namespace ZarodorTests
