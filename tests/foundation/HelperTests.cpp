/*
 * Checks stateless helpers for text validation, command-line parsing, HTML colours, list swaps and
 * type kinds. Validation is tested in three steps: hand-picked rules, then oversized inputs and
 * inputs that are costly for backtracking, then a seeded comparison with std::regex. The
 * comparison builds its reference from the pattern strings that the helper exposes, so each
 * pattern and its check must keep agreeing. No test leaves anything behind for another, so they
 * can run in any order.
 */
#include "foundation/ColorConvert.h"
#include "foundation/CommandLineHelper.h"
#include "foundation/ListExtensions.h"
#include "foundation/ValidationHelper.h"

#include <cctype>
#include <gtest/gtest.h>
#include <random>
#include <regex>

TEST(ValidationHelper, Rules)
{
    EXPECT_TRUE(ValidationHelper::IsValidLength(std::string{}, 0));
    // An absent text is not an empty one: nullopt fails, while the empty string above passes even
    // with 0.
    EXPECT_FALSE(ValidationHelper::IsValidLength(std::nullopt, 10));
    // A single number is the greatest length allowed: 7 characters fail against 0, and the 15
    // below fit in 20.
    EXPECT_FALSE(ValidationHelper::IsValidUsername("trainee", 0));
    EXPECT_TRUE(ValidationHelper::IsValidUsername("tr.ai+nee@x_y-z", 20));
    EXPECT_FALSE(ValidationHelper::IsValidUsername("with blank"));
    // With two numbers the first is the least length: 3 characters fall short of 4.
    EXPECT_FALSE(ValidationHelper::IsValidUsername("abc", 4, 10));
    EXPECT_FALSE(ValidationHelper::IsValidEmail("a.b@example.com", 0));
    EXPECT_TRUE(ValidationHelper::IsValidEmail("A.B@Example.COM"));
    EXPECT_FALSE(ValidationHelper::IsValidEmail("not-an-email"));
    EXPECT_TRUE(ValidationHelper::IsValidUUID("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    // The last group has 11 digits where the form needs 12.
    EXPECT_FALSE(ValidationHelper::IsValidUUID("0f8fad5b-d9cb-469f-a165-70867728950"));
    EXPECT_TRUE(ValidationHelper::IsValidUrl("https://www.example.com/path?a=1"));
    EXPECT_FALSE(ValidationHelper::IsValidUrl("no spaces allowed.com/x y"));
    // Both bounds are inclusive, so one character fits the range 1 to 1.
    EXPECT_TRUE(ValidationHelper::IsValidPassword("x", 1, 1));
    EXPECT_FALSE(ValidationHelper::IsValidPassword("", 1, 5));
    EXPECT_TRUE(ValidationHelper::IsWithinCharset("abba", "ab"));
    EXPECT_FALSE(ValidationHelper::IsWithinCharset("abc", "ab"));
    // Length counts characters, not bytes: é takes two bytes in UTF-8, so these 6 bytes count as
    // 5.
    EXPECT_EQ(ValidationHelper::Length("héllo"), 5u);
}

TEST(ValidationHelper, HugeInputsAreRefusedWithoutRunningThePattern)
{
    // Over the bounds nothing is a valid name or address, whatever the engine.
    std::string longLocal(100'000, 'a');
    EXPECT_FALSE(ValidationHelper::IsValidEmail(longLocal + "@example.com"));
    EXPECT_FALSE(ValidationHelper::IsValidUrl("http://" + longLocal + ".com"));
    EXPECT_FALSE(ValidationHelper::IsValidUsername(longLocal));
    EXPECT_TRUE(ValidationHelper::IsValidUrl("http://" + std::string(1000, 'a') + ".com"));
}

// Shapes on which a backtracking engine tries exponentially many splits of the address's last
// label against "{2,4} repeated", well inside the length bound; long URLs of many labels too.
TEST(ValidationHelper, BacktrackingShapesAnswerAtOnce)
{
    // The final '!' makes the match fail only after the 240 letters have been split in each
    // possible way.
    EXPECT_FALSE(ValidationHelper::IsValidEmail("ab@a." + std::string(240, 'a') + "!"));
    EXPECT_FALSE(
        ValidationHelper::IsValidEmail("ab@" + std::string(120, 'a') + "." + std::string(120, 'a') + "-"));
    // Without the bad ending the label divides into 60 groups of 4 and passes, so the refusals
    // above come from the last character and not from the length.
    EXPECT_TRUE(ValidationHelper::IsValidEmail("ab@a." + std::string(240, 'a')));
    std::string labels;
    // Gives 2 + 300 * 5 = 1502 characters, which the last check accepts, so the URL bound must not
    // drop below that.
    for (int i = 0; i < 300; ++i)
        labels += ".aaaa";
    EXPECT_FALSE(ValidationHelper::IsValidUrl("ab" + labels + " "));
    EXPECT_TRUE(ValidationHelper::IsValidUrl("ab" + labels));
}

// Against a backtracking engine on inputs short enough for it: the same answer for every input.
TEST(ValidationHelper, AnswersAsABacktrackingEngineDoes)
{
    // Ties a pattern to the check that must agree with it. Random inputs are drawn from the
    // alphabet, and lowered says that the reference has to see a lower-case copy because the check
    // ignores case.
    struct Rule {
        const char* pattern;
        std::string alphabet;
        bool (*check)(std::string_view);
        bool lowered;
    };
    // The alphabets mix accepted and refused characters so that random strings land on both sides.
    // The username one holds the two bytes of é separately, so malformed UTF-8 is tried too. The
    // lambdas capture nothing, as the conversion to a plain function pointer requires.
    const Rule rules[] = {
        {ValidationHelper::EMAIL_REGEX, "aZ9_.-+@[!",
         [](std::string_view s) { return ValidationHelper::IsValidEmail(s); }, true},
        {ValidationHelper::URL_REGEX, "hTtpsf:/.wW9_-?&%#=;\\' ",
         [](std::string_view s) { return ValidationHelper::IsValidUrl(s); }, true},
        {ValidationHelper::USERNAME_REGEX, "aZ9.+@_- \xc3\xa9",
         [](std::string_view s) { return ValidationHelper::IsValidUsername(s); }, false},
        {ValidationHelper::UUID_REGEX, "0aF-g",
         [](std::string_view s) { return ValidationHelper::IsValidUUID(s); }, true},
    };
    // The fixed seed repeats the same inputs on each run, so a mismatch can be reproduced.
    std::mt19937 random{20261227};
    for (const auto& rule : rules) {
        const std::regex reference{rule.pattern};
        // Random strings seldom form a whole address or UUID, so these near and full matches are
        // added, and each goes through all four rules.
        std::vector<std::string> inputs{"ab@example.com",
                                        "a.b+c@x-y.example.co",
                                        "ab@example.c",
                                        "ab@example.comcomcom",
                                        "[b@ex.com",
                                        "a@ex.com",
                                        "http://www.example.com/a?b=c&amp;d",
                                        "ftp://x-y.z:80/",
                                        "0f8fad5b-d9cb-469f-a165-70867728950e",
                                        "caf\xc3\xa9@ex.com"};
        for (int i = 0; i < 3000; ++i) {
            // Lengths run from 1 to 24. Taking the remainder of the raw engine output keeps the
            // inputs the same with each standard library, which the standard distributions do not
            // promise.
            std::string s(1 + random() % 24, ' ');
            for (auto& c : s)
                c = rule.alphabet[random() % rule.alphabet.size()];
            inputs.push_back(s);
        }
        for (const auto& input : inputs) {
            std::string matched = input;
            // The cast to unsigned char is needed because std::tolower is undefined for negative
            // values, and the bytes of é are negative where char is signed.
            if (rule.lowered)
                for (auto& c : matched)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // A search, not a full match, leaves it to the pattern's own anchors how much of the
            // text must fit.
            bool expected = !input.empty() && std::regex_search(matched, reference);
            EXPECT_EQ(rule.check(input), expected) << rule.pattern << " on \"" << input << "\"";
        }
    }
}

TEST(CommandLineHelper, ParsesTheCustomArgument)
{
    // An item without '=' gets an empty value, which also turns the empty item after the last ';'
    // into an entry with an empty key. The item with two '=' gives no entry.
    auto parsed = CommandLineHelper::ParseCustomCommandlineArgs({"voxla", "-args:debug;lang=vi;x=1=2;"});
    EXPECT_EQ(parsed, (std::map<std::string, std::string>{{"debug", ""}, {"lang", "vi"}, {"", ""}}));
    // Two such arguments give nothing at all, neither a merge nor the first one.
    EXPECT_TRUE(CommandLineHelper::ParseCustomCommandlineArgs({"-args:a=1", "-args:b=2"}).empty());
    EXPECT_TRUE(CommandLineHelper::ParseCustomCommandlineArgs({"--data-dir", "/x"}).empty());
    EXPECT_EQ(CommandLineHelper::ParseCustomCommandlineArgs({"-args:k=first;k=second"}).at("k"), "first");
}

TEST(ColorConvert, HtmlColourTexts)
{
    struct Case {
        const char* text;
        bool ok;
        engine::Color color;
    };
    // Short forms double each digit, so #F008 reads as FF, 00, 00, 88 and its alpha is 0x88 / 255.
    // Without alpha digits the colour is opaque.
    const Case cases[] = {
        {"#FF0000", true, {1, 0, 0, 1}},
        {"00FF00", true, {0, 1, 0, 1}}, // '#' added
        {"#00f", true, {0, 0, 1, 1}},
        {"#0000FF80", true, {0, 0, 1, 128 / 255.0f}},
        {"#F008", true, {1, 0, 0, 0x88 / 255.0f}},
        {"red", false, {}},
        {"#12345", false, {}},
        {"#GG0000", false, {}},
        {"", false, {}},
    };
    for (auto& c : cases) {
        // Starts from a grey that no row expects, so a channel left unwritten by a successful
        // parse shows up.
        engine::Color color{0.5f, 0.5f, 0.5f, 0.5f};
        EXPECT_EQ(ColorConvert::TryParseHtmlString(c.text, color), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(color, c.color) << c.text;
        }
    }
}

TEST(ListExtensions, Swap)
{
    std::vector<int> list{1, 2, 3};
    ListExtensions::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    ListExtensions::Swap(list, 1, 1);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

TEST(ValidationHelper, IntegerAndNumberKinds)
{
    using V = ValidationHelper;
    static_assert(V::IsInteger(int16_t{1}) && V::IsInteger(uint16_t{1}) && V::IsInteger(int32_t{1}) &&
                  V::IsInteger(uint32_t{1}) && V::IsInteger(int64_t{1}) && V::IsInteger(uint64_t{1}));
    // Integers start at 16 bits here: the 8-bit types count as numbers below but not as integers.
    static_assert(!V::IsInteger(int8_t{1}) && !V::IsInteger(uint8_t{1}) && !V::IsInteger(1.0) &&
                  !V::IsInteger('a') && !V::IsInteger(true));
    static_assert(V::IsNumber(int8_t{1}) && V::IsNumber(uint8_t{1}) && V::IsNumber(uint64_t{1}) &&
                  V::IsNumber(1.5f) && V::IsNumber(1.5));
    // int8_t is normally signed char, a type distinct from char, which is how 'a' can be refused
    // while int8_t{1} passes.
    static_assert(!V::IsNumber('a') && !V::IsNumber(true) && !V::IsNumber(std::string_view{"1"}));
    const int32_t held = 3;
    EXPECT_TRUE(V::IsInteger(held));
    // The type decides and not the content, so a text made of digits is no number.
    EXPECT_FALSE(V::IsNumber(std::string{"12"}));
}
