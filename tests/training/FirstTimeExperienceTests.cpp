// The first-time experience in the "Main" scene against the sample backend, and its slide shows
// and popups on their own.
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/render/Sprite.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/records/FtxContextScreenData.h"
#include "model/records/UserProfile.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/TestDevice.h"
#include "scenes/FtxPanels.h"
#include "services/consent/GDPRPopupPresenter.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"
#include "services/ui/UiLayout.h"
#include "tests/services/SignInTestSupport.h"
#include "training/ftx/ContextDeck.h"
#include "training/ftx/ContextSliders.h"
#include "training/ftx/ContextSliders2.h"
#include "training/ftx/FTXPanelPresenter.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace {

using nlohmann::json;

// Checks the first-time experience from the trainee's profile to the requests and analytics events
// it ends in. FtxWorld edits the profile on the sample backend, starts the app and waits for the
// essential data, so edits go in before the start and panel objects are looked up after it. The
// tests then move simulated time past the one-second wait, press buttons directly and compare the
// open panel, the PUT requests and the stored consent. The two slide shows also run on a bare
// Canvas without a backend, fed with records built in code.
json Screens(int n)
{
    // Starting from json::array() makes zero screens an empty array; a default json value would be
    // null.
    json screens = json::array();
    for (int i = 0; i < n; ++i)
        screens.push_back({{"ContentfulId", "s" + std::to_string(i)},
                           {"Name", "Screen " + std::to_string(i)},
                           {"Description", "Slide " + std::to_string(i)}});
    return screens;
}

// A sign-in world with analytics recorded beside it. Start has to succeed before Ftx() is
// dereferenced, since the panel comes with the "Main" scene.
class FtxWorld : public signin_test::SignInWorld {
public:
    // Serves the trainee's profile as edited, then starts the app and runs until the panel has
    // done its entry (the essential data is in and its first step is due).
    bool Start(const std::function<void(json& profile)>& edit, bool consentGivenBefore = false)
    {
        const std::string trainee = backend->TraineeId();
        // The whole basic info is read, only its UserProfile part is handed out by reference, and
        // the whole is written back, so the rest of the sample data stays as served.
        json basic = backend->training().BasicInfo(trainee);
        edit(basic["UserProfile"]);
        backend->training().SetBasicInfo(trainee, basic);
        // Consent from an earlier run is imitated by its stored preference, the string "true",
        // which has to be there before StartRun so that the app finds it.
        if (consentGivenBefore)
            platform::PlayerPrefs::SetString(std::string(UserProfile::GdprPreferenceKey), "true");
        StartRun();
        // The order of the two waits matters: && runs the second one only after "Main" is reached,
        // and its lambda uses PersistentService's instance without a null check.
        return RunUntilScene("Main", 20) &&
               RunUntil(
                   [] {
                       return PersistentService::Instance()->GetCoreGameModel()->IsBasicInfoDownloadDone();
                   },
                   20);
    }

    // The argument true takes in inactive objects, so the panel can still be found once navigation
    // has moved to another one.
    FTXPanelPresenter* Ftx() const { return engine::FindObjectOfType<FTXPanelPresenter>(true); }
    std::string Panel() const
    {
        // No navigation or no open panel gives an empty string, so a RunUntil condition can poll
        // this while scenes and panels are changing.
        auto* navigation = NavigationController::Instance();
        auto* panel = navigation ? navigation->currentPanel() : nullptr;
        return panel ? panel->panelName : std::string();
    }
    // A missing object counts as not shown. An EXPECT_FALSE on this therefore also passes for an
    // empty reference, and a hidden parent hides its children.
    bool Shown(const engine::Ref<engine::GameObject>& go) const { return go && go->activeInHierarchy(); }
    size_t FirstTimePlayPuts() const { return server.Requests("PUT", "/Users/FirstTimePlay").size(); }
    // The custom events of the given names, each with its properties, in the order sent; the
    // panels opened afterwards send their own, which these tests leave aside.
    std::vector<std::string> Events(const std::set<std::string>& names) const
    {
        std::vector<std::string> events;
        // Entries that are not LogCustomEvent are dropped before their name is read. Each result
        // is the name, a space and the properties as compact JSON, a form the regular expressions
        // below depend on.
        for (const auto& call : analytics.calls())
            if (call["call"] == "LogCustomEvent" && names.contains(call["name"].get<std::string>()))
                events.push_back(call["name"].get<std::string>() + " " + call["properties"].dump());
        return events;
    }

    // The folder comes from the inherited device, which is constructed before this member because
    // base classes come first.
    platform::AnalyticsSdk analytics{(device.folder() / "analytics").string(), "key"};
};

} // namespace

