/*
 * Checks the names, long dates and short numeric dates that differ by culture, both written and
 * read. The same DateTime is formatted under several cultures, and the same digits are parsed
 * under several, so that a mix-up of day and month shows. Out-of-range indexes give empty text,
 * and unreadable dates give an empty result.
 */
#include "platform/culture/Culture.h"

#include <gtest/gtest.h>

using platform::Culture;
using platform::DateTime;

TEST(CultureTexts, AwardAndLongDates)
{
    const auto when = *DateTime::FromParts(2021, 3, 9, 23, 30);
    EXPECT_EQ(Culture::EnglishDayName(when.DayOfWeek()), "Tuesday");
    // Days run from 0 for Sunday to 6, so 7 is one past the end.
    EXPECT_EQ(Culture::EnglishDayName(7), "");
    EXPECT_EQ(Culture{"en-US"}.MonthName(3), "March");
    EXPECT_EQ(Culture{"es-ES"}.MonthName(3), "marzo");
    EXPECT_EQ(Culture{"en-US"}.MonthName(13), "");
    // The calendar date as given: no zone shifts 23:30 into the next day.
    EXPECT_EQ(Culture{"en-US"}.FormatLongDate(when), "Tuesday, March 9, 2021");
    EXPECT_EQ(Culture{"es-ES"}.FormatLongDate(when), "martes, 9 de marzo de 2021");
    EXPECT_EQ(Culture{"zh-CN"}.FormatLongDate(when), "2021年3月9日星期二");
}

TEST(CultureTexts, MonthDayYearUsesTheCulturesSeparator)
{
    const auto when = *DateTime::FromParts(2021, 3, 4);
    EXPECT_EQ(Culture{"en-US"}.DateSeparator(), "/");
    EXPECT_EQ(Culture{"de-DE"}.DateSeparator(), ".");
    // Day and month are padded to two digits, and the month stays first even for de-DE below; only
    // the separator changes.
    EXPECT_EQ(Culture{"en-US"}.FormatMonthDayYear(when), "03/04/2021");
    EXPECT_EQ(Culture{"de-DE"}.FormatMonthDayYear(when), "03.04.2021");
}

TEST(CultureTexts, DatesReadInTheCulturesOrder)
{
    struct Case {
        const char* culture;
        const char* text;
        const char* iso; // nullptr: refused
    };
    // The culture decides which number is the month: 3/4/2021 is 4 March for en-US but 3 April for
    // en-GB. A missing time means midnight, and ISO text is read as well.
    const Case cases[] = {
        {"en-US", "3/4/2021", "2021-03-04T00:00:00"},
        {"en-US", " 03/04/2021 ", "2021-03-04T00:00:00"},
        {"en-US", "3/4/2021 3:05 PM", "2021-03-04T15:05:00"},
        {"en-US", "3/4/2021 15:05:09", "2021-03-04T15:05:09"},
        {"en-US", "2021-03-04", "2021-03-04T00:00:00"},
        {"de-DE", "3.4.2021", "2021-04-03T00:00:00"},
        {"en-GB", "3/4/2021", "2021-04-03T00:00:00"},
        {"en-US", "13/4/2021", nullptr},
        {"en-US", "2/30/2021", nullptr},
        {"en-US", "3/4/21", nullptr},
        {"en-US", "3/4/2021 13:05 PM", nullptr},
        {"en-US", "3/4/2021 soon", nullptr},
        {"en-US", "", nullptr},
    };
    for (const auto& c : cases) {
        auto parsed = Culture{c.culture}.ParseDate(c.text);
        if (!c.iso) {
            EXPECT_FALSE(parsed) << c.culture << " " << c.text;
            continue;
        }
        ASSERT_TRUE(parsed) << c.culture << " " << c.text;
        EXPECT_EQ(parsed->ToIsoString(), c.iso) << c.culture << " " << c.text;
    }
}
