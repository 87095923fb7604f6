/*
 * Follows a language choice from the manager to the screen: the manager finds the entry, stores
 * its code in the preferences, sets it on the device's text table and creates the entry's font
 * switchers, from which labels take their fonts. The fixture counts the table's change signals, so
 * a test can tell a real switch from a refused one. The manager needs its language list before the
 * first frame, and StartManager keeps that order. Further tests cover font roles and the loading
 * of JSON text files, from the resource folder and from files written on the spot.
 */
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Text.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/TestDevice.h"
#include "services/localization/LocalizationManager.h"
#include "services/localization/LocalizationResources.h"
#include "services/localization/LocalizedTextLabel.h"
#include "services/localization/MeshTextLocalizationFont.h"
#include "services/localization/UiTextLocalizationFont.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

using namespace engine;
using engine::testing::TestDriver;
using platform::PlayerPrefs;

namespace {

const std::string kResources = std::string{VOXLA_FIXTURES_DIR} + "/../../resources/localization";

// The material is left null, so only a font built another way brings one along.
MeshTextFontData MeshFont(const std::string& name)
{
    return {std::make_shared<Font>(Font{name}), nullptr};
}

// A template whose switchers carry fonts named after the language code.
SystemLanguageKey Entry(SystemLanguage language, const std::string& code)
{
    SystemLanguageKey key;
    key.Language = language;
    key.Code = code;
    // The code is captured by value because the template is instantiated after this function has
    // returned. Names such as zh-CN bold then tell a test both the language and the role of the
    // font a label received.
    key.MeshTextFontTemplate = Prefab([code](Transform* parent) {
        auto* go = GameObject::Create("MeshFonts " + code, parent);
        auto* fonts = go->AddComponent<MeshTextLocalizationFont>();
        fonts->_regularFont = MeshFont(code + " regular");
        // Bold is the one role with a material of its own, so the language switch test can check
        // that a label takes the material together with the font.
        fonts->_boldFont =
            MeshTextFontData{std::make_shared<Font>(Font{code + " bold"}), std::make_shared<Material>()};
        fonts->_fallbackFont = MeshFont(code + " fallback");
        return go;
    });
    key.UiTextFontTemplate = Prefab([code](Transform* parent) {
        auto* go = GameObject::Create("UiFonts " + code, parent);
        auto* fonts = go->AddComponent<UiTextLocalizationFont>();
        fonts->_regularFont = std::make_shared<Font>(Font{code + " ui regular"});
        fonts->_fallbackFont = std::make_shared<Font>(Font{code + " ui fallback"});
        return go;
    });
    return key;
}

// Member order matters: table refers into device, and counting connects to table with a callback
// that changes the counter, so each must follow what it uses. Destruction in reverse drops the
// connection before the table goes.
struct LocalizationFixture : ::testing::Test {
    platform::testing::TestDevice device;
    TestDriver driver;
    platform::LocalizationTable& table{device.device().localization()};
    LocalizationManager* manager{nullptr};
    int changes{0};
    Connection counting{
        table.languageChanged().Connect([this](const platform::LocalizationTable&) { ++changes; })};

    void SetUp() override
    {
        // Chinese deliberately lacks the bye key; the missing key test depends on that gap.
        table.SetTexts("en-US", {{"greeting", "Hello"}, {"bye", "Goodbye"}});
        table.SetTexts("zh-CN", {{"greeting", "你好"}});
    }

    // The list is filled after the component is added but before the step, since the manager picks
    // its language in its first frame. Stored preferences must likewise be set before this call.
    void StartManager(std::vector<SystemLanguageKey> languages)
    {
        manager = GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        manager->Languages = std::move(languages);
        driver.Step();
    }

    std::vector<SystemLanguageKey> BothLanguages()
    {
        return {Entry(SystemLanguage::English, "en-US"), Entry(SystemLanguage::ChineseSimplified, "zh-CN")};
    }

