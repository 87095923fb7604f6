/*
 * Pins the exact text Culture formats and the dates DateTime reads, mostly by comparing with
 * literals. A DateTime comes from ISO text, from calendar parts or from en-US text, and is read
 * back through ToIsoString or through Culture::FormatDateTime. Input that cannot be read comes
 * back as an empty result rather than an exception, so a test has to check the result before it
 * looks inside. The tests share no state and can run in any order.
 */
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
    // Only the presence of the sign is checked, so its place and any space beside it stay open;
    // the grouping dot is pinned by the next check.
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
    // A malformed culture name still gives a usable object: construction does not fail and plain
    // letters are cased as usual.
    EXPECT_EQ(Culture{"not a culture!"}.ToUpper("x"), "X");
}

TEST(DateTime, IsoTextAndCalendar)
{
    // Seven fractional digits are units of 100 ns, the size of one tick, so the round trip loses
    // nothing.
    auto parsed = DateTime::ParseIso("2021-03-09T10:15:30.1234567Z");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ToIsoString(), "2021-03-09T10:15:30.1234567Z");
    EXPECT_EQ(parsed->DayOfWeek(), 2); // a Tuesday
    // Ticks count 100 ns steps from 0001-01-01: 719,162 days times 864,000,000,000 ticks a day
    // gives this number.
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1)->ticks, 621'355'968'000'000'000);
    EXPECT_EQ(DateTime::FromParts(1, 1, 1)->ticks, 0);
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_TRUE(DateTime::FromParts(2024, 2, 29));
    for (const char* bad :
         {"2021-13-01", "2021-03-09T25:00", "2021-03-09Tx", "0000-01-01", "2021-03-09+1:00", ""})
        EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
    // Text without a zone comes back without a Z, and the seconds left out are written as 00.
    EXPECT_EQ(DateTime::ParseIso("2021-03-09 10:15")->ToIsoString(), "2021-03-09T10:15:00");
}

TEST(DateTime, EnUsFormsAndRefusals)
{
    struct Case {
        const char* text;
        const char* iso; // nullptr: refused
    };
    // With AM or PM the hour must be 1 to 12, so 12:05 AM becomes 00:05 while 13:30 PM and 0:30 AM
    // are refused. Without a marker the numeric form takes 0:00:59 and 15:30 but not 24:00.
    const Case cases[] = {
        {"3/4/2024 3:30:00 PM", "2024-03-04T15:30:00"},
        {"3/4/2024 3:30 pm", "2024-03-04T15:30:00"},
        {"12/31/2024 12:05 AM", "2024-12-31T00:05:00"},
        {"12/31/2024 12:05:09 PM", "2024-12-31T12:05:09"},
        {"03/04/2024 15:30", "2024-03-04T15:30:00"},
        {"3/4/2024 0:00:59", "2024-03-04T00:00:59"},
        {"March 4, 2024 3:30 PM", "2024-03-04T15:30:00"},
        {"  september 30,2024 9:15 am\n", "2024-09-30T09:15:00"},
        {"2024-03-04T15:30:00", "2024-03-04T15:30:00"},
        {"2024-03-04T15:30:00Z", "2024-03-04T15:30:00Z"},
        {"2024-03-04", "2024-03-04T00:00:00"},
        {"next Tuesday", nullptr},
        {"", nullptr},
        {"3/4/2024", nullptr},          // a date alone is not one of the forms
        {"4/3/24 3:30 PM", nullptr},    // two-digit year
        {"13/4/2024 3:30 PM", nullptr}, // month 13
        {"2/30/2024 10:00", nullptr},
        {"3/4/2024 13:30 PM", nullptr},
        {"3/4/2024 0:30 AM", nullptr},
        {"3/4/2024 24:00", nullptr},
        {"3/4/2024 3:3 PM", nullptr},
        {"3/4/2024 3:30PM", nullptr},
        {"3/4/2024 3:30 PM extra", nullptr},
        {"Marc 4, 2024 3:30 PM", nullptr},
        {"March 4 2024 3:30 PM", nullptr},
        {"March 4, 2024 15:30", nullptr},
        {"123/4/2024 3:30 PM", nullptr},
    };
    for (const auto& c : cases) {
        auto parsed = DateTime::ParseEnUs(c.text);
        if (!c.iso) {
            EXPECT_FALSE(parsed) << c.text;
            continue;
        }
        // Must stop the test here, since the next line dereferences the result.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->ToIsoString(), c.iso) << c.text;
    }
}

TEST(Culture, CustomDateTimePatterns)
{
    Culture us{"en-US"};
    auto when = *DateTime::FromParts(2024, 3, 4, 15, 30, 7);
    EXPECT_EQ(us.FormatDateTime(when, "dddd, dd MMMM yyyy"), "Monday, 04 March 2024");
    EXPECT_EQ(us.FormatDateTime(when, "h:mm tt"), "3:30 PM");
    EXPECT_EQ(us.FormatDateTime(when, "dddd, dd MMMM yyyy HH:mm:ss"), "Monday, 04 March 2024 15:30:07");
    // The number of letters sets the width: for 15:30:07, hh gives 03 but s gives a bare 7, and a
    // single t keeps just the P of PM.
    EXPECT_EQ(us.FormatDateTime(when, "ddd d MMM yy, hh:m:s t"), "Mon 4 Mar 24, 03:30:7 P");
    // Quotes of either kind and the backslash turn pattern letters into plain text, so the last d
    // is a letter and not the day.
    EXPECT_EQ(us.FormatDateTime(when, "'at' H \"o'clock\" \\d"), "at 15 o'clock d");
    auto midnight = *DateTime::FromParts(2024, 12, 1, 0, 5);
    EXPECT_EQ(us.FormatDateTime(midnight, "h:mm tt"), "12:05 AM");
    EXPECT_EQ(us.FormatDateTime(*DateTime::FromParts(2024, 12, 1, 12, 0), "h:mm tt"), "12:00 PM");
    // The culture's own names.
    EXPECT_EQ(Culture{"fr-FR"}.FormatDateTime(when, "dddd d MMMM"), "lundi 4 mars");
}
