// SPDX-License-Identifier: MIT
#include "dialogue/year_token.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace feastdates {
namespace {

// Checks that a token becomes a 32-bit year only if the whole of it is a well-formed number. Each
// Spelling pairs a token with the expected result, where an empty optional means refusal, and one
// parameterized test compares that with ConvertToken. The two instantiations hold the accepted and
// the refused spellings, with limits on both sides.
struct Spelling {
  std::string token;
  std::optional<std::int32_t> year;
};

// The quotes keep an empty token or one with blanks visible in a failure message.
void PrintTo(const Spelling& s, std::ostream* os) { *os << '"' << s.token << '"'; }

class ConvertTokenTest : public testing::TestWithParam<Spelling> {};

// An empty optional never equals one holding 0, so a refusal cannot pass for the year 0.
TEST_P(ConvertTokenTest, ReadsTheYearOrNothing) { EXPECT_EQ(ConvertToken(GetParam().token), GetParam().year); }

// Digits after $ or % fill a 32-bit pattern read as two's complement, so $FFFFFFFF is -1. A minus
// then negates it with wraparound: -$80000001 gives 2147483647, and -$80000000 stays the minimum.
// That minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit a 32-bit
// int.
INSTANTIATE_TEST_SUITE_P(Accepted, ConvertTokenTest,
                         testing::Values(Spelling{"1999", 1999}, Spelling{"0001999", 1999}, Spelling{"+1999", 1999},
                                         Spelling{"-7", -7}, Spelling{"0", 0}, Spelling{"-0", 0}, Spelling{"+0", 0},
                                         Spelling{"$7CF", 1999}, Spelling{"$7cf", 1999}, Spelling{"$07CF", 1999},
                                         Spelling{"+$7CF", 1999}, Spelling{"-$7CF", -1999},
                                         Spelling{"%11111001111", 1999}, Spelling{"-%101", -5},
                                         Spelling{"2147483647", 2147483647}, Spelling{"-2147483648", -2147483647 - 1},
                                         Spelling{"$FFFFFFFF", -1}, Spelling{"$7FFFFFFF", 2147483647},
                                         Spelling{"-$FFFFFFFF", 1}, Spelling{"$80000000", -2147483647 - 1},
                                         Spelling{"-$80000000", -2147483647 - 1}, Spelling{"-$80000001", 2147483647},
                                         Spelling{"$0", 0}, Spelling{"%" + std::string(32, '1'), -1},
                                         Spelling{std::string(254, '0') + "1", 1}));

// One sign at most is taken, and only before the prefix. Decimal values are held to the signed
// range, so 2147483648 is refused though its negative is accepted; hexadecimal and binary values
// are refused once they need a 33rd bit. The explicit length 3 keeps the NUL in the last token,
// which would otherwise be a plain "12".
INSTANTIATE_TEST_SUITE_P(
    Refused, ConvertTokenTest,
    testing::Values(Spelling{"", std::nullopt}, Spelling{"-", std::nullopt}, Spelling{"+", std::nullopt},
                    Spelling{"$", std::nullopt}, Spelling{"%", std::nullopt}, Spelling{"-$", std::nullopt},
                    Spelling{"--5", std::nullopt}, Spelling{"+-5", std::nullopt}, Spelling{"$-7CF", std::nullopt},
                    Spelling{"12abc", std::nullopt}, Spelling{"1e3", std::nullopt}, Spelling{"1999.", std::nullopt},
                    Spelling{"0x7CF", std::nullopt}, Spelling{"&17", std::nullopt}, Spelling{"12A", std::nullopt},
                    Spelling{"%102", std::nullopt}, Spelling{"$7G", std::nullopt}, Spelling{"\x1a", std::nullopt},
                    Spelling{"2147483648", std::nullopt}, Spelling{"-2147483649", std::nullopt},
                    Spelling{"3000000000", std::nullopt}, Spelling{"4294967296", std::nullopt},
                    Spelling{"10000000000", std::nullopt}, Spelling{"$100000000", std::nullopt},
                    Spelling{"%" + std::string(33, '1'), std::nullopt},
                    // from_chars would take these for the digits it can read; the rule wants all of them.
                    Spelling{"$%1", std::nullopt}, Spelling{"% 1", std::nullopt},
                    Spelling{std::string("12\0", 3), std::nullopt}));

}  // namespace
}  // namespace feastdates
