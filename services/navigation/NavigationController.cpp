/*
 * Switches the panels of the "Main" scene. Awake indexes the scene's panel list by name and hides
 * the objects, and Start opens "Opening". The other ways of opening a panel end in OpenPanel by
 * name, which hides the old panel, applies the exceptions for badges and AskVoxla, highlights a
 * button, records the visit and shows the new panel last. Visits go to two places: the scene
 * keeper, which ShowPreviousSession asks first, and PlayerPrefs, which holds the recent home and
 * action learning panels.
 */
#include "services/navigation/NavigationController.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/audio/AudioManager.h"
#include "services/theming/SalesCategoryManager.h"

#include <algorithm>
#include <array>

using platform::PlayerPrefs;

namespace {

engine::Ref<NavigationController> s_instance;

constexpr const char* kRecentPanel = "RecentPanel";
constexpr const char* kRecentHomePanel = "RecentHomePanel";
constexpr const char* kRecentActionLearningPanel = "RecentActionLearningPanel";

// Written and saved at once, like the other writers of the store, so a kill keeps it.
void Remember(const char* key, std::string value)
{
    PlayerPrefs::SetString(key, std::move(value));
    PlayerPrefs::Save();
}

// The remembered names that are reopened by name.
constexpr std::array<std::string_view, 17> kReopenedPanels{
    "Library",    "Training", "Badges",         "Performance",
    "Setting",    "Program",  "MorePackage",    "LoadingModule",
    "Guidelines", "Briefs",   "MissionFTX",     "ActionLearning",
    "Missions",   "AskVoxla", "AskVoxlaDetail", "LoadingActionModule",
    "Notes"};

engine::Button* ButtonAbove(const engine::Ref<engine::Graphic>& graphic)
{
    auto* g = graphic.Get();
    return g ? g->GetComponentInParent<engine::Button>(true) : nullptr;
}

} // namespace

NavigationController* NavigationController::Instance()
{
    return s_instance.Get();
}

void NavigationController::Awake()
{
    s_instance = this;
    // Training counts as selected from the start, so the first choice of another button greys this
    // one. Choosing Training first returns early in SelectNavigationButton and leaves its colour
    // as it is.
    _currentNavigationButton = trainingButtonImage;
    for (const auto& panel : panels) {
        // The map holds copies, and its nodes do not move, so _currentPanel can point into it.
        // Panels must not be erased from it while one is current.
        if (!panelDictionary.emplace(panel.panelName, panel).second)
            engine::Debug::LogError("Duplicate panel name " + panel.panelName + ": the first one is used",
                                    this);
        // Runs for duplicates too, so a panel that cannot be opened by name does not stay visible.
        if (auto* object = panel.panelObject.Get())
            object->SetActive(false);
    }
    SalesCategoryManager::AddCategoryChangeListener(this);
    TrainingButton = ButtonAbove(trainingButtonImage);
    PerformanceButton = ButtonAbove(performanceButtonImage);
    BadgeButton = ButtonAbove(badgesButtonImage);
    SettingButton = ButtonAbove(settingsButtonImage);
    ActionLearningButton = ButtonAbove(actionLearningButtonImage);
    engine::Application::SetMultiTouchEnabled(false);
}

void NavigationController::Start()
{
    OpenPanel("Opening");
}

// Added once when created; enabling again does not add it back.
void NavigationController::OnDisable()
{
    SalesCategoryManager::RemoveCategoryChangeListener(this);
}

INavigationScenes* NavigationController::Scenes()
{
    // Searched again on later calls for as long as none is found; callers must handle null.
    if (!scenes)
        scenes = engine::FindObjectOfType<INavigationScenes>();
    return scenes.Get();
}

bool NavigationController::ShowsMissions()
{
    if (!session)
        session = engine::FindObjectOfType<INavigationSession>();
    auto* s = session.Get();
    return s && s->IsShowMission();
}

void NavigationController::Hide(const Panel& panel)
{
    if (auto* object = panel.panelObject.Get())
        object->SetActive(false);
}

