/*
 * Drives the navigation controller through a scene built by MainNavigationLayout and checks which
 * panel shows, which bar button is highlighted, and what is recorded. FakeShell takes the place of
 * the scene and session ports: it supplies the held panel name and the mission flag and notes what
 * the controller sends back. Other state passes through PlayerPrefs, where the controller keeps
 * the recent panels. The fixture loads the scene and steps one frame before each test, so a test
 * begins with Opening shown and nothing recorded.
 */
#include "engine/Application.h"
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/TestDevice.h"
#include "scenes/MainNavigationLayout.h"
#include "services/audio/AudioManager.h"
#include "services/navigation/NavigationController.h"
#include "services/theming/SalesCategoryManager.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using engine::testing::UiDriver;
using platform::PlayerPrefs;

namespace {

// Stands where the scene-state keeper and the session will be.
struct FakeShell : Component, INavigationScenes, INavigationSession {
    // A test may set held directly, which adds nothing to recorded; a call to SetCurrentPanel
    // changes both. The tests of ShowPreviousSession rely on this to supply a name without a panel
    // having been opened.
    std::string held;
    std::vector<std::string> recorded;
    int resets{0};
    bool showMission{false};

    std::string GetCurrentPanelName() const override { return held; }
    void SetCurrentPanel(const std::string& panel) override
    {
        held = panel;
        recorded.push_back(panel);
    }
    void ResetSessionIndex() override { ++resets; }
    bool IsShowMission() const override { return showMission; }
};

// Notes what the controller says when its panel is shown.
struct ShownProbe : Component {
    // One entry for each enabling, so the size tells how often the panel was shown and the values
    // tell what AutoSelectEpisode was at that moment.
    std::vector<bool> autoSelectAtEnable;

protected:
    void OnEnable() override
    {
        autoSelectAtEnable.push_back(NavigationController::Instance()->AutoSelectEpisode);
    }
};

const Color kActive{1, 1, 1, 1};
const Color kInactive{0.5f, 0.5f, 0.5f, 1};

// Builds the device before the driver and the driver before ui, which holds on to it. The raw
// pointers stay null until SetUp has run the scene callback.
struct NavigationFixture : ::testing::Test {
    platform::testing::TestDevice device;
    TestDriver driver;
    UiDriver ui{driver};
    NavigationController* nav{nullptr};
    FakeShell* shell{nullptr};
    GameObject* canvas{nullptr};

    void SetUp() override
    {
        driver.LoadScene("Main", [&](Scene&) {
            shell = GameObject::Create("Shell")->AddComponent<FakeShell>();
            GameObject::Create("EventSystem")->AddComponent<EventSystem>();
            canvas = GameObject::CreateWith<RectTransform>("Canvas");
            canvas->AddComponent<Canvas>();
            nav = MainNavigationLayout::Build(canvas);
        });
        driver.Step(); // Start opens "Opening"
    }

