/*
 * Tests an unsigned whole number held in nums as fourteen groups of three decimal digits, so at
 * most 42 digits. Text first has its unit or exponent written out as digits, is then cut into
 * groups, and the groups are parsed; one that does not parse makes the whole number 0. Arithmetic
 * changes the object in place and returns it, and a carry or borrow past the top group is lost.
 * Results are compared mostly through ToString(), in places with a range check of the groups.
 */
#include "game/player/LargeNum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// The defaults give a power of ten: digits(40) is 1 and 39 zeros. The count must be at least 1, as
// count - 1 on an unsigned 0 would wrap round.
std::string digits(size_t count, char first = '1', char rest = '0') {
    return std::string(1, first) + std::string(count - 1, rest);
}

// A group outside 0 to 999 means a carry or borrow not carried out; the printed text alone need
// not show it.
bool groupsInRange(const LargeNum& n) {
    for (int32_t g : n.nums) {
        if (g < 0 || g > 999)
            return false;
    }
    return true;
}

struct ParseCase {
    std::string text;
    std::string value; // ToString() of the parsed value
};

class LargeNumParse : public testing::TestWithParam<ParseCase> {};

TEST_P(LargeNumParse, GivesTheValue) {
    const ParseCase& c = GetParam();
    LargeNum n(c.text);
    EXPECT_EQ(n.ToString(), c.value) << "text \"" << c.text << "\"";
    EXPECT_TRUE(groupsInRange(n));
}

// 2.3456k moves the point three places to 2345.6 and drops the rest. In 1,5 each piece is a group,
// so it is 1 x 1000 + 5 = 1005, while 2,1234 has a piece above 999 and ,5 an empty one. 1E+41 has
// 42 digits and just fits; 1E+42 would need a fifteenth group.
INSTANTIATE_TEST_SUITE_P(
    Texts, LargeNumParse,
    testing::Values(
        // units
        ParseCase{"1.5k", "1500"}, ParseCase{"2.3456k", "2345"}, ParseCase{"7m", "7000000"},
        ParseCase{"1.5b", "1500000000"}, ParseCase{"k", "0"}, ParseCase{"1cc", digits(40)},
        ParseCase{"2.5aa", "2500000000000000"},
        // "abc": the suffix "bc" is the unit and "a" does not parse
        ParseCase{"abc", "0"},
        // groups separated by commas, as they stand
        ParseCase{"2,000", "2000"}, ParseCase{"1,234,567", "1234567"}, ParseCase{"1,5", "1005"},
        ParseCase{",5", "0"}, ParseCase{"2,1234", "0"}, ParseCase{"1,-5", "0"},
        // plain digits, fractions dropped
        ParseCase{"1234567", "1234567"}, ParseCase{"12.7", "12"}, ParseCase{".5", "0"},
        ParseCase{"0001", "1"}, ParseCase{"", "0"}, ParseCase{"-5", "0"}, ParseCase{"12a", "0"},
        // exponent form written by the platform for large floats
        ParseCase{"1.5E+3", "1500"}, ParseCase{"1.5e+3", "1500"}, ParseCase{"1E+3", "1000"},
        ParseCase{"1.23456E+3", "1234"}, ParseCase{"1.5E+0", "1"}, ParseCase{"1E-3", "0"},
        ParseCase{"xE+3", "0"}, ParseCase{"1E+-3", "0"}, ParseCase{"1E+x", "0"}, ParseCase{"E+3", "0"},
        ParseCase{"1E+41", digits(42)}, ParseCase{"1E+42", "0"}, ParseCase{"1E+2000000000", "0"},
        // fourteen groups fit, fifteen give 0
        ParseCase{digits(42, '9', '9'), digits(42, '9', '9')}, ParseCase{digits(43), "0"}));

