/*
 * Turns small JSON literals into records with JSON::Deserialize and turns records back into text
 * with JSON::Serialize. A record names its members in a static Describe, and the reader uses that
 * list to match keys and to decide what may be set from outside. The struct defaults are part of
 * the checks, because a member still at its default shows that nothing was assigned. The last test
 * runs JSONTypeDeserializer on the Collections record, where it refuses lists that
 * JSON::Deserialize accepts.
 */
#include "helpernet/BaseList.h"
#include "helpernet/json/JSON.h"
#include "helpernet/json/JSONTypeDeserializer.h"

#include <deque>
#include <gtest/gtest.h>
#include <list>
#include <set>

using namespace ZarvoHelper;
using namespace ZarvoHelper::Net;

namespace {

// Age starts at 7 so that a member left alone (7) can be told from one set to its empty value (0).
// Changing that default to 0 would make the null case and the "abc" case look the same.
struct Profile {
    std::string UserName;
    std::string Phone;
    int Age{7};
    double Score{0};
    bool Active{false};
    std::vector<int> Numbers;
    std::vector<std::optional<int>> Slots;
    DateTime When;
    TimeSpan Span;
    std::map<std::string, std::string> Extra;
    // Secret and ReadOnly start at nonzero values, so both an outside 99 and a reset to 0 would
    // show up.
    int Secret{1};
    int ReadOnly{2};
    static void Describe(TypeBuilder<Profile>& b)
    {
        // The strings are the keys that the reader looks for. The final nullopt leaves ReadOnly
        // without a setter, so it can be written out but not read in.
        b.Property("UserName", &Profile::UserName)
            .Property("Phone", &Profile::Phone)
            .Property("Age", &Profile::Age)
            .Property("Score", &Profile::Score)
            .Property("Active", &Profile::Active)
            .Property("Numbers", &Profile::Numbers)
            .Property("Slots", &Profile::Slots)
            .Property("When", &Profile::When)
            .Property("Span", &Profile::Span)
            .Property("Extra", &Profile::Extra)
            .Field("Secret", &Profile::Secret, Visibility::Private)
            .Property("ReadOnly", &Profile::ReadOnly, Visibility::Public, std::nullopt);
    }
};

} // namespace

TEST(JsonMapping, MembersByNameThenLowerThenFirstLower)
{
    EXPECT_EQ(JSON::Deserialize<Profile>(R"({"UserName":"a"})")->UserName, "a");
    EXPECT_EQ(JSON::Deserialize<Profile>(R"({"username":"b"})")->UserName, "b");
    EXPECT_EQ(JSON::Deserialize<Profile>(R"({"userName":"c"})")->UserName, "c");
    // "USERNAME" is neither the exact name, nor its lower-case form, nor the name with a lowered
    // first letter, so the member keeps its empty default.
    EXPECT_EQ(JSON::Deserialize<Profile>(R"({"USERNAME":"d"})")->UserName, "");
    // A null value counts as absent; unknown keys are ignored.
    EXPECT_EQ(JSON::Deserialize<Profile>(R"({"Age":null,"Other":1})")->Age, 7);
}

TEST(JsonMapping, OnlyPublicSettableMembersTakeOutsideValues)
{
    // Members that may not be set are skipped without an exception, and a record is still
    // returned.
    auto p = JSON::Deserialize<Profile>(R"({"Secret":99,"ReadOnly":99})");
    EXPECT_EQ(p->Secret, 1);
    EXPECT_EQ(p->ReadOnly, 2);
}