// Two separate reasons skip the experience: the finished flag, or a company without content. The
// program type then decides which panel opens, and no completion is reported to the backend in
// either case.
TEST(FirstTimeExperience, PassesThroughWhenFinishedOrWithoutContentAndSendsNothing)
{
    struct Case {
        const char* name;
        // Written to IsFirstTimePlay, where true means that the experience has been finished, not
        // that it is still due.
        bool finished;
        bool content;
        // 0 opens Training and 1 opens Program. 7 is outside the known types: it also ends in
        // Program, but with an error in the log.
        int programType;
        const char* opens;
    };
    const Case cases[] = {
        {"finished, pilot", true, true, 0, "Training"},
        {"no content, pilot", false, false, 0, "Training"},
        {"finished, foundation", true, true, 1, "Program"},
        {"finished, unknown type", true, true, 7, "Program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per row keeps requests and log lines of one case out of the next one's
        // counts.
        FtxWorld world;
        ASSERT_TRUE(world.Start([&](json& profile) {
            profile["IsFirstTimePlay"] = c.finished;
            profile["Company"]["ProgramType"] = c.programType;
            // Here the key itself is removed. An empty ContextScreens list inside existing content
            // is a different case, tested further down, and still asks for consent.
            if (!c.content)
                profile["Company"].erase("FtxContentfulData");
        }));
        ASSERT_TRUE(world.RunUntil([&] { return world.Panel() == c.opens; }, 10)) << world.Panel();
        // Gives a late request time to arrive; without it the zero below could be read too early.
        world.Settle();
        EXPECT_EQ(world.FirstTimePlayPuts(), 0u);
        EXPECT_FALSE(world.Ftx()->_gDPRPopup) << "the panel is emptied";
        // Of the four rows only type 7 exceeds 1, so the other three check that the message is
        // absent.
        const bool invalid = c.programType > 1;
        EXPECT_EQ(world.driver->log().Contains(engine::LogType::Error, "Invalid package type !!!"), invalid);
    }
}

// Without stored consent the popup has to be answered before the slides appear. Continue stores
// the answer locally and reports it to the backend, while the experience itself stays unfinished.
TEST(FirstTimeExperience, ConsentComesFirstAndItsContinueLeadsToTheSlides)
{
    FtxWorld world;
    ASSERT_TRUE(world.Start([](json& profile) {
        profile["IsFirstTimePlay"] = false;
        profile["Company"]["FtxContentfulData"]["ContextScreens"] = Screens(3);
    }));
    auto* ftx = world.Ftx();
    world.driver->Advance(0.5);
    EXPECT_FALSE(world.Shown(ftx->_gDPRPopup->gameObject())) << "the first step waits a second";
    // 0.5 + 0.6 = 1.1 s, just past the one-second wait that the previous check saw still running.
    world.driver->Advance(0.6);
    auto* popup = ftx->_gDPRPopup.Get();
    ASSERT_TRUE(world.Shown(popup->gameObject()));
    EXPECT_TRUE(world.Shown(ftx->_welcomeSpashScreen->gameObject()));
    EXPECT_FALSE(world.Shown(ftx->_contextSliderScreen));
    EXPECT_EQ(ftx->_ftxTitle->text(), "Welcome");

    auto* next = ftx->_gDPRContinueButton.Get();
    // Continue starts disabled, which is why the privacy policy button is pressed before it.
    EXPECT_FALSE(next->IsInteractable());
    popup->_privacyPolicyButton->Press();
    next->Press();
    EXPECT_FALSE(world.Shown(popup->gameObject()));
    // Time is not advanced after the press, so the change from popup to slides has to happen
    // within the press itself.
    ASSERT_TRUE(world.Shown(ftx->_contextSliderScreen));
    EXPECT_TRUE(world.Shown(ftx->_exitButton->gameObject()));
    // The local preference holds "true" at once, while the request needs time and is waited for.
    // It carries "True" with a capital, so the two spellings must not be mixed up.
    EXPECT_EQ(platform::PlayerPrefs::GetString(std::string(UserProfile::GdprPreferenceKey)), "true");
    ASSERT_TRUE(
        world.RunUntil([&] { return !world.server.Requests("PUT", "/Users/TermsAndPolicy").empty(); }));
    EXPECT_EQ(world.server.Requests("PUT", "/Users/TermsAndPolicy")[0].Param("accepted"), "True");
    EXPECT_EQ(world.FirstTimePlayPuts(), 0u) << "not finished yet";
}

// With consent already stored the popup is skipped. Leaving by the slides' own button or by the
// panel's exit button has the same result: Training opens, the finish is reported, and two events
// are sent.
TEST(FirstTimeExperience, EarlierConsentShowsTheSlidesAfterASecondAndEitherButtonFinishes)
{
    for (const char* button : {"let go", "exit"}) {
        SCOPED_TRACE(button);
        FtxWorld world;
        ASSERT_TRUE(world.Start(
            [](json& profile) {
                profile["IsFirstTimePlay"] = false;
                profile["Company"]["FtxContentfulData"]["ContextScreens"] = Screens(3);
            },
            true));
        auto* ftx = world.Ftx();
        world.driver->Advance(1.1);
        ASSERT_TRUE(world.Shown(ftx->_contextSliderScreen));
        // The popup object still exists at this point but is hidden; the panel is emptied only
        // when the experience ends.
        EXPECT_FALSE(world.Shown(ftx->_gDPRPopup->gameObject()));
        auto* slides = ftx->_contextSliderScreen->GetComponent<ContextSliders2>();

        (std::string(button) == "exit" ? ftx->_exitButton : slides->_letgoButton)->Press();
        ASSERT_TRUE(world.RunUntil([&] { return world.Panel() == "Training"; }, 10));
        // Waited for apart from the panel change, so the test does not depend on which of the two
        // comes first.
        ASSERT_TRUE(world.RunUntil([&] { return world.FirstTimePlayPuts() == 1; }));
        EXPECT_EQ(world.server.Requests("PUT", "/Users/FirstTimePlay")[0].Param("finished"), "True");
        EXPECT_TRUE(PersistentService::Instance()->GetCoreGameModel()->GetUserProfile()->IsFirstTimePlay);
        // The names form a set, but the result keeps the order of sending: completion first, then
        // the policy event, which is sent even though consent was given earlier.
        const auto events = world.Events({"user_ftx_completed", "term_policy_accepted"});
        const std::regex completed(
            R"re(user_ftx_completed \{"complete_time":"\d{4}-\d\d-\d\d \d\d:\d\d [AP]M"\})re");
        const std::regex accepted(
            R"re(term_policy_accepted \{"accept_time":"\d{4}-\d\d-\d\d \d\d:\d\d [AP]M"\})re");
        // An assertion rather than an expectation, because the lines below index both entries.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_TRUE(std::regex_match(events[0], completed)) << events[0];
        EXPECT_TRUE(std::regex_match(events[1], accepted)) << events[1];
        EXPECT_EQ(world.Ftx()->transform()->childCount(), 0) << "the panel is emptied";
    }
}

// Content is present, so consent is still asked for; the list of screens is empty, so Continue
// goes straight to the finish instead of to the slides.
TEST(FirstTimeExperience, ContentWithoutContextScreensFinishesAfterTheConsent)
{
    FtxWorld world;
    ASSERT_TRUE(world.Start([](json& profile) {
        profile["IsFirstTimePlay"] = false;
        profile["Company"]["FtxContentfulData"]["ContextScreens"] = json::array();
    }));
    world.driver->Advance(1.1);
    auto* popup = world.Ftx()->_gDPRPopup.Get();
    ASSERT_TRUE(world.Shown(popup->gameObject()));
    popup->_privacyPolicyButton->Press();
    popup->_continueButton->Press();
    ASSERT_TRUE(
        world.RunUntil([&] { return world.Panel() == "Training" && world.FirstTimePlayPuts() == 1; }));
}

namespace {

// Only Description is filled in, since the slide text is what these tests compare.
std::vector<std::shared_ptr<FtxContextScreenData>> ScreenRecords(int n)
{
    std::vector<std::shared_ptr<FtxContextScreenData>> screens;
    for (int i = 0; i < n; ++i) {
        auto screen = std::make_shared<FtxContextScreenData>();
        screen->Description = "Slide " + std::to_string(i);
        screens.push_back(screen);
    }
    return screens;
}

// The smallest setting for a slide show. Members are built in the order written, so the device and
// the driver exist before the root canvas is created, and they are destroyed after it.
struct Canvas {
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    engine::GameObject* root{UiLayout::Canvas("Root", 0)};
};

} // namespace

// The first and the last slide are fixed and take the first and the last record, so one record
// fills both and gives two slides. Five records give these two and three more between them, with
// as many marks as slides.
TEST(ContextSlides, OneSlidePerScreenWithTheFixedFirstAndLastAndAMarkEach)
{
    struct Case {
        int screens;
        std::vector<std::string> slides;
        size_t marks;
    };
    const Case cases[] = {
        {1, {"Slide 0", "Slide 0"}, 2},
        {2, {"Slide 0", "Slide 1"}, 2},
        {3, {"Slide 0", "Slide 1", "Slide 2"}, 3},
        {5, {"Slide 0", "Slide 1", "Slide 2", "Slide 3", "Slide 4"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screens);
        Canvas canvas;
        auto* ftx = FtxPanels::BuildScreen(UiLayout::Stretched("Panel", canvas.root));
        auto* screen = ftx->_contextSliderScreen.Get();
        // Switched on by hand, because no consent step runs here to open it.
        screen->SetActive(true);
        auto* slides = screen->GetComponent<ContextSliders2>();
        int over = 0;
        auto connection = slides->OnOverDecks.Connect([&] { ++over; });
        slides->Init(ScreenRecords(c.screens), nullptr);
        canvas.driver.Steps(2);
        std::vector<std::string> shown;
        for (auto* page : slides->_horizontalScrollSnap->pages())
            shown.push_back(page->GetComponent<ContextDeck>()->_contextDescription->text());
        EXPECT_EQ(shown, c.slides);
        EXPECT_EQ(slides->markCount(), c.marks);
        EXPECT_TRUE(slides->_pagination->activeSelf());
        // Pressed without scrolling, so even with five slides the button ends the show from the
        // first one, and signals it once.
        slides->_letgoButton->Press();
        EXPECT_EQ(over, 1);
    }
}

// Three slides need three presses: two move on, and the third, on the last slide, ends the show.
// The incoming slide takes one second and the outgoing one two, so the button stays locked for the
// longer of them.
TEST(ContextSlides, TheOlderSlideShowMovesOneSlideOnPerContinueAndEndsAfterTheLast)
{
    Canvas canvas;
    auto* show = FtxPanels::BuildOlderSlideShow(canvas.root);
    show->gameObject()->SetActive(true);
    int over = 0;
    auto connection = show->OnOverDecks.Connect([&] { ++over; });
    show->Init(ScreenRecords(3));
    canvas.driver.Steps(1);
    // The three marker positions are read before the first move and serve as the expected values
    // from here on.
    const auto shownAt = show->_showPosition->position();
    const auto startAt = show->_startPosition->position();
    const auto endAt = show->_endPosition->position();
    ASSERT_EQ(show->deckCount(), 3);
    EXPECT_EQ(show->Deck(0)->transform()->position(), shownAt);
    EXPECT_EQ(show->Deck(1)->transform()->position(), startAt);

    auto* next = show->_continueButton.Get();
    next->Press();
    EXPECT_FALSE(next->IsInteractable());
    canvas.driver.Advance(1.1);
    EXPECT_EQ(show->Deck(1)->transform()->position(), shownAt) << "in over a second";
    EXPECT_NE(show->Deck(0)->transform()->position(), endAt) << "out over two";
    // 1.1 + 1.0 = 2.1 s since the press: the outgoing slide has arrived too, and the button is
    // free again.
    canvas.driver.Advance(1.0);
    EXPECT_EQ(show->Deck(0)->transform()->position(), endAt);
    EXPECT_TRUE(next->IsInteractable());
    next->Press();
    canvas.driver.Advance(2.1);
    next->Press();
    EXPECT_EQ(over, 1);
    // Ids count from zero, so 2 is the last of three; the final press raises the event without
    // raising the id.
    EXPECT_EQ(show->sliderId(), 2);
    EXPECT_TRUE(canvas.driver.log().Contains(engine::LogType::Log, "Is Last deck"));
}

// Drives the panel's remaining popups by calling them directly. The employee popup closes the
// profile screen on a timer, and the ready-to-start button finishes the experience just as the
// slide buttons do.
TEST(ContextSlides, TheProfilePopupGivesWayToTheSlidesAndReadyToStartFinishes)
{
    FtxWorld world;
    ASSERT_TRUE(world.Start(
        [](json& profile) {
            profile["IsFirstTimePlay"] = false;
            profile["Company"]["FtxContentfulData"]["ContextScreens"] = Screens(2);
        },
        true));
    auto* ftx = world.Ftx();
    world.driver->Advance(1.1);
    // The flow with stored consent has already gone to the slides, so the profile screen is opened
    // by hand to give the popup something to close.
    ftx->_selectProfileScreen->SetActive(true);
    auto avatar = engine::Sprite::Placeholder("avatar", 8, 8);
    ftx->ShowEmployeePopup(avatar);
    EXPECT_TRUE(world.Shown(ftx->_selectProfileEmployPopup));
    EXPECT_EQ(ftx->_ftxEmployeePopupIcon->sprite(), avatar);
    world.driver->Advance(2.1);
    EXPECT_FALSE(world.Shown(ftx->_selectProfileScreen));
    EXPECT_TRUE(world.Shown(ftx->_contextSliderScreen));

    ftx->ShowReadyToStartPopup();
    EXPECT_TRUE(world.Shown(ftx->_readyToStartPopup));
    ftx->_readyToStartLetgoButton->Press();
    ASSERT_TRUE(
        world.RunUntil([&] { return world.Panel() == "Training" && world.FirstTimePlayPuts() == 1; }));
}
