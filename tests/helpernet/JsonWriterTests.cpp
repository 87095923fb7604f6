/*
 * Fixes the exact text that JSON::Serialize produces, since readers of that text depend on its
 * order, escapes and number forms. Small described types cover member order, visibility, nested
 * values and custom ToJSON output, and the plain values are passed in directly. The last tests
 * also cover the escape functions and read escaped text back to show that nothing changes on the
 * way.
 */
#include "helpernet/json/JSON.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace ZarvoHelper;
using namespace ZarvoHelper::Net;

namespace {

// Name is a property and Count a field, so one small type covers both kinds of member.
struct Sample {
    std::string Name;
    int Count{0};
    static void Describe(TypeBuilder<Sample>& b) { b.Property("Name", &Sample::Name).Field("Count", &Sample::Count); }
};

struct Empty {
    static void Describe(TypeBuilder<Empty>&) {}
};

// The gap between 0 and 2 shows that the numeric value is written, not the position in the list.
enum class Mood { Calm = 0, Busy = 2 };

// Nested values with their own ToJSON are written raw; a base's ToJSON does not count.
struct Raw {
    // RAW without quotes is not valid JSON, so finding it in the output proves that the text was
    // inserted as it is.
    std::string ToJSON() const { return "RAW"; }
    static void Describe(TypeBuilder<Raw>& b) { b.OwnToJSON(&Raw::ToJSON); }
};

struct Holder {
    Raw Inner;
    static void Describe(TypeBuilder<Holder>& b) { b.Property("Inner", &Holder::Inner); }
};

struct Base {
    int Id{1};
    int Secret{9};
    static void Describe(TypeBuilder<Base>& b)
    {
        b.Property("Id", &Base::Id).Field("Secret", &Base::Secret, Visibility::Private);
    }
};

// Serialized as Title, Id, Shared: the inherited property comes before this type's own field. The
// private members Hidden and Secret do not appear, while the internal field does.
struct Derived : Base {
    std::string Title{"t"};
    int Hidden{5};
    int Shared{3};
    static void Describe(TypeBuilder<Derived>& b)
    {
        b.Base<Base>()
            .Property("Title", &Derived::Title)
            .Property("Hidden", &Derived::Hidden, Visibility::Private)
            .Field("Shared", &Derived::Shared, Visibility::Internal);
    }
};

} // namespace

TEST(JsonWriter, RecordsListsAndEnumerations)
{
    EXPECT_EQ(JSON::Serialize(Sample{"a/b", 3}), R"({"Name":"a\/b","Count":3})");
    EXPECT_EQ(JSON::Serialize(Empty{}), "{}");
    EXPECT_EQ(JSON::Serialize(std::vector<int>{}), "[]");
    EXPECT_EQ(JSON::Serialize(std::vector<int>{1, 2}), "[1,2]");
    // An enumeration is written as an object holding its numeric value, not as a bare number or a
    // name.
    EXPECT_EQ(JSON::Serialize(Mood::Busy), R"({"value__":2})");
    EXPECT_EQ(JSON::Serialize(std::optional<int>{}), "null");
    EXPECT_EQ(JSON::Serialize(true), "true");
    // Own members first (properties, then fields), then the base's; base-private ones never.
    EXPECT_EQ(JSON::Serialize(Derived{}), R"({"Title":"t","Id":1,"Shared":3})");
}

TEST(JsonWriter, OwnToJSONOnlyForNestedValuesInReflectionMode)
{
    // At the top level Serialize ignores the type's own ToJSON and finds no described members,
    // hence the empty object. JSON::ToJSON does call it.
    EXPECT_EQ(JSON::Serialize(Raw{}), "{}");
    EXPECT_EQ(JSON::ToJSON(Raw{}), "RAW");
    EXPECT_EQ(JSON::Serialize(Holder{}), R"({"Inner":RAW})");
    // Without reflection the nested value loses its own ToJSON too and is written from its
    // described members, of which there are none.
    EXPECT_EQ(JSON::Serialize(Holder{}, JSONSerializationMode::NoReflection), R"({"Inner":{}})");
}

TEST(JsonWriter, FilterAppliesToTopLevelRecordOnly)
{
    // Returning true leaves the member out.
    IgnorePropertyHandler skipName = [](const MemberInfo& m) { return m.Name == "Name"; };
    EXPECT_EQ(JSON::Serialize(Sample{"x", 1}, JSONSerializationMode::UseReflection, skipName), R"({"Count":1})");
}

