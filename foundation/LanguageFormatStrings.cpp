/*
 * Holds the relative-time phrases for English and Vietnamese as two tables, each built on the
 * first call and then handed out by const reference for the rest of the run.
 */
#include "foundation/LanguageFormatStrings.h"

const DateTimeFormatStrings& LanguageFormatStrings::English()
{
    static const DateTimeFormatStrings strings{
        "{0} second ago", "{0} seconds ago", "{0} minute ago", "{0} minutes ago",
        "{0} hour ago",   "{0} hours ago",   "{0} day ago",    "{0} days ago",
        "{0} month ago",  "{0} months ago",  "{0} year ago",   "{0} years ago",
    };
    return strings;
}

const DateTimeFormatStrings& LanguageFormatStrings::Vietnamese()
{
    // The Vietnamese phrases do not change with number, so each singular and plural pair repeats
    // one text.
    static const DateTimeFormatStrings strings{
        "{0} giây trước",  "{0} giây trước",  "{0} phút trước", "{0} phút trước",
        "{0} giờ trước",   "{0} giờ trước",   "{0} ngày trước", "{0} ngày trước",
        "{0} tháng trước", "{0} tháng trước", "{0} năm trước",  "{0} năm trước",
    };
    return strings;
}