TEST(LargeNumUnitTo000, RewritesTheText) {
    struct Case {
        std::string in, out;
    };
    // Digits after the point fill the places of the unit and the surplus is cut. The unit bc
    // stands for thirty zeros, and the a before it stays for the later parsing to refuse. A
    // negative exponent is left as written; an unreadable one empties the text.
    const Case cases[] = {
        {"1.5k", "1500"}, {"2.3456k", "2345"}, {"3m", "3000000"},
        {"12.7", "12"},   {"1.5E+3", "1500"},  {"2e+2", "200"},
        {"1E-3", "1E-3"}, {"1.5E+x", ""},      {"abc", "a" + std::string(30, '0')},
        {"5", "5"},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        LargeNum::unitTo000(s);
        EXPECT_EQ(s, c.out) << "text \"" << c.in << "\"";
    }
}

TEST(LargeNumSplitString, CutsGroupsFromTheLeft) {
    using Groups = std::vector<std::string>;
    // The first group takes what is left over after threes: seven digits give 1, 234, 567. Commas
    // cut where they stand, and a unit is written out first.
    EXPECT_EQ(LargeNum::splitString("1234567"), (Groups{"1", "234", "567"}));
    EXPECT_EQ(LargeNum::splitString("123456"), (Groups{"123", "456"}));
    EXPECT_EQ(LargeNum::splitString("2,000"), (Groups{"2", "000"}));
    EXPECT_EQ(LargeNum::splitString("1.5k"), (Groups{"1", "500"}));
    EXPECT_TRUE(LargeNum::splitString("").empty());
    EXPECT_TRUE(LargeNum::splitString("1E+x").empty());
}

TEST(LargeNumSetInteger, MatchesTheSeparatedText) {
    // 1004 and 1000000007 need zeros inside their groups, and the largest 64-bit value fills seven
    // groups. ToStringN() fed back in must give the same number.
    const uint64_t values[] = {0,    7,       999,        1000,
                               1004, 1234567, 1000000007, std::numeric_limits<uint64_t>::max()};
    for (uint64_t v : values) {
        LargeNum n(v);
        EXPECT_EQ(n.ToString(), std::to_string(v));
        EXPECT_TRUE(n.Equals(LargeNum(n.ToStringN()))) << v;
    }
}

TEST(LargeNumFormat, PlainAndSeparated) {
    struct Case {
        uint64_t value;
        std::string plain, separated;
    };
    const Case cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1000", "1,000"},
        {1000007, "1000007", "1,000,007"},
        {1002003004, "1002003004", "1,002,003,004"},
    };
    for (const Case& c : cases) {
        LargeNum n(c.value);
        EXPECT_EQ(n.ToString(), c.plain);
        EXPECT_EQ(n.ToStringN(), c.separated);
        EXPECT_EQ(LargeNum::ToString(c.value), c.plain);
    }
}

TEST(LargeNumFormat, ShortFormRoundsLikeTwoDecimalsOfAFloat) {
    struct Case {
        uint64_t value;
        std::string text;
    };
    // The value is brought down to its unit as a float, rounded to two decimals, and zeros at the
    // end are dropped: 1995 is 1.995, becomes 2.00 and prints as 2k.
    const Case cases[] = {
        {0, "0"},           {999, "999"},       {1000, "1k"},
        {1004, "1k"},       {1005, "1.01k"}, // 1.005f rounds to 1.005000 first, then half away from zero
        {1010, "1.01k"},    {1100, "1.1k"},     {1500, "1.5k"},
        {1994, "1.99k"},    {1995, "2k"},       {2675, "2.68k"},
        {12345, "12.35k"},  {999999, "1000k"}, // the rounding of 999.999 is not carried into the next unit
        {2250000, "2.25m"}, {1000000000, "1b"}, {1000000000000ull, "1t"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LargeNum(c.value).ToShortString(), c.text) << c.value;
        EXPECT_EQ(LargeNum::ToShortString(c.value), c.text) << c.value;
    }
    EXPECT_EQ(LargeNum("1.5cc").ToShortString(), "1.5cc");
}