    // The Text is added first because the label works on the text component of its own object. The
    // preset wording shows whether a label was ever updated, and a caller can still change the
    // label's flags before the next step.
    LocalizedTextLabel* Label(const std::string& key, FontType type = FontType::Regular)
    {
        auto* go = GameObject::Create("Label " + key);
        go->AddComponent<Text>()->SetText("initial");
        auto* label = go->AddComponent<LocalizedTextLabel>();
        label->localizedKey = key;
        label->fontType = type;
        return label;
    }
};

} // namespace

TEST_F(LocalizationFixture, FirstStartFallsBackToEnglishAndWritesItBack)
{
    // Guards the premise: with a code left over from elsewhere, the fallback would not be
    // exercised at all.
    ASSERT_FALSE(PlayerPrefs::HasKey("languageCode"));
    StartManager(BothLanguages());
    EXPECT_EQ(PlayerPrefs::GetString("languageCode"), "en-US");
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en-US");
    EXPECT_EQ(manager->CurrentLanguage(), SystemLanguage::English);
    EXPECT_EQ(table.CurrentLanguageCode(), "en-US");
    // Falling back and writing the code back together make a single change, so listeners are not
    // refreshed twice at start.
    EXPECT_EQ(changes, 1);
    ASSERT_NE(MeshTextLocalizationFont::instance(), nullptr);
    EXPECT_EQ(MeshTextLocalizationFont::instance()->GetFont(FontType::Regular)->Font->name, "en-US regular");
    EXPECT_EQ(UiTextLocalizationFont::instance()->GetFont(FontType::Regular)->name, "en-US ui regular");
}

TEST_F(LocalizationFixture, StoredCodeIsUsedAtStart)
{
    // Stored before the manager exists, as it would be after an earlier run.
    PlayerPrefs::SetString("languageCode", "zh-CN");
    StartManager(BothLanguages());
    EXPECT_EQ(table.CurrentLanguageCode(), "zh-CN");
    EXPECT_EQ(manager->CurrentLanguage(), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(MeshTextLocalizationFont::instance()->GetFont(FontType::Regular)->Font->name, "zh-CN regular");
}

TEST_F(LocalizationFixture, ChangingLanguageSwitchesTableFontsAndLabels)
{
    StartManager(BothLanguages());
    auto* label = Label("greeting", FontType::Bold);
    driver.Step();
    EXPECT_EQ(label->textField()->text(), "Hello");
    EXPECT_EQ(label->textField()->font()->name, "en-US bold");
    // Held as a Ref so that the end of the English switcher can be observed after the next frame.
    Ref<MeshTextLocalizationFont> english = MeshTextLocalizationFont::instance();

    // Everything up to the next step is checked without running a frame: the table, the stored
    // code, the fonts and the existing labels all change within this call. The counter reads 2
    // because the start was the first change.
    manager->ChangeLanguage(SystemLanguage::ChineseSimplified);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(table.CurrentLanguageCode(), "zh-CN");
    EXPECT_EQ(PlayerPrefs::GetString("languageCode"), "zh-CN");
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "zh-CN");
    EXPECT_EQ(label->textField()->text(), "你好");
    EXPECT_EQ(label->textField()->font()->name, "zh-CN bold");
    EXPECT_EQ(label->textField()->material(),
              MeshTextLocalizationFont::instance()->FindFont(FontType::Bold)->FontMaterial);

    // The previous language's switchers go at the end of the frame: one of each kind is left.
    driver.Step();
    EXPECT_FALSE(english);
    EXPECT_EQ(FindObjectsOfType<MeshTextLocalizationFont>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<UiTextLocalizationFont>().size(), 1u);
}

