/*
 * Pins how JSON::Deserialize builds an untyped JsonValue tree: which kind a token becomes, which
 * broken structures are tolerated, and which raise JsonException. The tests look at the tree
 * through kind, Find and the As accessors, and one writes it back with JSON::Serialize and reads
 * it again. The depth test takes its bound from JSONDeserializer::kMaxDepth, so it follows a
 * change of that constant.
 */
#include "helpernet/json/JSON.h"
#include "helpernet/json/JSONDeserializer.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace ZarvoHelper;
using namespace ZarvoHelper::Net;
using K = JsonValue::Kind;

TEST(JsonReader, NumberRuleForQuotedTextAndTokens)
{
    struct Case {
        const char* text;
        K kind;
        const char* decimalText; // for decimals
    };
    // Quoted text that looks like a number gets a number kind. 1e300 is too large for a float and
    // becomes Double, and 1e400 is too large even for that and gives None. The comma in "1,2"
    // counts as a group separator, hence 12. Unknown bare words such as abc or True give None and
    // do not throw.
    const Case cases[] = {
        {R"("0123")", K::Decimal, "123"}, {R"("1.50")", K::Decimal, "1.50"}, {R"("1e5")", K::Float, nullptr},
        {R"("NaN")", K::Float, nullptr},  {R"("Infinity")", K::Text, nullptr}, {"1e5", K::Float, nullptr},
        {"1e300", K::Double, nullptr},    {"1e400", K::None, nullptr},        {"-12", K::Decimal, "-12"},
        {"abc", K::None, nullptr},        {R"("1,2")", K::Decimal, "12"},     {"true", K::Bool, nullptr},
        {"null", K::None, nullptr},       {"True", K::None, nullptr},         {R"("hi")", K::Text, nullptr},
    };
    for (const auto& c : cases) {
        JsonValue v = JSON::Deserialize(c.text);
        EXPECT_EQ(v.kind(), c.kind) << c.text;
        // The kind check above is not fatal, so this guard keeps AsDecimal from being called on
        // another kind after a mismatch.
        if (c.decimalText && v.kind() == K::Decimal) {
            EXPECT_EQ(v.AsDecimal().ToString(), c.decimalText) << c.text;
        }
    }
    EXPECT_FLOAT_EQ(JSON::Deserialize("1e5").AsFloat(), 100000.0f);
    // NaN is not equal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(JSON::Deserialize(R"("NaN")").AsFloat()));
}

TEST(JsonReader, LenientAndStrictStructure)
{
    // Closing brackets are not matched; a cut-off list keeps its complete elements.
    JsonValue m = JSON::Deserialize(R"({"a":1 ])");
    ASSERT_EQ(m.kind(), K::Map);
    EXPECT_EQ(m.Find("a")->AsDecimal().ToString(), "1");
    // Without a comma the second number is not added.
    EXPECT_EQ(JSON::Deserialize("[1 2]").AsList().size(), 1u);
    EXPECT_EQ(JSON::Deserialize("[1,2").AsList().size(), 2u);
    EXPECT_TRUE(JSON::Deserialize("[ ]").AsList().empty());
    EXPECT_TRUE(JSON::Deserialize("{ }").AsMap().empty());
    // Trailing text is ignored; Unicode white space counts (no-break space, ideographic space).
    EXPECT_EQ(JSON::Deserialize("\xC2\xA0\xE3\x80\x80[true] junk").AsList().at(0).AsBool(), true);
    JsonValue nested = JSON::Deserialize(R"({"k":[1,{"x":"y"}],"e":[]})");
    EXPECT_EQ(nested.Find("k")->AsList().at(1).Find("x")->AsText(), "y");
    EXPECT_TRUE(nested.Find("e")->AsList().empty());
}

TEST(JsonReader, ErrorsAreRaised)
{
    // A list cut off after an element is accepted elsewhere, but a bare "[" is an error. So are a
    // space before the colon, a repeated key and an unquoted key.
    const char* bad[] = {
        "",         "  \t",      R"({"a" : 1})", R"("open)", R"({"key)", "[",     "{",
        R"({"a":)", R"({"a":1,"a":2})",          R"({a:1})", "[\"x",   "{\"a\"", "{\"a\":1,\"b\"",
    };
    for (const char* text : bad)
        EXPECT_THROW(JSON::Deserialize(text), JsonException) << text;
}

TEST(JsonReader, DepthIsLimited)
{
    std::string ok(JSONDeserializer::kMaxDepth, '[');
    // The brackets may stay open, but the 1 is needed: an opening bracket at the end of the text
    // throws by itself, whatever the depth.
    EXPECT_NO_THROW(JSON::Deserialize(ok + "1"));
    std::string deep(JSONDeserializer::kMaxDepth + 1, '[');
    EXPECT_THROW(JSON::Deserialize(deep), JsonException);
    // Maps must hit the limit too: 100000 levels have to end in an exception, not in an exhausted
    // call stack.
    std::string deepMaps;
    for (int i = 0; i < 100000; ++i)
        deepMaps += R"({"a":)";
    EXPECT_THROW(JSON::Deserialize(deepMaps), JsonException);
}

TEST(JsonReader, KeysAreUnescapedAndTrimmed)
{
    // Lookup uses the cleaned key: "c " is found as "c", and the escaped slash in the last key as
    // a plain one.
    JsonValue v = JSON::Deserialize(R"({"a\"b":1,"c ":2,"d\/e":3})");
    EXPECT_NE(v.Find("a\"b"), nullptr);
    EXPECT_NE(v.Find("c"), nullptr);
    EXPECT_NE(v.Find("d/e"), nullptr);
}

TEST(JsonReader, TreeRoundTrip)
{
    const char* text = R"({"a":[1,2.5,"x\ty",true,null],"b":{"c":"0123"},"d":1E+20})";
    JsonValue v = JSON::Deserialize(text);
    std::string written = JSON::Serialize(v);
    // The trees are compared, so the written text may be spelled differently from the input.
    EXPECT_EQ(JSON::Deserialize(written), v);
    // Quoted numbers go back quoted, unchanged.
    EXPECT_NE(written.find(R"("c":"0123")"), std::string::npos);
}