// Stores the name in the scene keeper, the one ShowPreviousSession asks for the held panel.
// Without a keeper the visit is not recorded.
void NavigationController::Record(Category category)
{
    if (auto* s = Scenes())
        s->SetCurrentPanel(std::string{RecordedPanelName(category)});
}

// Opens a panel by its unique name. An unknown name is logged and leaves the current panel
// showing, because the lookup comes before anything is hidden.
void NavigationController::OpenPanel(const std::string& panelName)
{
    auto found = panelDictionary.find(panelName);
    if (found == panelDictionary.end()) {
        engine::Debug::LogError("No panel found for name " + panelName, this);
        return;
    }
    const Panel* panel = &found->second;
    // Compares the panel asked for, before the swap below. With missions shown and ActionLearning
    // current, asking for "Badges" therefore passes this test, hides ActionLearning and shows it
    // again. From MissionFTX a request for "Badges" is ignored.
    if (panel == _currentPanel ||
        (panel->panelName == "Badges" && _currentPanel && _currentPanel->panelName == "MissionFTX"))
        return;
    // AskVoxlaDetail opens on top, so the panel beneath it stays active.
    if (_currentPanel && panel->category != Category::AskVoxlaDetail)
        Hide(*_currentPanel);
    // While missions are shown, ActionLearning takes the place of Badges, and the button, record
    // and remembered name follow the swapped panel. If that panel is missing, Badges opens after
    // all.
    if (panel->category == Category::Badges && ShowsMissions()) {
        if (auto swap = panelDictionary.find("ActionLearning"); swap != panelDictionary.end())
            panel = &swap->second;
        else
            engine::Debug::LogError("No panel found for name ActionLearning", this);
    }
    // Clears what the detail left active beneath it. From AskVoxla to AskVoxlaDetail to Library,
    // the detail is hidden above and AskVoxla here; going back to AskVoxla keeps it, as it is the
    // panel being opened.
    if (_currentPanel && _currentPanel->category == Category::AskVoxlaDetail &&
        panel->category != Category::AskVoxla)
        if (auto knowledge = panelDictionary.find("AskVoxla"); knowledge != panelDictionary.end())
            Hide(knowledge->second);
    _currentPanel = panel;

    switch (panel->category) {
    case Category::Training:
        SelectNavigationButton(trainingButtonImage.Get());
        Record(Category::Training);
        // Read back by OpenHomeTraining as a panel name and by IsProgramPanel, so it must equal
        // the name in the panel list.
        Remember(kRecentHomePanel, "Training");
        break;
    case Category::Library:
        SelectNavigationButton(libraryButtonImage.Get());
        Record(panel->category);
        break;
    case Category::Performance:
        SelectNavigationButton(performanceButtonImage.Get());
        Record(panel->category);
        break;
    case Category::Badges:
    case Category::MissionFTX:
        SelectNavigationButton(badgesButtonImage.Get());
        Record(panel->category);
        break;
    case Category::Settings:
        SelectNavigationButton(settingsButtonImage.Get());
        Record(panel->category);
        break;
    case Category::Program:
        Record(Category::Program);
        Remember(kRecentHomePanel, "Program");
        SelectNavigationButton(trainingButtonImage.Get());
        if (auto* s = Scenes())
            s->ResetSessionIndex();
        break;
    case Category::Guidelines:
    case Category::Briefs:
        SelectNavigationButton(guidelineButtonImage.Get());
        Record(panel->category);
        break;
    case Category::ActionLearning:
    case Category::Missions:
        SelectNavigationButton(actionLearningButtonImage.Get());
        Record(panel->category);
        // OpenRecentActionLearning opens this text by name, so the recorded names of both kinds
        // must also be their panel names.
        Remember(kRecentActionLearningPanel, std::string{RecordedPanelName(panel->category)});
        break;
    case Category::AskVoxla:
    case Category::AskVoxlaDetail:
        SelectNavigationButton(askVoxlaButtonImage.Get());
        Record(panel->category);
        break;
    // These kinds are recorded but leave the highlight on the button chosen before.
    case Category::LoadingModule:
    case Category::FTX:
    case Category::LoadingActionModule:
    case Category::Notes:
        Record(panel->category);
        break;
    default:
        break;
    }

    // Shown last, so code that runs on activation already finds the new current panel and
    // highlight.
    if (auto* object = panel->panelObject.Get())
        object->SetActive(true);
}