TEST_F(LocalizationFixture, UnknownLanguageChangesNothing)
{
    StartManager(BothLanguages());
    auto* fonts = MeshTextLocalizationFont::instance();
    // Thai has no entry in the list. The search has to fail before anything is written, so the
    // table, the stored code, the signal count and the very same font object all stay.
    manager->ChangeLanguage(SystemLanguage::Thai);
    EXPECT_TRUE(driver.log().Contains(LogType::Error, "Not found language data of: Thai"));
    EXPECT_EQ(table.CurrentLanguageCode(), "en-US");
    EXPECT_EQ(PlayerPrefs::GetString("languageCode"), "en-US");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(MeshTextLocalizationFont::instance(), fonts);
}

TEST_F(LocalizationFixture, LaterEntryWinsForSharedCodeAndLanguage)
{
    // Both entries share code and language, so they can be told apart only by address and by the
    // font their template creates.
    auto first = Entry(SystemLanguage::English, "en-US");
    auto second = Entry(SystemLanguage::English, "en-US");
    second.MeshTextFontTemplate = Prefab([](Transform* parent) {
        auto* go = GameObject::Create("Second", parent);
        go->AddComponent<MeshTextLocalizationFont>()->_regularFont = MeshFont("second");
        return go;
    });
    StartManager({first, second});
    EXPECT_EQ(manager->FindLanguageData(std::string_view{"en-US"}), &manager->Languages[1]);
    EXPECT_EQ(manager->FindLanguageData(SystemLanguage::English), &manager->Languages[1]);
    // Codes are compared with case, so en-us does not find en-US.
    EXPECT_EQ(manager->FindLanguageData(std::string_view{"en-us"}), nullptr);
    EXPECT_EQ(MeshTextLocalizationFont::instance()->GetFont(FontType::Regular)->Font->name, "second");
}

TEST_F(LocalizationFixture, MissingKeyKeepsTextAndWarnsEachUpdate)
{
    StartManager(BothLanguages());
    auto* label = Label("bye");
    driver.Step();
    EXPECT_EQ(label->textField()->text(), "Goodbye");
    manager->ChangeLanguage(SystemLanguage::ChineseSimplified);
    EXPECT_EQ(label->textField()->text(), "Goodbye");
    // The label is left whole: with no Chinese text for its key it keeps the English font too,
    // instead of showing English wording in a Chinese font. One failed update gives one warning.
    EXPECT_EQ(label->textField()->font()->name, "en-US regular");
    EXPECT_EQ(driver.log().Count(LogType::Warning), 1u);
    EXPECT_TRUE(driver.log().Contains(LogType::Warning, "Key [bye] is invalid !"));
}

TEST_F(LocalizationFixture, LabelWithoutAutoUpdateNeverChanges)
{
    StartManager(BothLanguages());
    auto* label = Label("greeting");
    // Switched off before the label's first frame, so not even the starting language is applied:
    // the preset wording stays and no font is ever set.
    label->AutoUpdateTextComponent = false;
    driver.Step();
    manager->ChangeLanguage(SystemLanguage::ChineseSimplified);
    EXPECT_EQ(label->textField()->text(), "initial");
    EXPECT_EQ(label->textField()->font(), nullptr);
}

TEST_F(LocalizationFixture, DestroyedLabelStopsListening)
{
    StartManager(BothLanguages());
    auto* label = Label("greeting");
    driver.Step();
    // Counted while the label is alive, so its own connection is included and exactly one must be
    // gone after it is destroyed.
    size_t listeners = table.languageChanged().size();
    Destroy(label->gameObject());
    driver.Step();
    EXPECT_EQ(table.languageChanged().size(), listeners - 1);
    manager->ChangeLanguage(SystemLanguage::ChineseSimplified); // must not reach the dead label
}

