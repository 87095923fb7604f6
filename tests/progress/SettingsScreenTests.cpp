/*
 * Drives the Settings panel and its sub-pages through real taps in a signed-in world, then checks
 * the widgets against the sources behind them: the audio manager, the core model, the localization
 * manager and the files on disk. The fixture opens the panel and waits until it has started and
 * can be tapped; ProfilePage goes one step further, to the profile sub-page. Links opened by the
 * app are read back from the fixture's URL handler. A few handlers and static helpers are called
 * directly where no tap leads to them or the exact text matters.
 */
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/testing/UiDriver.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/core/CoreGameStore.h"
#include "model/records/UserProfile.h"
#include "platform/intents/UrlHandler.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/settings/SettingPresenter.h"
#include "progress/settings/SettingReloadMainPage.h"
#include "progress/settings/SettingUserPhotoPopupPresenter.h"
#include "progress/settings/SettingUserProfilePresenter.h"
#include "services/audio/AudioManager.h"
#include "services/localization/LocalizationManager.h"
#include "services/session/PersistentService.h"
#include "services/ui/widgets/ToggleButtonPresenter.h"
#include "tests/progress/BadgesWorld.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using badges_test::BadgesWorld;
using nlohmann::json;

// The switch is a separate widget in the button's hierarchy. Callers use the result unchecked, so
// the button must have one.
ToggleButtonPresenter* SwitchOf(engine::Button* button)
{
    return button->GetComponentInChildren<ToggleButtonPresenter>();
}

// The link handler is declared after the world, so it is built once the world exists and is
// destroyed before it.
class SettingsScreen : public ::testing::Test {
protected:
    // Signs in and opens the Settings panel; the screen once started.
    SettingPresenter* Open()
    {
        if (!world.SignInWith(json::array(), json::array()))
            return nullptr;
        world.Navigation()->OpenPanel("Setting");
        SettingPresenter* screen = nullptr;
        // The panel may take several steps to appear, so the lambda looks it up again each time.
        // Waiting for IsStarted keeps the tests from reading labels and switches that are not set
        // up yet.
        if (!world.RunUntil([&] {
                screen = engine::FindObjectOfType<SettingPresenter>();
                return screen && screen->IsStarted();
            })) {
            ADD_FAILURE() << "the settings screen did not start";
            return nullptr;
        }
        world.Settle(5);
        if (!world.WaitUntilTappable())
            ADD_FAILURE() << "the loading indicator still catches touches";
        return screen;
    }

    bool Tap(const engine::Component* c)
    {
        return engine::testing::UiDriver(*world.driver).Tap(c->gameObject());
    }
    // Pages are found by their position under the content object: 0 is the main page, 1 the
    // profile and 2 the language list. Reordering the children breaks these tests.
    engine::GameObject* Page(SettingPresenter* screen, int i)
    {
        return screen->_content->transform()->GetChild(i)->gameObject();
    }
    std::shared_ptr<model::CoreGameModel> Core() { return PersistentService::Instance()->GetCoreGameModel(); }

    BadgesWorld world;
    platform::UrlHandler links;
};

TEST_F(SettingsScreen, StartsOnTheMainPageWithTheSourcesStatesShownAtOnce)
{
    auto* screen = Open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->_version->text(), "v2.0.0");
    EXPECT_TRUE(Page(screen, 0)->activeSelf());
    EXPECT_FALSE(Page(screen, 1)->activeSelf());
    EXPECT_FALSE(Page(screen, 2)->activeSelf());
    EXPECT_FALSE(screen->_language->gameObject()->activeSelf()) << "the language entry is hidden";
    // Tweens are counted by their target, the switch widget. Zero means the initial state was set
    // directly; the next test expects more than zero after a tap.
    for (auto* button : {screen->_music.Get(), screen->_soundEffect.Get(), screen->_notification.Get()})
        EXPECT_EQ(engine::tween::Tween::Count(SwitchOf(button)), 0u) << "no animation at start";
    EXPECT_TRUE(SwitchOf(screen->_music.Get())->IsShownOn());
    EXPECT_TRUE(SwitchOf(screen->_soundEffect.Get())->IsShownOn());
    // Compared with the model rather than with a fixed value, as the setting comes from the
    // trainee's data.
    EXPECT_EQ(SwitchOf(screen->_notification.Get())->IsShownOn(), Core()->UserSetting().Notification());
}