TEST(JsonWriter, NumbersUseInvariantRoundTripForms)
{
    struct Case {
        std::string written;
        std::string expected;
    };
    // Large and small magnitudes switch to an exponent of at least two digits, while 100000 stays
    // plain. 0.1 keeps its short form, but a third needs 17 digits to read back as the same
    // double. NaN and the infinities are written without quotes. The smallest int64_t is built by
    // a subtraction because its positive counterpart does not fit the type.
    const Case cases[] = {
        {JSON::Serialize(0.1f), "0.1"},
        {JSON::Serialize(1e20), "1E+20"},
        {JSON::Serialize(1e-5), "1E-05"},
        {JSON::Serialize(0.1), "0.1"},
        {JSON::Serialize(100000.0f), "100000"},
        {JSON::Serialize(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {JSON::Serialize(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {JSON::Serialize(std::numeric_limits<float>::infinity()), "Infinity"},
        {JSON::Serialize(int64_t(-9223372036854775807LL - 1)), "-9223372036854775808"},
        {JSON::Serialize(uint8_t(255)), "255"},
        {JSON::Serialize(*Decimal::Parse("1.50")), "1.50"},
        {JSON::Serialize(1.0 / 3.0), "0.33333333333333331"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.written, c.expected);
}

TEST(JsonWriter, TextDatesAndSpans)
{
    EXPECT_EQ(JSON::Serialize(std::string("tab\there \"q\" \\ /")), R"("tab\there \"q\" \\ \/")");
    // A char is written as text, whereas a uint8_t is written as a number.
    EXPECT_EQ(JSON::Serialize('x'), R"("x")");
    EXPECT_EQ(JSON::Serialize(*DateTime::FromParts(2021, 3, 4, 15, 6, 7)), R"("03/04/2021 03:06:07 PM")");
    // Midnight is 12 AM on the twelve-hour clock, not 00.
    EXPECT_EQ(JSON::Serialize(*DateTime::FromParts(2021, 3, 4, 0, 0, 0)), R"("03/04/2021 12:00:00 AM")");
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds, and the 5 extra ticks become the
    // seven-digit fraction .0000005.
    EXPECT_EQ(JSON::Serialize(TimeSpan(TimeSpan::kTicksPerDay + 3723 * TimeSpan::kTicksPerSecond + 5)),
              R"("1.01:02:03.0000005")");
    // The sign stands in front of the whole span, and the day and fraction parts are left out when
    // they are zero.
    EXPECT_EQ(JSON::Serialize(TimeSpan(-90 * TimeSpan::kTicksPerSecond)), R"("-00:01:30")");
}

TEST(JsonWriter, DictionaryKeysAreEscaped)
{
    std::map<std::string, int> m{{"a\"b", 1}, {"c", 2}};
    // An escaped key reads back as the same key, not as different structure.
    std::string text = JSON::Serialize(m);
    EXPECT_EQ(text, R"({"a\"b":1,"c":2})");
    auto back = JSON::Deserialize(text);
    ASSERT_NE(back.Find("a\"b"), nullptr);
    EXPECT_EQ(back.AsMap().size(), 2u);

    NameValueCollection nv;
    nv.Add("k", "v");
    // An entry without a value keeps its key and is written as null.
    nv.Add("n", std::nullopt);
    EXPECT_EQ(JSON::Serialize(nv), R"({"k":"v","n":null})");
}

TEST(JsonEscapes, EscapeAndUnescape)
{
    // Control characters without a short escape, here the byte 1, and UTF-8 bytes pass through
    // unchanged.
    EXPECT_EQ(JSON::EscapeString("\b\f\n\r\t\x01\xC3\xA9"), "\\b\\f\\n\\r\\t\x01\xC3\xA9");
    EXPECT_EQ(JSON::UnescapeString("plain"), "plain");
    EXPECT_EQ(JSON::UnescapeString(R"(\t\r\n\f\b\"\/\\)"), "\t\r\n\f\b\"/\\");
    // Escapes by character code and unknown pairs pass through unchanged.
    EXPECT_EQ(JSON::UnescapeString(R"(\u0041\q)"), R"(\u0041\q)");
    // An escaped backslash followed by t is a backslash and a t, not a tab.
    EXPECT_EQ(JSON::Deserialize(R"("C:\\temp")").AsText(), "C:\\temp");
    // These inputs are easy to get wrong: backslashes followed by a letter, and a backslash at the
    // very end with nothing after it.
    for (std::string s : {"a\\b", "\\\\t", "x/\"y\"", "\t\n", "end\\"})
        EXPECT_EQ(JSON::UnescapeString(JSON::EscapeString(s)), s) << s;
}
