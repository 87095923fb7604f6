/*
 * Checks conversions to text, namely elapsed time, UUID tokens, capitalised words and Chinese
 * numerals, along with small comparisons of numbers, positions and enum values. The tables
 * concentrate on values where the wording or the grouping changes. Elapsed time is measured
 * against a fixed reference passed in by the test, so the results do not depend on the clock.
 */
#include "foundation/DateTimeHelper.h"
#include "foundation/MathHelper.h"
#include "foundation/RuntimeEnum.h"
#include "foundation/StringHelper.h"
#include "foundation/conversion/Number.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <stdexcept>
#include <unordered_set>

using platform::DateTime;
using platform::DateTimeKind;

TEST(DateTimeHelper, TimeAgoThresholds)
{
    const DateTime reference = *DateTime::FromParts(2024, 6, 1, 12, 0, 0, DateTimeKind::Utc);
    // Steps back from the reference by whole seconds turned into ticks. A negative argument gives
    // a time in the future.
    auto before = [&](int64_t seconds) {
        return DateTime{reference.ticks - seconds * DateTime::TicksPerSecond, DateTimeKind::Utc};
    };
    const int64_t day = 86400;
    struct Case {
        int64_t secondsBefore;
        const char* english;
    };
    // Minutes drop their remainder, so 3599 seconds is 59 minutes. Months and years can round up:
    // 45 days is 1 month but 46 is 2, and 546 days is already 2 years. At 364 days the answer is
    // still in months, and years begin at 365.
    const Case cases[] = {
        {0, "0 second ago"},        {1, "1 second ago"},          {2, "2 seconds ago"},
        {60, "1 minute ago"},       {3599, "59 minutes ago"},     {3600, "1 hour ago"},
        {day, "1 day ago"},         {29 * day, "29 days ago"},    {45 * day, "1 month ago"},
        {46 * day, "2 months ago"}, {364 * day, "12 months ago"}, {365 * day, "1 year ago"},
        {546 * day, "2 years ago"}, {-3 * day, "0 second ago"},
    };
    for (auto& c : cases)
        EXPECT_EQ(DateTimeHelper::TimeAgo(before(c.secondsBefore), reference), c.english) << c.secondsBefore;
    EXPECT_EQ(DateTimeHelper::TimeAgo(before(2 * day), reference, TimeAgoLanguage::VIETNAMESE),
              "2 ngày trước");
    // Being 5 seconds ahead throws, while the row with 3 days ahead answers with 0 seconds.
    EXPECT_THROW(DateTimeHelper::TimeAgo(before(-5), reference), std::invalid_argument);

    // Different kinds are compared in UTC, the local one through the zone offset.
    DateTime local{reference.ticks + 7 * 3600 * DateTime::TicksPerSecond - 120 * DateTime::TicksPerSecond,
                   DateTimeKind::Local};
    // The local time reads 7 hours minus 120 seconds past the reference. Taking off the offset of
    // 7 * 3600 leaves it 2 minutes before.
    EXPECT_EQ(DateTimeHelper::TimeAgo(local, reference, TimeAgoLanguage::ENGLISH, 7 * 3600), "2 minutes ago");
    // Compares addresses, so both calls must return a reference to the same stored object and not
    // to a copy.
    EXPECT_EQ(&DateTimeHelper::GetFormatString(DateTimeHelper::GetCultureInfo(TimeAgoLanguage::VIETNAMESE)),
              &DateTimeHelper::GetFormatString("vi-VN"));
}

TEST(StringHelper, TokenIsARandomLowerCaseUuid)
{
    // The fixed 4 is the version digit of a random UUID, and [89ab] is the digit that holds its
    // variant bits.
    const std::regex shape{"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"};
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        auto token = StringHelper::Token();
        EXPECT_TRUE(std::regex_match(token, shape)) << token;
        seen.insert(token);
    }
    // The set drops repeats, so a size of 20 means that no two tokens were equal.
    EXPECT_EQ(seen.size(), 20u);
}

TEST(StringHelper, Capitaline)
{
    EXPECT_EQ(StringHelper::Capitaline("the quick brown fox"), "The Quick Brown Fox");
    EXPECT_EQ(StringHelper::Capitaline("a  b"), "A  b"); // the blank after a blank is not examined
    EXPECT_EQ(StringHelper::Capitaline("end "), "End ");
    EXPECT_EQ(StringHelper::Capitaline(""), "");
    // Works on characters and not bytes, since é and ñ take two bytes each in UTF-8.
    EXPECT_EQ(StringHelper::Capitaline("éa ñu"), "Éa Ñu");
}

TEST(Chinese, Numerals)
{
    struct Case {
        int64_t n;
        const char* text;
    };
    // A run of zeros inside a number gives a single 零, as in 1001 and 100000001. The 一 before 十 is
    // left out in 10 and 15 but kept in 110 and 10015.
    const Case cases[] = {
        {0, "零"},
        {7, "七"},
        {10, "十"},
        {15, "十五"},
        {20, "二十"},
        {35, "三十五"},
        {99, "九十九"},
        {100, "一百"},
        {101, "一百零一"},
        {110, "一百一十"},
        {1001, "一千零一"},
        {10015, "一万零一十五"},
        {12345, "一万二千三百四十五"},
        {100000001, "一亿零一"},
        {-5, "负五"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Conversion::Number::IntToString(c.n), c.text) << c.n;
    // 13 is no single digit, and the answer is the numeral for 13 % 10 = 3.
    EXPECT_EQ(Conversion::Chinese::GetCharForDigit(13), U'三');
}

TEST(MathHelper, NearAndDirection)
{
    const float bounds[] = {1, 2, 3};
    // 2.5 is equally far from 2 and 3, and the lower bound is expected.
    EXPECT_EQ(MathHelper::GetNear(2.5f, bounds), 2.0f);
    EXPECT_EQ(MathHelper::GetNear(3.0f, bounds), 3.0f);
    EXPECT_EQ(MathHelper::GetNear(9.0f, {}), 0.0f);
    // The first argument is the direction. Along x, a first position at 2 lies beyond one at 1 and
    // gives 1, one at 0 gives -1, and equal positions give 0.
    EXPECT_EQ(MathHelper::ComparePositionsByDirection({1, 0, 0}, {2, 0, 0}, {1, 0, 0}), 1);
    EXPECT_EQ(MathHelper::ComparePositionsByDirection({1, 0, 0}, {0, 0, 0}, {1, 0, 0}), -1);
    EXPECT_EQ(MathHelper::ComparePositionsByDirection({1, 0, 0}, {1, 1, 1}, {1, 1, 1}), 0);
}

TEST(RuntimeEnum, EqualityByIdentifier)
{
    RuntimeEnum a{3, "Three"}, b{3, "drei"}, c{4};
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(c.ToString(), "4");
    EXPECT_EQ(static_cast<int32_t>(a), 3);
    // a and b share one entry, so the hash must depend on the number alone, just as equality does.
    EXPECT_EQ((std::unordered_set<RuntimeEnum>{a, b, c}).size(), 2u);
}