TEST_F(SettingsScreen, EachSwitchTurnsItsSourceToTheOppositeOfWhatTheSourceSaysAtTheTap)
{
    auto* screen = Open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(Tap(screen->_music.Get()));
    EXPECT_FALSE(AudioManager::MusicEnabled());
    EXPECT_FALSE(SwitchOf(screen->_music.Get())->IsShownOn());
    EXPECT_GT(engine::tween::Tween::Count(SwitchOf(screen->_music.Get())), 0u) << "the tap animates";
    world.Settle(10);

    // The source changed behind the widget's back: the next tap follows the source.
    AudioManager::MuteSFX(true);
    // The effects are muted while the widget still shows on. A tap that inverted the widget would
    // leave them off; one that inverts the source turns them on, and the widget ends up on as
    // well.
    ASSERT_TRUE(SwitchOf(screen->_soundEffect.Get())->IsShownOn());
    ASSERT_TRUE(Tap(screen->_soundEffect.Get()));
    EXPECT_TRUE(AudioManager::SFXEnalbe());
    EXPECT_TRUE(SwitchOf(screen->_soundEffect.Get())->IsShownOn());

    const std::string cache = world.DataFolder() + "/combinedModules/" + model::CoreGameStore::kFileName;
    // Removed first, so that finding the file after the tap proves that this tap wrote it.
    // Removing a file that does not exist is no error here.
    std::filesystem::remove(cache);
    const bool before = Core()->UserSetting().Notification();
    ASSERT_TRUE(Tap(screen->_notification.Get()));
    EXPECT_EQ(Core()->UserSetting().Notification(), !before);
    EXPECT_EQ(SwitchOf(screen->_notification.Get())->IsShownOn(), !before);
    EXPECT_TRUE(std::filesystem::exists(cache)) << "the core model's cache is saved";
}

TEST_F(SettingsScreen, FeedbackOpensAMailtoWithTheEscapedBodyAndTheHelpCentreItsPage)
{
    auto* screen = Open();
    ASSERT_TRUE(screen);
    // The address holds a plus and an at sign, so both must come back escaped, as %2b and %40.
    Core()->GetUserProfile()->Email = "a+b@example.com";
    ASSERT_TRUE(Tap(screen->_feedback.Get()));
    ASSERT_TRUE(Tap(screen->_faq.Get()));
    ASSERT_EQ(links.opened().size(), 2u);
    const auto& mail = links.opened()[0];
    EXPECT_EQ(mail.handler, platform::UrlHandler::Handler::Mail);
    const std::string prefix = "mailto:feedback@voxla.local?subject=Feedback&body=";
    ASSERT_TRUE(mail.url.starts_with(prefix)) << mail.url;
    const std::string body = mail.url.substr(prefix.size());
    // The first body line is 44 dashes, a blank and a line feed. Dashes stay as they are, while
    // the blank and the line feed become %20 and %0a.
    EXPECT_TRUE(body.starts_with(std::string(44, '-') + "%20%0a")) << body;
    EXPECT_NE(body.find("%0aa%2bb%40example.com%0a"), std::string::npos) << body;
    EXPECT_NE(body.find("App%20Version%3a%202.0.0"), std::string::npos) << body;
    // The address's own plus is escaped too, so a plus found here could only be a blank encoded
    // the way forms do it.
    EXPECT_EQ(body.find('+'), std::string::npos) << "blanks travel as %20";
    EXPECT_EQ(links.opened()[1].url, world.server.BaseUrl() + "help-centre");
    EXPECT_EQ(links.opened()[1].handler, platform::UrlHandler::Handler::Browser);
}

TEST(SettingsMail, EscapingAndTheBodyLines)
{
    struct Case {
        const char* text;
        const char* escaped;
    };
    // The escapes use lower-case hex digits and work on bytes: ü is two bytes in UTF-8, C3 and BC,
    // and so becomes two escapes.
    for (const Case& c : {Case{"Feedback", "Feedback"}, Case{"a b", "a%20b"}, Case{"a+b", "a%2bb"},
                          Case{"x\ny", "x%0ay"}, Case{"ü", "%c3%bc"}, Case{"", ""}})
        EXPECT_EQ(SettingPresenter::MyEscapeURL(c.text), c.escaped) << c.text;
    // A trainee without an e-mail address: the third line is empty.
    EXPECT_EQ(SettingPresenter::FeedbackBody("u1", "", "2.0.0", "Linux"),
              std::string(44, '-') + " \nu1\n\nApp Version: 2.0.0\nDevice Model: Linux\n\n\n");
}