TEST(JsonMapping, ScalarsByTarget)
{
    // Quoted text stays text on a text member; numbers and booleans give their plain text.
    auto p = JSON::Deserialize<Profile>(R"({"UserName":true,"Phone":"0123","Age":"12.9","Score":"1.50"})");
    // The boolean arrives as "True" with a capital, not in the JSON spelling.
    EXPECT_EQ(p->UserName, "True");
    EXPECT_EQ(p->Phone, "0123");
    EXPECT_EQ(p->Age, 12); // decimal cut toward zero
    EXPECT_DOUBLE_EQ(p->Score, 1.5);
    // The trailing zero survives because the number keeps its scale, while the exponent form in
    // the next case is lost: 1e5 becomes 100000.
    EXPECT_EQ(JSON::Deserialize<Profile>(R"({"Phone":1.50})")->Phone, "1.50");
    EXPECT_EQ(JSON::Deserialize<Profile>(R"({"Phone":1e5})")->Phone, "100000");
    // Text onto a number member is no failure: the member gets its empty value.
    EXPECT_EQ(JSON::Deserialize<Profile>(R"({"Age":"abc"})")->Age, 0);
    // Dates and spans: unreadable text gives the minimum date and a zero span.
    auto d = JSON::Deserialize<Profile>(R"({"When":"03/04/2021 03:06:07 PM","Span":"1.02:03:04"})");
    // The month comes first, so 03/04 is 4 March, and 03 PM becomes hour 15.
    EXPECT_EQ(d->When, *DateTime::FromParts(2021, 3, 4, 15, 6, 7));
    // The part before the dot is days: one day, 2 hours, 3 minutes and 4 seconds.
    EXPECT_EQ(d->Span.ToString(), "1.02:03:04");
    auto bad = JSON::Deserialize<Profile>(R"({"When":"soon","Span":"later"})");
    EXPECT_EQ(bad->When, DateTime::MinValue());
    EXPECT_EQ(bad->Span, TimeSpan());
}

TEST(JsonMapping, Collections)
{
    auto p = JSON::Deserialize<Profile>(R"({"Numbers":[1,null,3],"Slots":[1,null],"Extra":{"k":"v","n":2}})");
    // A null is dropped from a vector of plain ints, so [1,null,3] gives two elements and 3 moves
    // to index 1. A vector of optionals keeps the place as an empty element.
    EXPECT_EQ(p->Numbers, (std::vector<int>{1, 3}));
    ASSERT_EQ(p->Slots.size(), 2u);
    EXPECT_FALSE(p->Slots[1].has_value());
    EXPECT_EQ(p->Extra.at("k"), "v");
    EXPECT_EQ(p->Extra.at("n"), "2");
}

TEST(JsonMapping, Failures)
{
    // These must throw, unlike the text "abc" on Age, which quietly gives 0. "99999999999" does
    // read as a number, but it is too large for an int.
    const char* bad[] = {
        R"({"Active":1})",          // boolean target needs a boolean
        R"({"Age":1e5})",           // a float cannot be held by an integer
        R"({"Age":"99999999999"})", // decimal out of range
        R"({"Numbers":{}})",        // a map is no list
    };
    for (const char* text : bad)
        EXPECT_THROW(JSON::Deserialize<Profile>(text), JsonException) << text;
    // Empty text gives no record here, whereas the untyped JSON::Deserialize throws on it.
    EXPECT_FALSE(JSON::Deserialize<Profile>("").has_value());
    // Asking for JsonValue as the type gives the parsed tree itself.
    EXPECT_EQ(JSON::Deserialize<JsonValue>(R"({"a":1})")->kind(), JsonValue::Kind::Map);
}