TEST(LargeNumArithmetic, AddCarriesAndLosesTheTopCarry) {
    EXPECT_EQ(LargeNum(uint64_t{999}).Add(uint64_t{1}).ToString(), "1000");
    EXPECT_EQ(LargeNum(uint64_t{999999}).Add("1").ToString(), "1000000");
    EXPECT_EQ(LargeNum("1.5k").Add(LargeNum("2,500")).ToString(), "4000");

    // The carry runs through all fourteen groups and has no place to go, so the largest value plus
    // 1 is 0.
    LargeNum top(digits(42, '9', '9'));
    top.Add(uint64_t{1});
    EXPECT_TRUE(top.isZero()) << top.ToString();

    // With itself as the argument, a group is both read and written: 600 + 600 leaves 200 and
    // carries 1.
    LargeNum self(uint64_t{600});
    self.Add(self);
    EXPECT_EQ(self.ToString(), "1200");
}

TEST(LargeNumArithmetic, DecreaseBorrowsWithoutAFloor) {
    EXPECT_EQ(LargeNum(uint64_t{1000}).Decrease(uint64_t{1}).ToString(), "999");
    EXPECT_EQ(LargeNum(uint64_t{1000000}).Decrease("1").ToString(), "999999");
    EXPECT_TRUE(LargeNum(uint64_t{5}).Decrease(uint64_t{5}).isZero());

    // Borrowing past the top wraps to 10^42 - 1, so a caller who wants no wrap has to compare
    // first.
    LargeNum below(uint64_t{0});
    below.Decrease(uint64_t{1});
    EXPECT_EQ(below.ToString(), digits(42, '9', '9'));
    EXPECT_TRUE(groupsInRange(below));
}

TEST(LargeNumArithmetic, MultiplyByInteger) {
    struct Case {
        std::string value;
        uint64_t factor;
        std::string result;
    };
    // 999 times the largest 64-bit factor has 23 digits, more than a 64-bit product holds. The
    // last case makes 43 digits, of which the leading 9 is lost.
    const Case cases[] = {
        {"1500", 3, "4500"},
        {"999", 1000, "999000"},
        {"999999", 1001, "1000998999"},
        {"0", 5, "0"},
        {"123", 0, "0"},
        {"999", std::numeric_limits<uint64_t>::max(), "18428297329635842063385"},
        {digits(42, '9', '9'), 10, digits(41, '9', '9') + "0"}, // top carry lost
    };
    for (const Case& c : cases) {
        LargeNum n(c.value);
        n.Multiply(c.factor);
        EXPECT_EQ(n.ToString(), c.result) << c.value << " x " << c.factor;
        EXPECT_TRUE(groupsInRange(n));
    }
    EXPECT_EQ(LargeNum(uint64_t{7}).Multiply(3).ToString(), "21");
    // A negative factor leaves the value as it is, unlike the factor 0, which clears it.
    EXPECT_EQ(LargeNum(uint64_t{7}).Multiply(-3).ToString(), "7");
    EXPECT_EQ(LargeNum(uint64_t{7}).Multiply(uint32_t{4}).ToString(), "28");
    EXPECT_EQ(LargeNum(uint64_t{7}).Multiply(int64_t{-4}).ToString(), "7");
    EXPECT_EQ(LargeNum(uint64_t{7}).Multiply(2.0f).ToString(), "14");
    EXPECT_EQ(LargeNum(uint64_t{7}).Multiply(uint32_t{4}).ToString(), "28");
    EXPECT_EQ(LargeNum(uint64_t{7}).Multiply(int64_t{-4}).ToString(), "7");
    EXPECT_EQ(LargeNum(uint64_t{7}).Multiply(2.0f).ToString(), "14");
}