TEST_F(SettingsScreen, TheLanguagePageSelectsTheCurrentLanguageAndAChoiceSwitchesTheApp)
{
    auto* screen = Open();
    ASSERT_TRUE(screen);
    // The hidden entry keeps its handler.
    screen->_language->gameObject()->SetActive(true);
    world.Settle(1);
    ASSERT_TRUE(Tap(screen->_language.Get()));
    ASSERT_TRUE(Page(screen, 2)->activeSelf());
    // Opening a sub-page does not hide the main page, so a check for the sub-page must look at the
    // sub-page itself.
    EXPECT_TRUE(Page(screen, 0)->activeSelf()) << "the sub-page lies over the main page";
    auto* list = screen->_languageDropdown.Get();
    ASSERT_EQ(list->options().size(), 2u);
    EXPECT_EQ(list->options()[0].text, "English");
    EXPECT_EQ(list->options()[1].text, "ChineseSimplified");
    EXPECT_EQ(list->value(), 0);

    list->Show();
    // The second option's label is a language name, while the manager reports the code that
    // belongs to it, zh-CN.
    list->Choose(1);
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "zh-CN");

    // Reopened, the list shows the current language again; a current language the list does not
    // have selects the first option.
    screen->OnLoadSettingLanguage();
    EXPECT_EQ(list->value(), 1);
    // Takes the second language away while it is still the current one. Loading the page again
    // rebuilds the options from this list, finds no match and falls back to index 0.
    LocalizationManager::Instance()->Languages.erase(LocalizationManager::Instance()->Languages.begin() + 1);
    screen->OnLoadSettingLanguage();
    EXPECT_EQ(list->value(), 0);
    ASSERT_EQ(list->options().size(), 1u);

    auto* back = Page(screen, 2)->GetComponent<SettingReloadMainPage>()->_back.Get();
    ASSERT_TRUE(Tap(back));
    EXPECT_FALSE(Page(screen, 2)->activeSelf());
    EXPECT_TRUE(Page(screen, 0)->activeSelf());
}

// Whether the identity service answers or not, the trainee lands on sign-in with nothing left.
TEST_F(SettingsScreen, LogoutEndsOnSignInWithTheLocalDataClearedWhetherOrNotTheServiceAnswers)
{
    // Each pass is a whole run of its own, from sign-in to logout, so the second one also shows
    // that a new sign-in works after the data was cleared.
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the logout fails" : "the logout succeeds");
        auto* screen = Open();
        ASSERT_TRUE(screen);
        // Injected only once the screen is open, and for a single request, so the sign-in of this
        // pass is not affected.
        if (fails)
            world.server.InjectFault("GET", "/v2/logout", devserver::Fault{.status = 500, .times = 1});
        ASSERT_TRUE(Tap(screen->_logOut.Get()));
        ASSERT_TRUE(world.RunUntilScene("Login", 20));
        // Exactly one request, even when it fails: the logout is not retried. The count holds in
        // the second pass because the record is cleared at the end of the first.
        EXPECT_EQ(world.Count("GET", "/v2/logout"), 1u);
        EXPECT_FALSE(std::filesystem::exists(world.TokenFile()));
        EXPECT_FALSE(std::filesystem::exists(world.DataFolder() + "/combinedModules/" +
                                             model::CoreGameStore::kFileName));
        EXPECT_FALSE(platform::PlayerPrefs::HasKey("RecentPanel"));
        // This line is logged in both passes; the service's answer changes only the message
        // checked next and its severity.
        EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Log, "Logged out"));
        EXPECT_TRUE(world.driver->log().Contains(fails ? engine::LogType::Warning : engine::LogType::Log,
                                                 fails ? "User logout failed!" : "User logout success!"));
        // The run ends before the record is cleared, so requests made while it ends do not count
        // in the next pass either.
        world.EndRun();
        world.server.ClearRequests();
    }
}

