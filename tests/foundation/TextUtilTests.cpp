/*
 * Checks that currency, date and lookup texts follow the language code set on a device's
 * localization table. A TestDevice comes first in every test, then the code is set on its table,
 * and only then are the static helpers called; they take no language argument, so they have to
 * find the current one themselves.
 */
#include "engine/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/MeshTextLabel.h"
#include "foundation/StringExtensions.h"
#include "foundation/TextUtil.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

namespace {
// ICU puts narrow or plain no-break spaces in some patterns; compare on plain blanks.
std::string Plain(std::string s)
{
    // The two sequences are U+00A0 and U+202F in UTF-8. Every search starts again from the front,
    // and it ends because the blank put in contains neither sequence.
    for (std::string nbsp : {"\xC2\xA0", "\xE2\x80\xAF"})
        for (size_t at; (at = s.find(nbsp)) != std::string::npos;)
            s.replace(at, nbsp.size(), " ");
    return s;
}
} // namespace

TEST(TextUtil, FollowsTheLocalisationLanguage)
{
    platform::testing::TestDevice t;
    auto& table = t.device().localization();
    auto date = platform::DateTime::FromParts(2026, 3, 7).value();

    struct Case {
        const char* code;
        const char* currency;
        const char* date;
    };
    for (Case c : {Case{"en-US", "$1,234", "3/7/2026"}, Case{"zh-CN", "¥1,234", "2026/3/7"},
                   Case{"vi-VN", "1.234 ₫", "07/03/2026"}}) {
        table.SetCurrentLanguageCode(c.code);
        EXPECT_EQ(Plain(TextUtil::GetCurrencyString(1234, true)), c.currency) << c.code;
        EXPECT_EQ(Plain(TextUtil::GetDateString(date)), c.date) << c.code;
    }
    // The loop leaves vi-VN set, where the group mark is a dot, so en-US has to be set again
    // before "1,234" can be expected.
    table.SetCurrentLanguageCode("en-US");
    EXPECT_EQ(TextUtil::GetCurrencyString(1234, false), "1,234");
}

TEST(StringExtensions, LocalizeReadsTheCurrentLanguage)
{
    platform::testing::TestDevice t;
    auto& table = t.device().localization();
    ASSERT_TRUE(table.LoadJson(R"({"en-US":{"ok":"OK"},"zh-CN":{"ok":"好"}})"));
    table.SetCurrentLanguageCode("zh-CN");
    EXPECT_EQ(StringExtensions::Localize("ok"), "好");
    // A key that the table lacks gives empty text, not the key.
    EXPECT_EQ(StringExtensions::Localize("nope"), "");
}

TEST(TextUtil, SetCurrencyWritesTheAmountIntoALabel)
{
    platform::testing::TestDevice t;
    engine::testing::TestDriver driver;
    t.device().localization().SetCurrentLanguageCode("en-US");
    auto* label = engine::GameObject::Create("Price")->AddComponent<engine::MeshTextLabel>();
    TextUtil::SetCurrency(*label, 1234, true);
    EXPECT_EQ(label->text(), "$1,234");
    TextUtil::SetCurrency(*label, 5, false);
    EXPECT_EQ(label->text(), "5");
}
