#include "platform/json/JsonParser.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;
using platform::json::JsonParser;

// Equal and of the same kinds all the way down (an unsigned 1 and a signed 1 compare equal as
// values, and a double by its bits, so that -0.0 is not 0.0). Without recursion, for deep trees.
bool Same(const Json& left, const Json& right)
{
    std::vector<std::pair<const Json*, const Json*>> pending{{&left, &right}};
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        if (a->type() != b->type() || a->size() != b->size())
            return false;
        if (a->is_object()) {
            for (auto i = a->begin(), j = b->begin(); i != a->end(); ++i, ++j) {
                if (i.key() != j.key())
                    return false;
                pending.emplace_back(&*i, &*j);
            }
        } else if (a->is_array()) {
            for (size_t k = 0; k < a->size(); ++k)
                pending.emplace_back(&(*a)[k], &(*b)[k]);
        } else if (a->is_number_float()) {
            if (std::memcmp(&a->get_ref<const double&>(), &b->get_ref<const double&>(), sizeof(double)) != 0)
                return false;
        } else if (*a != *b) {
            return false;
        }
    }
    return true;
}

// The reference's answer and ours agree: both refuse the text, or both give the same tree.
::testing::AssertionResult AgreesWithReference(const std::string& text)
{
    const auto reference = Json::parse(text, nullptr, false);
    const auto ours = JsonParser::Parse(text);
    if (reference.is_discarded() != ours.is_discarded())
        return ::testing::AssertionFailure()
               << "[" << text << "]: reference " << (reference.is_discarded() ? "refuses" : "accepts")
               << ", ours " << (ours.is_discarded() ? "refuses" : "accepts");
    if (!reference.is_discarded() && !Same(reference, ours))
        return ::testing::AssertionFailure() << "[" << text.substr(0, 200) << "]: the trees differ";
    return ::testing::AssertionSuccess();
}

TEST(JsonParser, ReadsWhatTheReferenceReadsAndRefusesWhatItRefuses)
{
    const char* cases[] = {
        // Values and their kinds: non-negative whole numbers unsigned, negative signed, others doubles.
        "{\"b\": [1, -1, 0, -0, 0.5, -0.0, 1e2, 1E-2, 2.5e+3]}", "18446744073709551615",
        "18446744073709551616", "-9223372036854775808", "-9223372036854775809", "1e-400", "1e400", "-1e400",
        "123456789012345678901234567890",
        // Number forms that are not JSON.
        "01", "-", "1.", ".5", "1e", "1e+", "+1", "0x10", "NaN", "Infinity",
        // Literals, whole and cut.
        "true", "false", "null", "tru", "nul", "falsey", "[true,false,null]",
        // Texts: escapes, surrogate pairs, unpaired surrogates, control bytes.
        "\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t\"", "\"\\u00e9\\u20AC\\ud83d\\ude00\"", "\"\\ud83d\"",
        "\"\\ude00\"", "\"\\ud83d\\u0041\"", "\"\\ud83dx\"", "\"\\u12\"", "\"\\x41\"", "\"a\tb\"", "\"a\nb\"",
        "\"\\u0000\"", "\"unterminated", "\"",
        // UTF-8: well formed, overlong, surrogate, past U+10FFFF, cut short, a stray continuation.
        "\"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"", "\"\xc0\xaf\"", "\"\xe0\x80\xaf\"", "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"", "\"\xe2\x82\"", "\"\x80\"", "\"\xff\"",
        // Structure: empties, blanks, repeated keys (the last wins), cut and extra text.
        "{}", "[]", " \t\r\n{ \"a\" : [ ] , \"b\" : { } } \n", "{\"a\":1,\"a\":{\"x\":2}}",
        "{\"a\":{\"x\":2},\"a\":3}", "{\"a\":1,}", "[1,]", "[,1]", "{,}", "{\"a\"}", "{\"a\":}", "{1:2}",
        "[1 2]", "{\"a\":1 \"b\":2}", "[1]]", "[[1]", "{} {}", "", "   ", "[1]x", "{\"a\":1}}",
        // A byte-order mark opens a text; anywhere else, or cut, it is not JSON.
        "\xEF\xBB\xBF{\"a\":1}", "\xEF\xBB{}", " \xEF\xBB\xBF{}", "[\xEF\xBB\xBF]",
        // Comments are not JSON.
        "[1 /* two */]", "// x\n1"};
    for (const char* text : cases)
        EXPECT_TRUE(AgreesWithReference(text));
    // A zero byte ends the text where a value may end; inside a text, or where a value must
    // follow, it is not JSON.
    EXPECT_TRUE(AgreesWithReference(std::string("[1]\0", 4)));
    EXPECT_TRUE(AgreesWithReference(std::string("[1] \0x", 6)));
    EXPECT_TRUE(AgreesWithReference(std::string("12\0", 3)));
    EXPECT_TRUE(AgreesWithReference(std::string("[1,\0]", 5)));
    EXPECT_TRUE(AgreesWithReference(std::string("\0", 1)));
    EXPECT_TRUE(AgreesWithReference(std::string("\"a\0b\"", 5)));
}

