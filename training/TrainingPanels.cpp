/*
 * Builds the training, program and module loading screens in code inside the navigation's panel
 * objects, and registers the game scenes. Build looks up each panel by name, switches it off and
 * lets a builder fill it; a panel that can't be found is skipped and its place in Built stays
 * unset. Each builder creates its root inactive, attaches the presenters, hands them their widgets
 * and only then switches the root on. Build also creates the MiniGameLocalModel holder when there
 * is none. RegisterGameScenes is independent of Build and needs no navigation.
 */
#include "training/TrainingPanels.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "services/navigation/NavigationController.h"
#include "training/CarouselExpandMenuPresenter.h"
#include "training/EpisodeBannerPresenter.h"
#include "training/LoadingModulePresenter.h"
#include "training/ProgramContentPresenter.h"
#include "training/ProgramMissOutWarningPopupPresenter.h"
#include "training/TrainingEditorData.h"
#include "training/TrainingHeaderPresenter.h"
#include "training/TrainingPresenterV2.h"
#include "training/TrainingTemplates.h"
#include "training/TrainingUi.h"
#include "training/VoxaLeavingSoSoonPopup.h"
#include "training/widgets/MultipliedGraphicFade.h"
#include "training/widgets/ResizeByReferencedRectTransform.h"
#include "training/widgets/SiblingOcclusion.h"

#include <set>

using engine::GameObject;