TEST(LocalizationFonts, RolesFallBackOnlyInGetFont)
{
    TestDriver driver;
    auto* go = GameObject::Create("Fonts");
    auto* mesh = go->AddComponent<MeshTextLocalizationFont>();
    auto* ui = go->AddComponent<UiTextLocalizationFont>();
    // Only the medium and fallback roles are filled; bold stays unset.
    mesh->_mediumFont = MeshFont("medium");
    mesh->_fallbackFont = MeshFont("fallback");
    ui->_mediumFont = std::make_shared<Font>(Font{"medium"});
    ui->_fallbackFont = std::make_shared<Font>(Font{"fallback"});

    struct Case {
        FontType type;
        const char* got;
        const char* found;
    };
    // GetFont answers with the fallback for an unset role and for a value such as 42 that has no
    // font, while FindFont returns null in both cases. Callers that need to know whether a role
    // has its own font must therefore use FindFont.
    for (auto c : {Case{FontType::Medium, "medium", "medium"}, Case{FontType::Bold, "fallback", nullptr},
                   Case{static_cast<FontType>(42), "fallback", nullptr}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(mesh->GetFont(c.type)->Font->name, c.got);
        EXPECT_EQ(ui->GetFont(c.type)->name, c.got);
        if (c.found) {
            EXPECT_EQ(mesh->FindFont(c.type)->Font->name, c.found);
            EXPECT_EQ(ui->FindFont(c.type)->name, c.found);
        } else {
            EXPECT_EQ(mesh->FindFont(c.type), nullptr);
            EXPECT_EQ(ui->FindFont(c.type), nullptr);
        }
    }
}

TEST(LocalizationResourcesFiles, EnglishAndChineseHoldTheSameNonEmptyKeys)
{
    platform::LocalizationTable table;
    auto status = LocalizationResources::LoadFolder(table, kResources);
    ASSERT_TRUE(status) << status.error();
    EXPECT_EQ(table.LanguageCodes(), (std::vector<std::string>{"en-US", "zh-CN"}));

    // Reads a file directly and not through the table, so the keys of both languages can be
    // compared as sets. Order in the file does not matter, and an empty text is reported with its
    // file and key.
    auto keys = [](const std::string& file) {
        std::ifstream in(kResources + "/" + file);
        auto tree = nlohmann::json::parse(in);
        std::set<std::string> out;
        for (auto& [key, value] : tree.items()) {
            EXPECT_FALSE(value.get<std::string>().empty()) << file << " " << key;
            out.insert(key);
        }
        return out;
    };
    auto english = keys("en-US.json");
    EXPECT_EQ(english, keys("zh-CN.json"));
    // Equal key sets would still pass if a key were absent from both files, so these are required
    // by name.
    for (const char* key :
         {"badge_all", "mission_title", "game_feedback_matches", "ask_voxla_note_title", "ask_voxla_title",
          "ask_voxla_search_guidelines_placeholder", "ask_voxla_search_virtual_coaching_placeholder",
          "ask_voxla_search_virtual_coach_notes_placeholder"})
        EXPECT_TRUE(english.contains(key)) << key;

    table.SetCurrentLanguageCode("zh-CN");
    EXPECT_EQ(table.GetText("mission_title"), "任务");
}

TEST(LocalizationResourcesFiles, MalformedFileIsNamedInTheError)
{
    platform::testing::TestDevice device;
    auto folder = device.folder() / "texts";
    std::filesystem::create_directories(folder);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the folder is read.
    std::ofstream(folder / "aa-AA.json") << R"({"ok": "fine"})";
    // A number where a text is expected makes this file malformed, although it is valid JSON.
    std::ofstream(folder / "bb-BB.json") << R"({"count": 3})";
    std::ofstream(folder / "notes.txt") << "ignored";
    platform::LocalizationTable table;
    auto status = LocalizationResources::LoadFolder(table, folder.string());
    EXPECT_FALSE(status);
    EXPECT_NE(status.error().find("bb-BB.json"), std::string::npos);
    // One bad file fails the whole load, yet the good language read from the same folder stays in
    // the table, so a failed status does not mean an empty table. The text file is passed over
    // without an error.
    EXPECT_EQ(table.LanguageCodes(), (std::vector<std::string>{"aa-AA"}));
    // A folder that does not exist is a failure too, not an empty success.
    EXPECT_FALSE(LocalizationResources::LoadFolder(table, (folder / "missing").string()));
}