    // The name must be that of a panel below AppRoot. Shown dereferences the result at once, so a
    // wrong name is not reported as a hidden panel.
    GameObject* PanelObject(const std::string& name) { return driver.Find("Canvas/AppRoot/" + name); }
    bool Shown(const std::string& name) { return PanelObject(name)->activeSelf(); }
    // The null check lets a test with no current panel fail on a comparison instead of
    // dereferencing null.
    std::string Current() { return nav->currentPanel() ? nav->currentPanel()->panelName : ""; }
    // Counts over the controller's own list. Expecting 1 after a change catches a previous panel
    // left showing, which a look at the new panel alone would miss.
    int ShownCount()
    {
        int n = 0;
        for (auto& p : nav->panels)
            n += p.panelObject->activeSelf() ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(NavigationFixture, StartsOnOpeningWithEveryOtherPanelHidden)
{
    EXPECT_EQ(NavigationController::Instance(), nav);
    EXPECT_EQ(Current(), "Opening");
    EXPECT_EQ(ShownCount(), 1);
    // Opening is shown by the controller itself at start and must not replace the panel the shell
    // remembers.
    EXPECT_TRUE(shell->recorded.empty());
    // The training button is highlighted from the start, although the panel shown is Opening.
    EXPECT_EQ(nav->currentNavigationButton(), nav->trainingButtonImage.Get());
    EXPECT_FALSE(Application::multiTouchEnabled());
    EXPECT_NE(nav->TrainingButton.Get(), nullptr);
    EXPECT_NE(nav->ActionLearningButton.Get(), nullptr);
}

TEST_F(NavigationFixture, EachCategoryHighlightsRecordsAndRemembers)
{
    struct Case {
        Category category;
        const char* panel;
        // Null means that the category has no button of its own, so the highlight must stay where
        // it was.
        Graphic* button;
        const char* recorded; // empty: not recorded
        const char* home;
        const char* actionLearning;
    };
    // The rows hold the live graphics of this scene, so the table can be built only once SetUp has
    // filled nav. Several panels share a button: Program uses the training one, Briefs the
    // guideline one, MissionFTX the badges one and Missions the action learning one.
    const Case cases[] = {
        {Category::Welcome, "Welcome", nullptr, "", "", ""},
        {Category::Training, "Training", nav->trainingButtonImage.Get(), "Training", "Training", ""},
        {Category::Library, "Library", nav->libraryButtonImage.Get(), "Library", "", ""},
        {Category::Performance, "Performance", nav->performanceButtonImage.Get(), "Performance", "", ""},
        {Category::Badges, "Badges", nav->badgesButtonImage.Get(), "Badges", "", ""},
        {Category::Settings, "Setting", nav->settingsButtonImage.Get(), "Setting", "", ""},
        {Category::CongratsBadge, "CongratsBadge", nullptr, "", "", ""},
        {Category::Program, "Program", nav->trainingButtonImage.Get(), "Program", "Program", ""},
        {Category::MorePackage, "MorePackage", nullptr, "", "", ""},
        {Category::LoadingModule, "LoadingModule", nullptr, "LoadingModule", "", ""},
        {Category::Guidelines, "Guidelines", nav->guidelineButtonImage.Get(), "Guidelines", "", ""},
        {Category::Briefs, "Briefs", nav->guidelineButtonImage.Get(), "Briefs", "", ""},
        {Category::FTX, "FTX", nullptr, "FTX", "", ""},
        {Category::SeasonTrailer, "SeasonTrailer", nullptr, "", "", ""},
        {Category::MissionFTX, "MissionFTX", nav->badgesButtonImage.Get(), "MissionFTX", "", ""},
        {Category::ActionLearning, "ActionLearning", nav->actionLearningButtonImage.Get(), "ActionLearning",
         "", "ActionLearning"},
        {Category::Missions, "Missions", nav->actionLearningButtonImage.Get(), "Missions", "", "Missions"},
        {Category::AskVoxla, "AskVoxla", nav->askVoxlaButtonImage.Get(), "AskVoxla", "", ""},
        {Category::LoadingActionModule, "LoadingActionModule", nullptr, "LoadingActionModule", "", ""},
        {Category::Notes, "Notes", nullptr, "Notes", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        // From a neutral start: the Opening panel, the training graphic highlighted, nothing stored.
        nav->OpenPanel("Opening");
        nav->SelectNavigationButton(nav->trainingButtonImage.Get());
        // Without this the rows would affect each other: Training stores RecentHomePanel, and the
        // Library row after it expects nothing there.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        shell->recorded.clear();
        // Read after the reset, so it is the training graphic in each pass. A row without a button
        // is compared with it below.
        Graphic* before = nav->currentNavigationButton();

        nav->OpenPanel(c.category, false);
        EXPECT_EQ(Current(), c.panel);
        EXPECT_TRUE(Shown(c.panel));
        EXPECT_EQ(ShownCount(), 1);
        EXPECT_EQ(nav->currentNavigationButton(), c.button ? c.button : before);
        if (c.button) {
            EXPECT_EQ(c.button->color(), kActive);
        }
        // Training and Program highlight the graphic that was already highlighted, so there is no
        // earlier button that should have turned inactive.
        if (c.button && c.button != before) {
            EXPECT_EQ(before->color(), kInactive);
        }
        if (*c.recorded) {
            EXPECT_EQ(shell->recorded, (std::vector<std::string>{c.recorded}));
        } else {
            EXPECT_TRUE(shell->recorded.empty());
        }
        EXPECT_EQ(PlayerPrefs::GetString("RecentHomePanel"), c.home);
        EXPECT_EQ(PlayerPrefs::GetString("RecentActionLearningPanel"), c.actionLearning);
        // Saved at once, as every other writer of the store does (written in the background).
        ASSERT_TRUE(device.device().preferences().Flush());
        // A second store opened on the same file sees what reached the disk, while PlayerPrefs
        // could answer from memory. The flush has to come first because the writing is done in the
        // background.
        platform::PreferenceStore onDisk{device.preferenceFile()};
        EXPECT_EQ(onDisk.GetString("RecentHomePanel"), c.home);
        EXPECT_EQ(onDisk.GetString("RecentActionLearningPanel"), c.actionLearning);
    }
}

TEST_F(NavigationFixture, ReopeningTheShownPanelChangesNothing)
{
    nav->OpenPanel("Library");
    shell->recorded.clear();
    nav->OpenPanel("Library");
    EXPECT_TRUE(shell->recorded.empty());
    EXPECT_TRUE(Shown("Library"));
    // The panel is left alone, but the auto-select argument still takes effect: a repeated call
    // can change the flag without recording anything.
    nav->OpenPanel(Category::Library, true);
    EXPECT_TRUE(shell->recorded.empty());
    EXPECT_TRUE(nav->AutoSelectEpisode);
}

TEST_F(NavigationFixture, BadgesIsIgnoredOverMissionFtxAndSwappedWhenMissionsShow)
{
    nav->OpenPanel("MissionFTX");
    shell->recorded.clear();
    // With MissionFTX showing, the request is dropped altogether: no panel change and no record.
    nav->OpenPanel("Badges");
    EXPECT_EQ(Current(), "MissionFTX");
    EXPECT_TRUE(shell->recorded.empty());

    // With missions on, a request for Badges ends on ActionLearning. The record and the stored
    // recent panel carry the name of the panel that was opened, not the one asked for.
    shell->showMission = true;
    nav->OpenPanel("Library");
    nav->OpenPanel(Category::Badges, false);
    EXPECT_EQ(Current(), "ActionLearning");
    EXPECT_FALSE(Shown("Badges"));
    EXPECT_EQ(shell->recorded.back(), "ActionLearning");
    EXPECT_EQ(PlayerPrefs::GetString("RecentActionLearningPanel"), "ActionLearning");

    // Already shown: hidden and shown again in the same call.
    auto* probe = PanelObject("ActionLearning")->AddComponent<ShownProbe>();
    // The probe was added to a panel already showing, so whatever it noted by then is dropped and
    // only the next call counts.
    probe->autoSelectAtEnable.clear();
    shell->recorded.clear();
    nav->OpenPanel("Badges");
    // One entry means one hide and one show. None would mean the panel was left as it was, two
    // that it was shown twice.
    EXPECT_EQ(probe->autoSelectAtEnable.size(), 1u);
    EXPECT_TRUE(Shown("ActionLearning"));
    EXPECT_EQ(shell->recorded, (std::vector<std::string>{"ActionLearning"}));
}

TEST_F(NavigationFixture, KnowledgeBaseDetailOpensOverItsList)
{
    nav->OpenPanel("AskVoxla");
    nav->OpenPanel(Category::AskVoxlaDetail, false);
    EXPECT_TRUE(Shown("AskVoxla"));
    EXPECT_TRUE(Shown("AskVoxlaDetail"));
    nav->OpenPanel("AskVoxla"); // back to the list: it stays, the detail goes
    EXPECT_TRUE(Shown("AskVoxla"));
    EXPECT_FALSE(Shown("AskVoxlaDetail"));

    // Brings the detail up over the list again, so that both are showing when Training is opened.
    nav->OpenPanel("AskVoxlaDetail");
    nav->OpenPanel("Training"); // anywhere else: both go
    EXPECT_FALSE(Shown("AskVoxla"));
    EXPECT_FALSE(Shown("AskVoxlaDetail"));
    EXPECT_EQ(ShownCount(), 1);
}

TEST_F(NavigationFixture, TrainingIsShownBeforeAutoSelectIsSet)
{
    // Training is hidden here, so the probe's single entry comes from the OpenPanel call below. It
    // reads false because the panel's OnEnable runs before the controller sets the flag to true;
    // code in OnEnable therefore still sees the old value.
    auto* probe = PanelObject("Training")->AddComponent<ShownProbe>();
    nav->AutoSelectEpisode = false;
    nav->OpenPanel(Category::Training, true);
    EXPECT_EQ(probe->autoSelectAtEnable, (std::vector<bool>{false}));
    EXPECT_TRUE(nav->AutoSelectEpisode);
}

TEST_F(NavigationFixture, ProgramForgetsTheEpisodeButNotTheStoredOne)
{
    // The session index is reset once through the shell, while the stored 4 must come through
    // unchanged.
    PlayerPrefs::SetInt("RecentEpisode", 4);
    nav->OpenPanel(Category::Program, false);
    EXPECT_EQ(shell->resets, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("RecentEpisode"), 4);
    EXPECT_TRUE(nav->IsProgramPanel());
    // Opening Program also stored it as the recent home panel, so going home must stay on Program
    // and not move to Training.
    nav->OpenHomeTraining();
    EXPECT_EQ(Current(), "Program");
}

TEST_F(NavigationFixture, UnknownNamesAndMissingCategoriesChangeNothing)
{
    nav->OpenPanel("Library");
    nav->OpenPanel("Nowhere");
    EXPECT_TRUE(driver.log().Contains(LogType::Error, "No panel found for name Nowhere"));
    EXPECT_EQ(Current(), "Library");
    nav->AutoSelectEpisode = false;
    // The flag is false and the argument true, so a change would show. A missing category leaves
    // the flag alone, unlike a request for the panel already shown, which does set it.
    nav->OpenPanel(Category::None, true);
    EXPECT_FALSE(nav->AutoSelectEpisode);
    EXPECT_EQ(Current(), "Library");
}

TEST_F(NavigationFixture, ShowPreviousSessionFromStoredPanel)
{
    struct Case {
        const char* stored;
        const char* opened;
    };
    // Not every stored name is opened as it stands: LoadingModule leads to Program, Performance
    // and Badges lead to Training, and Setting leads to FTX.
    for (auto c : {Case{"LoadingModule", "Program"}, Case{"Program", "Program"}, Case{"Training", "Training"},
                   Case{"Performance", "Training"}, Case{"Badges", "Training"}, Case{"Setting", "FTX"},
                   Case{"", "FTX"}}) {
        SCOPED_TRACE(c.stored);
        nav->OpenPanel("Opening");
        // Opening a panel in the previous pass left its name in held, and this test is about the
        // stored name alone.
        shell->held.clear();
        PlayerPrefs::SetString("RecentPanel", c.stored);
        nav->ShowPreviousSession();
        EXPECT_EQ(Current(), c.opened);
    }
}

TEST_F(NavigationFixture, ShowPreviousSessionFromHeldName)
{
    // A held name is reopened as it is, even LoadingModule, Performance, Badges and Setting, which
    // lead elsewhere when they come from the stored preference.
    for (const char* held :
         {"Library", "Training", "Badges", "Performance", "Setting", "Program", "MorePackage",
          "LoadingModule", "Guidelines", "Briefs", "MissionFTX", "ActionLearning", "Missions", "AskVoxla",
          "AskVoxlaDetail", "LoadingActionModule", "Notes"}) {
        SCOPED_TRACE(held);
        nav->OpenPanel("Opening");
        shell->held = held;
        nav->ShowPreviousSession();
        EXPECT_EQ(Current(), held);
    }
    nav->OpenPanel("Opening");
    // FTX is the exception among the held names: it is logged and the panel stays on Opening.
    shell->held = "FTX";
    nav->ShowPreviousSession();
    EXPECT_EQ(Current(), "Opening");
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "Previous screen:FTX"));
}

TEST_F(NavigationFixture, MissionButtonAndBarSwitches)
{
    // The argument decides only about the badge button here; the action learning button is hidden
    // after both calls.
    nav->ShowMissionButton(true);
    EXPECT_FALSE(nav->BadgeButton->gameObject()->activeSelf());
    EXPECT_FALSE(nav->ActionLearningButton->gameObject()->activeSelf());
    nav->ShowMissionButton(false);
    EXPECT_TRUE(nav->BadgeButton->gameObject()->activeSelf());
    EXPECT_FALSE(nav->ActionLearningButton->gameObject()->activeSelf());

    nav->ToggleNavBar(false);
    EXPECT_FALSE(nav->navigationBarRoot->activeSelf());
    nav->ToggleNavBar(true);
    // This switches off appRoot, the parent of the panels, and not the navigation bar, which has
    // its own switch above.
    nav->DisableMainPanels();
    EXPECT_FALSE(nav->appRoot->activeSelf());
}

TEST_F(NavigationFixture, BarButtonsOpenTheirPanels)
{
    // The tap goes through the button in the built scene, so the layout's wiring is checked along
    // with the controller.
    ASSERT_TRUE(ui.Tap("Canvas/NavigationBar/SettingButton"));
    EXPECT_EQ(Current(), "Setting");
    EXPECT_EQ(shell->recorded.back(), "Setting");
    ASSERT_TRUE(ui.Tap("Canvas/NavigationBar/ActionLearningButton"));
    EXPECT_EQ(Current(), "ActionLearning");
}

TEST_F(NavigationFixture, CategoryColourTintsTheHighlightUntilDisabled)
{
    // The manager is created after the controller was enabled, and the colour must still reach it:
    // the controller's registration does not depend on the manager being there first.
    auto* categories = GameObject::Create("Categories")->AddComponent<SalesCategoryManager>();
    categories->mainColors.sellingValue = Color{0, 0, 1, 1};
    nav->OpenPanel("Library");
    SalesCategoryManager::SetSelling();
    EXPECT_EQ(nav->libraryButtonImage->color(), (Color{0, 0, 1, 1}));
    // The colour is kept for later highlights as well: a button highlighted after the change takes
    // it without another category event.
    nav->OpenPanel("Performance");
    EXPECT_EQ(nav->performanceButtonImage->color(), (Color{0, 0, 1, 1}));

    // Disabling takes the controller off the listeners and enabling does not put it back. The
    // selling colour then turns red, but the button stays blue.
    nav->SetEnabled(false);
    nav->SetEnabled(true); // not added back
    categories->mainColors.sellingValue = Color{1, 0, 0, 1};
    SalesCategoryManager::SetSelling();
    EXPECT_EQ(nav->performanceButtonImage->color(), (Color{0, 0, 1, 1}));
}

TEST_F(NavigationFixture, EnablingMainPanelsSwapsToTheAppMusic)
{
    auto* audio = GameObject::Create("Audio")->AddComponent<AudioManager>();
    auto music = std::make_shared<AudioObject>();
    music->audioClip = AudioClip::Create("app", 60000, 1, 1000);
    music->fadeInTime = 0.2f;
    nav->appMusic = music;
    // Switched off first, so that the check on appRoot shows EnableMainPanels turning it on again.
    nav->DisableMainPanels();
    nav->EnableMainPanels();
    EXPECT_TRUE(nav->appRoot->activeSelf());
    EXPECT_EQ(audio->nextMusic, music);
    // One second is longer than the 0.2 second fade, so by then the music that was waiting as next
    // has become the current one.
    driver.Advance(1);
    EXPECT_EQ(audio->currentMusic, music);
}