namespace {

// Returns the first live object among the panels of that name; an entry whose object is missing is
// passed over and the search goes on. The caller must pass a non-null navigation, which Build has
// checked.
GameObject* PanelObject(NavigationController* navigation, const std::string& name)
{
    for (const auto& panel : navigation->panels)
        if (panel.panelName == name)
            if (auto* object = panel.panelObject.Get()) {
                // Closed until the navigation opens it: a screen must not wake with the scene's build
                // and act (clear the current module, move on) before any panel was chosen.
                object->SetActive(false);
                return object;
            }
    engine::Debug::LogError("No panel object named " + name + " to build the training screens in");
    return nullptr;
}

// Built inactive so that the components wake with every field set.
GameObject* Holder(const std::string& name, GameObject* panel)
{
    auto* root = TrainingUi::Stretched(name, panel);
    root->SetActive(false);
    // The three builders that use it must switch the root on themselves once the last field is
    // set.
    return root;
}

void BuildHeaders(TrainingPresenterV2* training, TrainingHeaderPresenter* header, GameObject* root)
{
    // The bounds of the bands in this screen meet edge to edge: 0.92 to 1 here, 0.82 to 0.92 for
    // the banner, then 0.45, 0.41 and 0.09 as lower bounds for the carousel, pagination and
    // episode content. Moving one bound means moving its neighbour too.
    auto* headers = TrainingUi::Band("Headers", root, 0.92f, 1);
    auto* season = TrainingUi::Stretched("SeasonHeader", headers);
    TrainingUi::Row(season);
    training->_seasonHeader = season;
    training->_seasonHeaderName = TrainingUi::AddText("SeasonName", season, "", {400, 70});
    header->_seasonGuidelinesButton = TrainingUi::AddLocalizedButton("SeasonGuidelinesButton", season,
                                                                     "training_guides", "Guides", {180, 70});
    header->_hamburgerButton =
        TrainingUi::AddLocalizedButton("MenuButton", season, "training_menu", "Menu", {180, 70});
    auto* seasonTip = TrainingUi::AddText("SeasonGuidelineAlert", season, "New guidelines", {250, 70});
    seasonTip->gameObject()->SetActive(false);
    training->_alertSeasonGuidelineToolTip = seasonTip->gameObject();

    auto* episode = TrainingUi::Stretched("EpisodeHeader", headers);
    TrainingUi::Row(episode);
    training->_episodeHeader = episode;
    header->_episodeHeaderBackButton =
        TrainingUi::AddLocalizedButton("EpisodeBackButton", episode, "training_back", "Back", {180, 70});
    training->_episodeHeaderName =
        TrainingUi::AddLocalizedText("EpisodeName", episode, "episode_label", "Episode", false);
    header->_guidelinesButton =
        TrainingUi::AddLocalizedButton("GuidelinesButton", episode, "training_guides", "Guides", {180, 70});
    auto* episodeTip = TrainingUi::AddText("EpisodeGuidelineAlert", episode, "New guidelines", {250, 70});
    episodeTip->gameObject()->SetActive(false);
    training->_alertEpisodeGuidelineToolTip = episodeTip->gameObject();
    // The two headers share a place: the one drawn last is the one seen.
    season->AddComponent<SiblingOcclusion>()->_occluders = {engine::Ref<GameObject>(episode)};
    // Each header lists the other, so both objects must exist before either list is filled.
    episode->AddComponent<SiblingOcclusion>()->_occluders = {engine::Ref<GameObject>(season)};
    // The episode header was created second and would be drawn on top; making it the first sibling
    // puts it behind and leaves the season header showing at first.
    episode->transform()->SetAsFirstSibling();
}

void BuildBanner(TrainingPresenterV2* training, GameObject* root, const TrainingPanels::EditorData& data)
{
    auto* holder = TrainingUi::Band("Banner", root, 0.82f, 0.92f);
    auto* banner = holder->AddComponent<EpisodeBannerPresenter>();
    // The same badge asset also goes to the episode card template, so the banner and the cards
    // read the same tiers.
    banner->_badgesDataReference = data.scenarioBadges;
    banner->_topBannerButtonAsset.quickPlayButton = engine::Sprite::Placeholder("banner_quick_play", 64, 64);
    banner->_topBannerButtonAsset.replayButton = engine::Sprite::Placeholder("banner_replay", 64, 64);
    auto* rolePlay = TrainingUi::Stretched("RoleplayBanner", holder);
    TrainingUi::Row(rolePlay);
    // Shown once filled for an episode with a role-play.
    rolePlay->SetActive(false);
    banner->_topBannerRoleplayGame = TrainingUi::Rect(rolePlay);
    // The picture is a button too; it reads the role-play's name.
    auto* background = TrainingUi::AddButton("RoleplayPicture", rolePlay, "", {300, 70});
    banner->_topBannerRoleplayBackground = background->gameObject()->GetComponent<engine::Image>();
    banner->_topBannerRoleplayName =
        TrainingUi::AddText("RoleplayName", background->gameObject(), "", {300, 70});
    banner->_topBannerRoleplayShortDescriptionText =
        TrainingUi::AddText("RoleplayTitle", rolePlay, "", {260, 60});
    banner->_topBannerTryAgainButton =
        TrainingUi::AddButton("TryAgainButton", rolePlay, "Try again", {200, 70});
    auto* play = TrainingUi::AddButton("PlayRoleplayButton", rolePlay, "", {200, 70});
    TrainingUi::AddLocalizedText("Label", play->gameObject(), "play_label", "Play", false);
    auto* resize = play->gameObject()->AddComponent<ResizeByReferencedRectTransform>();
    // Points at the button's child 0, so putting another child before it would change which width
    // the button follows.
    resize->_referencedRectTransform = TrainingUi::Rect(play->gameObject()->child(0));
    resize->_referenceWidth = true;
    banner->_topBannerPlayRoleplayButton = play;
    banner->_percentScoreText = TrainingUi::AddText("PercentScore", rolePlay, "", {120, 60});
    banner->_scenarioBadgeAward =
        TrainingUi::Sized("BadgeAward", rolePlay, {60, 60})->AddComponent<engine::Image>();
    training->_episodeBanner = banner;
}

TrainingPresenterV2* BuildTraining(GameObject* panel, const TrainingPanels::EditorData& data)
{
    auto* root = Holder("TrainingCarousel", panel);
    auto* training = root->AddComponent<TrainingPresenterV2>();
    auto* header = root->AddComponent<TrainingHeaderPresenter>();
    BuildHeaders(training, header, root);
    BuildBanner(training, root, data);

    auto* carousel = TrainingUi::Band("Carousel", root, 0.45f, 0.82f);
    auto* snap = carousel->AddComponent<engine::ScrollSnap>();
    auto* pages = TrainingUi::Stretched("Pages", carousel);
    snap->SetContent(TrainingUi::Rect(pages));
    training->_episodeHorizontalScrollSnap = snap;
    training->_episodeItemPrefab = TrainingTemplates::EpisodeCard(data.scenarioBadges);
    training->_episodeGamesPrefab = TrainingTemplates::EpisodeGames();
    training->_missionItemPrefab = TrainingTemplates::MissionPage();

    auto* pagination = TrainingUi::Band("Pagination", root, 0.41f, 0.45f);
    TrainingUi::Row(pagination);
    training->_episodePaginationManager = pagination->AddComponent<engine::ToggleGroup>();
    training->_episodePaginationRoot = pagination->transform();
    training->_episodeItemPagination = TrainingTemplates::PageToggle();

    auto* content = TrainingUi::Band("EpisodeContent", root, 0.09f, 0.41f);
    content->AddComponent<engine::CanvasGroup>();
    training->_episodeContent = content;
    auto* games = TrainingUi::Stretched("Games", content);
    TrainingUi::Column(games);
    training->_episodeGamesRootTransform = TrainingUi::Rect(games);

    // Takes the same band as the season and episode headers and is made after them, so it starts
    // hidden to keep from covering them.
    auto* missionHeader = TrainingUi::Band("MissionHeader", root, 0.92f, 1);
    TrainingUi::Row(missionHeader);
    header->_missionBackButton = TrainingUi::AddLocalizedButton("MissionBackButton", missionHeader,
                                                                "training_back", "Back", {180, 70});
    training->_missionHeader = TrainingUi::Rect(missionHeader);
    training->_missionHeaderName = TrainingUi::AddText("MissionName", missionHeader, "", {600, 70});
    missionHeader->SetActive(false);

    // Overlaps the banner and the upper carousel, which are made earlier, so the open menu is
    // drawn over them.
    auto* menu = TrainingUi::Band("ExpandMenu", root, 0.70f, 0.92f, 0.7f, 1);
    TrainingUi::Column(menu);
    auto* expand = menu->AddComponent<CarouselExpandMenuPresenter>();
    expand->_guidesButton = TrainingUi::AddLocalizedButton("GuidesButton", menu, "training_guides", "Guides");
    expand->_notesButton = TrainingUi::AddLocalizedButton("NotesButton", menu, "training_notes", "Notes");
    menu->SetActive(false);
    header->_expandMenuPresenter = expand;

    auto* coachMark = TrainingUi::Stretched("GuidelinesCoachMark", root);
    coachMark->SetActive(false);
    training->_guidelinesCoachMark = coachMark;
    // Created last, so when it is switched on it is drawn over everything else in this root.
    auto* cover = TrainingUi::Stretched("TrainingCover", root);
    cover->AddComponent<engine::Image>();
    cover->SetActive(false);
    training->_trainingDumpBackground = cover;
    // The panel above was switched off by PanelObject, so the presenters still do not wake here;
    // they wake when the navigation opens the panel, with their fields set.
    root->SetActive(true);
    return training;
}

ProgramContentPresenter* BuildProgram(GameObject* panel)
{
    auto* root = Holder("ProgramList", panel);
    TrainingUi::Column(root);
    auto* program = root->AddComponent<ProgramContentPresenter>();
    program->_programPrefab = TrainingTemplates::ProgramItem();
    program->_programParentRoot = root->transform();
    // The list is complete at this point; the popups below belong to the panel rather than to this
    // root and have their own active state.
    root->SetActive(true);

    // The two prompts about choosing a module, closed until a flow opens them.
    auto* missOut = TrainingUi::Stretched("MissOutWarningPopup", panel);
    TrainingUi::Column(missOut);
    // Off before any component is added: the popup's Awake fetches the fade and binds both
    // buttons, so it must not run until they are in place. The fade has to sit on this same
    // object, where Awake looks for it.
    missOut->SetActive(false);
    missOut->AddComponent<engine::Image>();
    missOut->AddComponent<MultipliedGraphicFade>();
    auto* warning = missOut->AddComponent<ProgramMissOutWarningPopupPresenter>();
    warning->_startHereButton = TrainingUi::AddButton("StartHereButton", missOut, "Start here");
    warning->_goToTheBeginning =
        TrainingUi::AddButton("GoToTheBeginningButton", missOut, "Go to the beginning");
    auto* leaving = TrainingUi::Stretched("LeavingSoSoonPopup", panel);
    TrainingUi::Column(leaving);
    // Switched off before the presenter is added, so its two buttons are set before it can wake.
    leaving->SetActive(false);
    leaving->AddComponent<engine::Image>();
    leaving->AddComponent<MultipliedGraphicFade>();
    auto* leave = leaving->AddComponent<VoxaLeavingSoSoonPopup>();
    leave->_leaveButton = TrainingUi::AddButton("LeaveButton", leaving, "Leave");
    leave->_keepPlayingButton = TrainingUi::AddButton("KeepPlayingButton", leaving, "Keep playing");
    // The two popups are not returned; the module slots of the first are left empty here for
    // whoever opens it.
    return program;
}

LoadingModulePresenter* BuildLoadingModule(GameObject* panel)
{
    auto* root = Holder("ModuleLoading", panel);
    TrainingUi::Column(root);
    auto* loading = root->AddComponent<LoadingModulePresenter>();
    loading->_themeBackgroundColor = root->AddComponent<engine::Image>();
    auto* icon = TrainingUi::Sized("SeasonIcon", root, {100, 100})->AddComponent<engine::Image>();
    // The icon is only a picture, so it is kept from catching taps.
    icon->SetRaycastTarget(false);
    loading->_loadingSeasonIcon = icon;
    loading->_loadingInfo = TrainingUi::AddText("LoadingInfo", root, "Downloading the module");
    loading->_loadingBarImage = TrainingUi::AddBar("DownloadProgress", root);
    root->SetActive(true);
    return loading;
}

} // namespace

