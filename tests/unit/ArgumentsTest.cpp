// The argument store: the words of the command line at positions 1 to 9,
// every other position empty, and the count of all the words.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "TestText.h"
#include "platform/Arguments.h"

namespace {

TEST(ArgumentsTest, PositionsBeyondTheNinthAndBeforeTheFirstReadEmpty)
{
    ClearArguments();
    SplitIntoArguments("W1 W2\tW3\x01W4 W5 W6 W7 W8 W9 W10 W11");
    EXPECT_EQ(ArgumentCount(), 11);
    EXPECT_EQ(S(Argument(1)), "W1");
    EXPECT_EQ(S(Argument(3)), "W3");
    EXPECT_EQ(S(Argument(4)), "W4");
    EXPECT_EQ(S(Argument(9)), "W9");
    EXPECT_EQ(S(Argument(10)), "");
    EXPECT_EQ(S(Argument(0)), "");
    EXPECT_EQ(S(Argument(-1)), "");
}

TEST(ArgumentsTest, WordsOfSeveralPiecesCountOnAndClearingForgetsThem)
{
    ClearArguments();
    SplitIntoArguments("  A  ");
    SplitIntoArguments("");
    SplitIntoArguments("B C");
    EXPECT_EQ(ArgumentCount(), 3);
    EXPECT_EQ(S(Argument(2)), "B");
    ClearArguments();
    EXPECT_EQ(ArgumentCount(), 0);
    EXPECT_EQ(S(Argument(1)), "");
}

}  // namespace
