/*
 * Exercises JSONTypeDeserializer, which fills described types from JSON text and is stricter than
 * JSON::Deserialize about values that do not fit. The Read helper builds a reader for one text and
 * asks it for one type. Three outcomes are told apart: a filled value, an empty optional when the
 * type cannot be default-constructed, and a JsonException for text that is malformed or does not
 * fit its target.
 */
#include "helpernet/json/JSON.h"
#include "helpernet/json/JSONTypeDeserializer.h"

#include <gtest/gtest.h>

using namespace ZarvoHelper;
using namespace ZarvoHelper::Net;

namespace {

struct Point {
    int32_t X{0};
    int32_t Y{0};
    static void Describe(TypeBuilder<Point>& b) { b.Property("X", &Point::X).Property("Y", &Point::Y); }
};

struct Direct {
    std::string UserName;
    int32_t Count{-1};
    uint16_t Small{0};
    double Ratio{0};
    Decimal Price;
    bool Active{false};
    // Starts at 7 so that the first test can see the member being overwritten: the token 5 is not
    // stored, yet the result is 0 and not 7.
    int8_t Tiny{7};
    DateTime When;
    std::optional<int64_t> Maybe;
    std::vector<int32_t> Values;
    std::vector<std::optional<std::string>> Names;
    Point At;
    // Not filled from outside: a field, and a property without a public setter.
    std::string Field{"kept"};
    // It has a public getter and a private setter, and the setter decides, so outside text must
    // leave "kept" in place.
    std::string Guarded{"kept"};

    static void Describe(TypeBuilder<Direct>& b)
    {
        b.Property("UserName", &Direct::UserName)
            .Property("Count", &Direct::Count)
            .Property("Small", &Direct::Small)
            .Property("Ratio", &Direct::Ratio)
            .Property("Price", &Direct::Price)
            .Property("Active", &Direct::Active)
            .Property("Tiny", &Direct::Tiny)
            .Property("When", &Direct::When)
            .Property("Maybe", &Direct::Maybe)
            .Property("Values", &Direct::Values)
            .Property("Names", &Direct::Names)
            .Property("At", &Direct::At)
            .Field("Field", &Direct::Field)
            .Property("Guarded", &Direct::Guarded, Visibility::Public, Visibility::Private);
    }
};

// Declaring the int constructor removes the implicit default one, so a reader has no way to create
// an instance.
struct NoDefault {
    explicit NoDefault(int) {}
    static void Describe(TypeBuilder<NoDefault>&) {}
};

// T appears only in the return type, so callers must name it. The view has to stay valid during
// the call, which holds for literals and for strings built in the call expression.
template <class T> std::optional<T> Read(std::string_view text)
{
    return JSONTypeDeserializer(text).Deserialize<T>();
}

} // namespace

TEST(JsonTypeDeserializer, ReadsPublicPropertiesStraightFromText)
{
    // White space around the colon is accepted here, though the untyped reader throws on it.
    // "username" and "y" match through their lower-case forms, and the unknown key is skipped with
    // everything nested in it.
    auto d = Read<Direct>(R"( { "username" : "Kim\/\"K\"", "Count":-12, "Small":65535, "Ratio":1.5e3,
        "Price":1.50, "Active":true, "Tiny":5, "When":"01/02/2020 10:00:00 AM", "Maybe":null,
        "Values":[1, 2 ,3], "Names":["a",null], "At":{"X":4,"y":5}, "Unknown":{"deep":[1,{"a":"b"}]},
        "Field":"outside", "Guarded":"outside" })");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->UserName, "Kim/\"K\"");
    EXPECT_EQ(d->Count, -12);
    // 65535 is the largest value a uint16_t can hold; the rejection test covers -1 on the other
    // side.
    EXPECT_EQ(d->Small, 65535);
    EXPECT_EQ(d->Ratio, 1500.0);
    EXPECT_EQ(d->Price.ToString(), "1.50");
    EXPECT_TRUE(d->Active);
    // 8-bit targets take no number token.
    EXPECT_EQ(d->Tiny, 0);
    EXPECT_EQ(d->When, *DateTime::FromParts(2020, 1, 2, 10));
    EXPECT_FALSE(d->Maybe);
    EXPECT_EQ(d->Values, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(d->Names, (std::vector<std::optional<std::string>>{"a", std::nullopt}));
    EXPECT_EQ(d->At.X, 4);
    EXPECT_EQ(d->At.Y, 5);
    EXPECT_EQ(d->Field, "kept");
    EXPECT_EQ(d->Guarded, "kept");
}

TEST(JsonTypeDeserializer, ArraysEmptyValuesAndMissingConstructors)
{
    auto points = Read<std::vector<Point>>(R"([{"X":1},{},{ }, null, {"Y":2}])");
    ASSERT_TRUE(points);
    // Five items give four points: the null is dropped, while both empty objects become default
    // points. The item with Y therefore ends up at index 3.
    ASSERT_EQ(points->size(), 4u);
    EXPECT_EQ((*points)[0].X, 1);
    EXPECT_EQ((*points)[3].Y, 2);
    EXPECT_EQ(Read<std::vector<int32_t>>("[ ]"), std::vector<int32_t>{});
    auto empty = Read<Direct>("{}");
    ASSERT_TRUE(empty);
    // Keys that are absent leave the struct defaults alone, here -1.
    EXPECT_EQ(empty->Count, -1);
    // A type that cannot be created gives an empty optional, not an exception.
    EXPECT_FALSE(Read<NoDefault>(R"({"a":1})"));
    // Text that reads as a date stays text for a text member.
    auto text = Read<Direct>(R"({"UserName":"01/02/2020"})");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->UserName, "01/02/2020");
}

TEST(JsonTypeDeserializer, RejectsWhatItCannotRead)
{
    // Several of these succeed with JSON::Deserialize: there, quoted digits fill an int, a boolean
    // fills a text member and an unreadable date becomes the minimum date. Empty text throws here
    // instead of giving an empty optional.
    const char* bad[] = {
        "",
        "   ",
        "[1]",                      // a record expected
        R"({"Count":1.5})",         // no 32-bit integer
        R"({"Count":99999999999})", // out of range
        R"({"Small":-1})",
        R"({"Count":"5"})", // quoted text is no number
        R"({"UserName":true})",
        R"({"When":"soon"})",
        R"({"Values":{"a":1}})",
        R"({"UserName":"open)",
        R"({"UserName")",
        R"({"UserName":)",
        R"({)",
        R"({"Values":[)",
    };
    for (const char* text : bad)
        EXPECT_THROW(Read<Direct>(text), JsonException) << text;
    // Deep nesting is tried on three paths: skipping an unknown value, reading lists within lists,
    // and reading records within records. All three must end in JsonException.
    std::string deep(1000, '[');
    EXPECT_THROW(Read<Direct>(R"({"Unknown":)" + deep), JsonException);
    EXPECT_THROW(Read<std::vector<std::vector<int32_t>>>(deep), JsonException);
    std::string deepRecord;
    for (int i = 0; i < 1000; ++i)
        deepRecord += R"({"At":)";
    EXPECT_THROW(Read<Direct>(deepRecord), JsonException);
}