TEST(JsonMapping, RecordRoundTrip)
{
    Profile p;
    // The quote inside the name makes the round trip depend on escaping, and the leading zero of
    // Phone is lost if quoted digits are treated as a number on the way.
    p.UserName = "n\"x";
    p.Phone = "0123";
    p.Age = 41;
    p.Score = 0.1;
    p.Active = true;
    p.Numbers = {4, 5};
    p.When = *DateTime::FromParts(1999, 12, 31, 23, 59, 58);
    // 12345 ticks are less than a second (0.0012345 s), so the span is equal afterwards only if
    // the fraction is written to the last tick.
    p.Span = TimeSpan(12345);
    p.Extra = {{"a", "b"}};
    auto back = JSON::Deserialize<Profile>(JSON::Serialize(p));
    // A fatal check, because the lines below dereference the optional.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->UserName, p.UserName);
    EXPECT_EQ(back->Phone, "0123");
    EXPECT_EQ(back->Age, 41);
    EXPECT_DOUBLE_EQ(back->Score, 0.1);
    EXPECT_TRUE(back->Active);
    EXPECT_EQ(back->Numbers, p.Numbers);
    EXPECT_EQ(back->When, p.When);
    EXPECT_EQ(back->Span, p.Span);
    EXPECT_EQ(back->Extra, p.Extra);
}

namespace {

// These containers treat null differently from the plain vector in Profile: the element stays and
// takes its type's empty value, so positions do not shift.
struct Collections {
    std::list<int> Ints;
    std::set<std::string> Tags;
    std::deque<std::optional<int>> Slots;
    // An observable list cannot move (it owns events), so a record shares it.
    std::shared_ptr<BaseList<int>> Observed;
    static void Describe(TypeBuilder<Collections>& b)
    {
        b.Property("Ints", &Collections::Ints)
            .Property("Tags", &Collections::Tags)
            .Property("Slots", &Collections::Slots)
            .Property("Observed", &Collections::Observed);
    }
};

} // namespace

TEST(JsonMapping, TypedCollectionsKeepNoneElementsAsEmptyValues)
{
    auto c = JSON::Deserialize<Collections>(
        R"({"Ints":[3,null,1],"Tags":["b","a","b"],"Slots":[null,2],"Observed":[5,null,6]})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Ints, (std::list<int>{3, 0, 1}));
    // The set drops the second "b" and sorts the rest, which is why the text written below has "a"
    // before "b".
    EXPECT_EQ(c->Tags, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(c->Slots, (std::deque<std::optional<int>>{std::nullopt, 2}));
    ASSERT_TRUE(c->Observed);
    EXPECT_EQ(c->Observed->Count(), 3);
    EXPECT_EQ((*c->Observed)[1], 0);
    EXPECT_EQ((*c->Observed)[2], 6);
    // A null that became 0 is written as 0, so the original null is lost. The deque of optionals
    // writes null again.
    EXPECT_EQ(JSON::Serialize(*c),
              R"({"Ints":[3,0,1],"Tags":["a","b"],"Slots":[null,2],"Observed":[5,0,6]})");

    // A map is no list; other values leave the collection empty.
    EXPECT_THROW(JSON::Deserialize<Collections>(R"({"Observed":{"a":1}})"), JsonException);
    EXPECT_THROW(JSON::Deserialize<Collections>(R"({"Ints":{"a":1}})"), JsonException);
    // The text "1,2" is not split into elements. It leaves Ints empty, and the boolean leaves
    // Observed a null pointer, not an empty list.
    auto text = JSON::Deserialize<Collections>(R"({"Ints":"1,2","Observed":true})");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->Ints.empty());
    EXPECT_FALSE(text->Observed);
    // Elements that their type cannot hold fail as they do anywhere.
    EXPECT_THROW(JSON::Deserialize<Collections>(R"({"Ints":[1e5]})"), JsonException);
}

// JSONTypeDeserializer takes null for the shared list but throws on an array for either list type,
// though JSON::Deserialize fills both.
TEST(JsonMapping, TheDirectReaderReadsListsAsArraysOnly)
{
    auto none = JSONTypeDeserializer(R"({"Observed":null})").Deserialize<Collections>();
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->Observed);
    EXPECT_THROW(JSONTypeDeserializer(R"({"Observed":[1]})").Deserialize<Collections>(), JsonException);
    EXPECT_THROW(JSONTypeDeserializer(R"({"Ints":[1]})").Deserialize<Collections>(), JsonException);
}
