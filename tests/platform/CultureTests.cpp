#include "platform/culture/Culture.h"
#include "platform/culture/DateTime.h"

#include <gtest/gtest.h>

using platform::Culture;
using platform::DateTime;

TEST(Culture, CurrencyWithAndWithoutSymbol)
{
    Culture us{"en-US"};
    EXPECT_EQ(us.FormatCurrency(1234, true), "$1,234");
    EXPECT_EQ(us.FormatCurrency(1234, false), "1,234");
    Culture vi{"vi"};
    EXPECT_NE(vi.FormatCurrency(1234, true).find("₫"), std::string::npos);
    EXPECT_EQ(vi.FormatCurrency(1234, false), "1.234");
    EXPECT_EQ(vi.TwoLetterLanguageName(), "vi");
    EXPECT_EQ(Culture{"en-GB"}.TwoLetterLanguageName(), "en");
}

TEST(Culture, CollationAndCase)
{
    Culture us{"en-US"};
    EXPECT_LT(us.Compare("apple", "Banana"), 0); // not byte order
    EXPECT_LT(us.Compare("é", "f"), 0);
    EXPECT_EQ(us.ToUpper("straße"), "STRASSE");
    EXPECT_EQ(Culture{"tr"}.ToUpper("i"), "İ");
    EXPECT_EQ(us.ToLower("ÀB"), "àb");
    EXPECT_EQ(us.AmDesignator(), "AM");
    EXPECT_EQ(Culture{"not a culture!"}.ToUpper("x"), "X");
}

TEST(DateTime, IsoTextAndCalendar)
{
    auto parsed = DateTime::ParseIso("2021-03-09T10:15:30.1234567Z");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ToIsoString(), "2021-03-09T10:15:30.1234567Z");
    EXPECT_EQ(parsed->DayOfWeek(), 2); // a Tuesday
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1)->ticks, 621'355'968'000'000'000);
    EXPECT_EQ(DateTime::FromParts(1, 1, 1)->ticks, 0);
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_TRUE(DateTime::FromParts(2024, 2, 29));
    for (const char* bad :
         {"2021-13-01", "2021-03-09T25:00", "2021-03-09Tx", "0000-01-01", "2021-03-09+1:00", ""})
        EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
    EXPECT_EQ(DateTime::ParseIso("2021-03-09 10:15")->ToIsoString(), "2021-03-09T10:15:00");
}