class ProfilePage : public SettingsScreen {
protected:
    // Also sets the screen member, which the tests need later to reach the other pages. Null when
    // the panel, the tap or the page's start fails, so callers assert on the result.
    SettingUserProfilePresenter* OpenProfile()
    {
        screen = Open();
        if (!screen || !Tap(screen->_userProfile.Get()))
            return nullptr;
        auto* page = Page(screen, 1)->GetComponent<SettingUserProfilePresenter>();
        // The page is inactive until its entry is tapped, so its start has to be waited for
        // separately from the screen's.
        if (!world.RunUntil([&] { return page->IsStarted(); }))
            return nullptr;
        world.Settle(2);
        return page;
    }
    // Looks the block up by name under the page; the name must exist, as the result is used
    // unchecked.
    engine::GameObject* Block(SettingUserProfilePresenter* page, const char* name)
    {
        return page->transform()->Find(name)->gameObject();
    }

    SettingPresenter* screen{nullptr};
};

TEST_F(ProfilePage, EditThenSaveShowsTheEarlierLabelsAndOnlyTheSaveContactStepChangesThem)
{
    auto* page = OpenProfile();
    ASSERT_TRUE(page);
    const auto profile = Core()->GetUserProfile();
    // A copy, not another pointer to the record: the checks at the end compare the live record
    // with these values.
    const UserProfile before = *profile;
    EXPECT_EQ(page->_userNameOnHeader->text(), before.Name);
    EXPECT_EQ(page->_contactEmailAddress->text(), before.Email);
    EXPECT_EQ(page->_userJob->text(), before.Job);

    ASSERT_TRUE(Tap(page->_buttonEditUserContact.Get()));
    EXPECT_FALSE(Block(page, "SettingContact")->activeSelf());
    EXPECT_TRUE(Block(page, "SettingContactEdit")->activeSelf());
    EXPECT_EQ(page->_editContactName->text(), before.Name);
    page->_editContactName->SetText("Renamed");
    page->_editContactMobilePhone->SetText("+1 555");

    // Saving only swaps the edit block for the read-only one, so the label still shows the earlier
    // name although the field holds "Renamed".
    ASSERT_TRUE(Tap(page->_save.Get()));
    EXPECT_TRUE(Block(page, "SettingContact")->activeSelf());
    EXPECT_FALSE(Block(page, "SettingContactEdit")->activeSelf());
    EXPECT_EQ(page->_contactName->text(), before.Name);

    // Called directly because the tap on Save does not lead here. It carries the edited texts to
    // the labels and the header, but not to the profile record.
    page->OnSettingSaveContact();
    EXPECT_EQ(page->_contactName->text(), "Renamed");
    EXPECT_EQ(page->_userNameOnHeader->text(), "Renamed");
    EXPECT_EQ(page->_contactMobilePhone->text(), "+1 555");
    EXPECT_EQ(profile->Name, before.Name) << "the profile record is unchanged";
    EXPECT_EQ(profile->PhoneNumber, before.PhoneNumber);
}

TEST_F(ProfilePage, LeavingThePanelReturnsToReadOnlyAndThePhotoPopupClosesOnItsButton)
{
    auto* page = OpenProfile();
    ASSERT_TRUE(page);
    ASSERT_TRUE(Tap(page->_buttonEditUserContact.Get()));
    ASSERT_TRUE(Block(page, "SettingContactEdit")->activeSelf());
    world.Navigation()->OpenPanel("Training");
    world.Settle(2);
    world.Navigation()->OpenPanel("Setting");
    // The entry can be active itself while a parent is hidden, so the wait looks at the whole
    // hierarchy to tell that the panel is back.
    ASSERT_TRUE(world.RunUntil([&] { return screen->_userProfile->gameObject()->activeInHierarchy(); }));
    world.Settle(5);
    ASSERT_TRUE(world.WaitUntilTappable());
    // Editing was left without saving, yet the read-only block is back: leaving the panel resets
    // the page.
    EXPECT_TRUE(Block(page, "SettingContact")->activeSelf());
    EXPECT_FALSE(Block(page, "SettingContactEdit")->activeSelf());
    EXPECT_FALSE(Page(screen, 1)->activeSelf()) << "each entry opens the main page";

    // The profile page was closed by the return to the panel, so it has to be opened again before
    // its photo button can be tapped.
    ASSERT_TRUE(Tap(screen->_userProfile.Get()));
    ASSERT_TRUE(Tap(page->_buttonEditUserPhoto.Get()));
    auto* popup = page->_chooseUserPhotoPopup.Get();
    ASSERT_TRUE(popup->activeSelf());
    auto* photo = popup->GetComponent<SettingUserPhotoPopupPresenter>();
    ASSERT_TRUE(Tap(photo->_choosePhoto.Get()));
    EXPECT_FALSE(popup->activeSelf());
}

} // namespace