TEST(LargeNumArithmetic, MultiplyByDouble) {
    struct Case {
        std::string value;
        double factor;
        std::string result;
    };
    // 0.3 as a double lies just below three tenths, and 300 must come out, not 299. Negative, NaN
    // and infinite factors change nothing.
    const Case cases[] = {
        {"1500", 1.5, "2250"},
        {"1000", 0.3, "300"},
        {"1500", 0.001, "1"}, // the fraction left in group 0 is dropped
        {"1001", 2.5, "2502"},
        {"2,000,000", 0.5, "1000000"},
        {"1234", 3.0, "3702"},
        {"5", -2.0, "5"},
        {"0", 3.0, "0"},
        {"77", 0.0, "0"},
        {"77", std::nan(""), "77"},
        {"77", std::numeric_limits<double>::infinity(), "77"},
    };
    for (const Case& c : cases) {
        LargeNum n(c.value);
        n.Multiply(c.factor);
        EXPECT_EQ(n.ToString(), c.result) << c.value << " x " << c.factor;
    }
    LargeNum huge(digits(42, '9', '9'));
    // Only the range is checked: the product is far past 42 digits, and its groups must still end
    // up between 0 and 999.
    huge.Multiply(1e300);
    EXPECT_TRUE(groupsInRange(huge));
}

TEST(LargeNumCompare, FirstDifferingGroupFromTheTopDecides) {
    struct Case {
        std::string a, b;
        int order; // sign of a - b
    };
    const Case cases[] = {
        {"1000", "999", 1},     {"999", "1000", -1}, {"1,000,000", "999,999", 1},
        {"2,001", "2,010", -1}, {"0", "0", 0},       {"1.5k", "1,500", 0},
    };
    // All three comparisons run on every pair, and exactly one may be true. For 2,001 and 2,010
    // the thousands are equal, then 1 is below 10.
    for (const Case& c : cases) {
        LargeNum a(c.a), b(c.b);
        EXPECT_EQ(a.LargerThan(b), c.order > 0) << c.a << " vs " << c.b;
        EXPECT_EQ(a.LitterThan(b), c.order < 0) << c.a << " vs " << c.b;
        EXPECT_EQ(a.Equals(b), c.order == 0) << c.a << " vs " << c.b;
    }
    EXPECT_TRUE(LargeNum(uint64_t{1500}).Equals(uint64_t{1500}));
    EXPECT_TRUE(LargeNum(uint64_t{1500}).LargerThan(uint64_t{1499}));
    EXPECT_TRUE(LargeNum(uint64_t{1500}).LitterThan(uint64_t{1501}));
}

TEST(LargeNumStatics, AddAndDecreaseListsIntoACopy) {
    LargeNum base(uint64_t{1000});
    // 1000 + 1 + 2000 + 999 = 4000, worked out in a copy of the base; an empty list gives the
    // base's value.
    LargeNum sum = LargeNum::Add(base, {LargeNum(uint64_t{1}), LargeNum("2k"), LargeNum("999")});
    EXPECT_EQ(sum.ToString(), "4000");
    EXPECT_EQ(base.ToString(), "1000");
    EXPECT_EQ(LargeNum::Decrease(base, {LargeNum(uint64_t{1}), LargeNum("99")}).ToString(), "900");
    EXPECT_EQ(LargeNum::Add(base, {}).ToString(), "1000");
}

TEST(LargeNumState, ClearSetAndChaining) {
    LargeNum n("12k");
    EXPECT_FALSE(n.isZero());
    n.Clear();
    EXPECT_TRUE(n.isZero());
    EXPECT_EQ(&n.Set(uint64_t{5}), &n);
    EXPECT_EQ(n.Set("bad").ToString(), "0");
    LargeNum copy(n.Set(uint64_t{42}));
    EXPECT_EQ(copy.ToString(), "42");
    EXPECT_EQ(n.Set(LargeNum("3m")).ToShortString(), "3m");
}

} // namespace