// Takes the first panel of the kind in list order and opens it by name. When the list has none,
// nothing changes, not even AutoSelectEpisode.
void NavigationController::OpenPanel(Category category, bool autoSelectEpisode)
{
    auto found = std::find_if(panels.begin(), panels.end(),
                              [category](const Panel& p) { return p.category == category; });
    if (found == panels.end())
        return;
    OpenPanel(found->panelName);
    // Also set when the call above was ignored, for example because the panel is already open.
    AutoSelectEpisode = autoSelectEpisode;
}

// Reopens the panel held by the scene keeper. When none is held, the stored RecentPanel chooses a
// kind instead: "LoadingModule" gives Program, "Badges" gives Training, and any other text, empty
// included, gives FTX.
void NavigationController::ShowPreviousSession()
{
    auto* s = Scenes();
    const std::string held = s ? s->GetCurrentPanelName() : std::string{};
    if (held.empty()) {
        const std::string recent = PlayerPrefs::GetString(kRecentPanel);
        Category category = Category::FTX;
        if (recent == "LoadingModule" || recent == "Program")
            category = Category::Program;
        else if (recent == "Training" || recent == "Performance" || recent == "Badges")
            category = Category::Training;
        OpenPanel(category, false);
        return;
    }
    if (std::find(kReopenedPanels.begin(), kReopenedPanels.end(), held) != kReopenedPanels.end()) {
        OpenPanel(held);
        return;
    }
    // A held name outside the list, such as "FTX", opens nothing and is only logged.
    engine::Debug::Log("Previous screen:" + held, this);
}

void NavigationController::OpenHomeTraining()
{
    OpenPanel(PlayerPrefs::GetString(kRecentHomePanel));
}

void NavigationController::OpenRecentActionLearning()
{
    OpenPanel(PlayerPrefs::GetString(kRecentActionLearningPanel, "ActionLearning"));
}

// Tells which home panel was opened last, not what is showing: it stays true when Library is
// opened after Program.
bool NavigationController::IsProgramPanel() const
{
    return PlayerPrefs::GetString(kRecentHomePanel) == "Program";
}

void NavigationController::ShowMissionButton(bool isShow)
{
    if (auto* badge = BadgeButton.Get())
        badge->gameObject()->SetActive(!isShow);
    if (auto* actionLearning = ActionLearningButton.Get())
        actionLearning->gameObject()->SetActive(false);
}

void NavigationController::DisableMainPanels()
{
    if (auto* root = appRoot.Get())
        root->SetActive(false);
}

void NavigationController::EnableMainPanels()
{
    if (auto* root = appRoot.Get())
        root->SetActive(true);
    // Without music set there is nothing to swap to; swapping to none would silence the app.
    if (appMusic)
        AudioManager::SwapMusic(appMusic, appMusic->fadeInTime, appMusic->fadeOutTime);
}

void NavigationController::ToggleNavBar(bool on)
{
    if (auto* bar = navigationBarRoot.Get())
        bar->SetActive(on);
}

// Moves the highlight: the old button is greyed before the new one is coloured. Null is allowed
// and leaves no button selected, which is what a graphic not set in the scene leads to.
void NavigationController::SelectNavigationButton(engine::Graphic* buttonImage)
{
    if (buttonImage == _currentNavigationButton.Get())
        return;
    if (auto* current = _currentNavigationButton.Get())
        current->SetColor(inactiveCategoryColor);
    _currentNavigationButton = buttonImage;
    if (buttonImage)
        buttonImage->SetColor(activeCategoryColor);
}

void NavigationController::OnCategoryChange(engine::Color mainColor, engine::Color, const std::string&,
                                            std::shared_ptr<engine::Sprite>, std::shared_ptr<engine::Sprite>)
{
    // Kept for the buttons selected later; only the current one is recoloured now.
    activeCategoryColor = mainColor;
    if (auto* current = _currentNavigationButton.Get())
        current->SetColor(mainColor);
}