TrainingPanels::EditorData TrainingPanels::DefaultEditorData()
{
    return {TrainingEditorData::GameTable(), TrainingEditorData::ScenarioBadges()};
}

TrainingPanels::Built TrainingPanels::Build(NavigationController* navigation)
{
    return Build(navigation, DefaultEditorData());
}

TrainingPanels::Built TrainingPanels::Build(NavigationController* navigation, const EditorData& editorData)
{
    Built built;
    // Without a navigation nothing is created, not even the game table holder.
    if (!navigation)
        return built;
    // When an instance already exists its table is kept and editorData.gameTable goes unused,
    // while editorData.scenarioBadges still goes into the training screen.
    if (!MiniGameLocalModel::HasInstance() && !MiniGameLocalModel::Instance()) {
        // A root object, so that the table stays across scene loads like the other services.
        auto* holder = GameObject::Create("MiniGameLocalModel");
        // Off while Models is assigned, so the component wakes with its table already filled.
        holder->SetActive(false);
        holder->AddComponent<MiniGameLocalModel>()->Models = editorData.gameTable;
        holder->SetActive(true);
    }
    // The three panels are handled independently: a missing one logs an error and the others are
    // still built.
    if (auto* panel = PanelObject(navigation, "Training"))
        built.training = BuildTraining(panel, editorData);
    if (auto* panel = PanelObject(navigation, "Program"))
        built.program = BuildProgram(panel);
    if (auto* panel = PanelObject(navigation, "LoadingModule"))
        built.loadingModule = BuildLoadingModule(panel);
    return built;
}

// Takes the built-in table, whatever EditorData Build was given.
void TrainingPanels::RegisterGameScenes()
{
    RegisterGameScenes(TrainingEditorData::GameTable());
}

void TrainingPanels::RegisterGameScenes(const std::vector<MiniGameLocalModel::MiniGameReference>& gameTable)
{
    // The set drops repeats, so entries sharing a scene name lead to one registration.
    std::set<std::string> names;
    for (const auto& entry : gameTable)
        if (!entry.SceneName.empty())
            names.insert(entry.SceneName);
    for (const auto& name : names) {
        // A scene that is already known keeps its own loader, so a second call with the same table
        // adds nothing.
        if (engine::SceneManager::HasScene(name))
            continue;
        // The name is copied into the callback because the set is gone by the time a scene is
        // loaded. The callback creates a single object bearing that name.
        engine::SceneManager::RegisterScene(name, [name](engine::Scene&) { GameObject::Create(name); });
    }
}