// Long texts take the scan's eight-byte path: each kind of byte it must stop at, at every place
// in a word.
TEST(JsonParser, StopsAtEveryByteThatEndsAPlainRun)
{
    const std::string stops[] = {"\"", "\\n", "\\u00e9", "\xc3\xa9", "\t", "\x7f", "\xc3"};
    for (const auto& stop : stops)
        for (size_t at = 0; at < 20; ++at) {
            std::string text = "\"" + std::string(at, 'a') + stop + std::string(19 - at, 'b') + "\"";
            EXPECT_TRUE(AgreesWithReference(text));
            EXPECT_TRUE(AgreesWithReference("{\"" + std::string(at, 'k') + stop + "\": 1}"));
        }
}

TEST(JsonParser, DeepNestingNeitherOverflowsTheStackNorDiffers)
{
    const size_t depth = 200000;
    EXPECT_TRUE(AgreesWithReference(std::string(depth, '[') + std::string(depth, ']')));
    EXPECT_TRUE(AgreesWithReference(std::string(depth, '[') + std::string(depth - 1, ']')));
    std::string objects;
    for (size_t i = 0; i < depth; ++i)
        objects += "{\"a\":";
    objects += "1" + std::string(depth, '}');
    EXPECT_TRUE(AgreesWithReference(objects));
}

// Texts pieced together from fragments, valid and broken, some with a byte cut out.
TEST(JsonParser, AgreesWithTheReferenceOnPiecedTexts)
{
    const char* pieces[] = {"{",
                            "}",
                            "[",
                            "]",
                            ",",
                            ":",
                            "\"a\"",
                            "\"A\"",
                            "\"\\u00e9\"",
                            "\"\\ud83d\\ude00\"",
                            "\"\\ud83d\"",
                            "1",
                            "-0",
                            "0.5",
                            "1e400",
                            "1e-400",
                            "18446744073709551616",
                            "true",
                            "fals",
                            "null",
                            " ",
                            "\n",
                            "\"\xc3\xa9\"",
                            "\"\xed\xa0\x80\"",
                            "01",
                            "-",
                            "1.",
                            "\"\\\"\"",
                            "\"abcdefghijklmnopqrstuvwxyz\""};
    std::mt19937 random{54};
    size_t accepted = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        const size_t count = random() % 12 + 1;
        for (size_t k = 0; k < count; ++k)
            text += pieces[random() % std::size(pieces)];
        if (random() % 4 == 0)
            text.erase(random() % text.size(), 1);
        ASSERT_TRUE(AgreesWithReference(text));
        accepted += Json::parse(text, nullptr, false).is_discarded() ? 0 : 1;
    }
    // Enough of them are JSON for the agreement to mean something.
    EXPECT_GT(accepted, 1000u);
}

} // namespace
