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
#include "engine/ui/VerticalLayoutGroup.h"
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

GameObject* PanelObject(NavigationController* navigation, const std::string& name)
{
    for (const auto& panel : navigation->panels)
        if (panel.panelName == name)
            if (auto* object = panel.panelObject.Get())
                return object;
    engine::Debug::LogError("No panel object named " + name + " to build the training screens in");
    return nullptr;
}

// Built inactive so that the components wake with every field set.
GameObject* Holder(const std::string& name, GameObject* panel)
{
    auto* root = TrainingUi::Stretched(name, panel);
    root->SetActive(false);
    return root;
}

void BuildHeaders(TrainingPresenterV2* training, TrainingHeaderPresenter* header, GameObject* root)
{
    auto* headers = TrainingUi::Stretched("Headers", root);
    auto* season = TrainingUi::Stretched("SeasonHeader", headers);
    training->_seasonHeader = season;
    training->_seasonHeaderName = TrainingUi::AddText("SeasonName", season);
    header->_seasonGuidelinesButton = TrainingUi::AddButton("SeasonGuidelinesButton", season, "Guides");
    header->_hamburgerButton = TrainingUi::AddButton("MenuButton", season, "Menu");
    auto* seasonTip = TrainingUi::AddText("SeasonGuidelineAlert", season, "New guidelines");
    seasonTip->gameObject()->SetActive(false);
    training->_alertSeasonGuidelineToolTip = seasonTip->gameObject();

    auto* episode = TrainingUi::Stretched("EpisodeHeader", headers);
    training->_episodeHeader = episode;
    header->_episodeHeaderBackButton = TrainingUi::AddButton("EpisodeBackButton", episode, "Back");
    training->_episodeHeaderName =
        TrainingUi::AddLocalizedText("EpisodeName", episode, "episode_label", "", false);
    header->_guidelinesButton = TrainingUi::AddButton("GuidelinesButton", episode, "Guides");
    auto* episodeTip = TrainingUi::AddText("EpisodeGuidelineAlert", episode, "New guidelines");
    episodeTip->gameObject()->SetActive(false);
    training->_alertEpisodeGuidelineToolTip = episodeTip->gameObject();
    // The two headers share a place: the one drawn last is the one seen.
    season->AddComponent<SiblingOcclusion>()->_occluders = {engine::Ref<GameObject>(episode)};
    episode->AddComponent<SiblingOcclusion>()->_occluders = {engine::Ref<GameObject>(season)};
    episode->transform()->SetAsFirstSibling();
}

void BuildBanner(TrainingPresenterV2* training, GameObject* root, const TrainingPanels::EditorData& data)
{
    auto* holder = TrainingUi::Stretched("Banner", root);
    auto* banner = holder->AddComponent<EpisodeBannerPresenter>();
    banner->_badgesDataReference = data.scenarioBadges;
    banner->_topBannerButtonAsset.quickPlayButton = engine::Sprite::Placeholder("banner_quick_play", 64, 64);
    banner->_topBannerButtonAsset.replayButton = engine::Sprite::Placeholder("banner_replay", 64, 64);
    auto* rolePlay = TrainingUi::Stretched("RoleplayBanner", holder);
    banner->_topBannerRoleplayGame = TrainingUi::Rect(rolePlay);
    auto* background = rolePlay->AddComponent<engine::Image>();
    rolePlay->AddComponent<engine::Button>();
    banner->_topBannerRoleplayBackground = background;
    banner->_topBannerRoleplayName = TrainingUi::AddText("RoleplayName", rolePlay);
    banner->_topBannerRoleplayShortDescriptionText = TrainingUi::AddText("RoleplayTitle", rolePlay);
    banner->_topBannerTryAgainButton = TrainingUi::AddButton("TryAgainButton", rolePlay, "Try again");
    auto* play = TrainingUi::AddButton("PlayRoleplayButton", rolePlay, "");
    TrainingUi::AddLocalizedText("Label", play->gameObject(), "play_label", "Play", false);
    auto* resize = play->gameObject()->AddComponent<ResizeByReferencedRectTransform>();
    resize->_referencedRectTransform = TrainingUi::Rect(play->gameObject()->child(0));
    resize->_referenceWidth = true;
    banner->_topBannerPlayRoleplayButton = play;
    banner->_percentScoreText = TrainingUi::AddText("PercentScore", rolePlay);
    banner->_scenarioBadgeAward =
        TrainingUi::Sized("BadgeAward", rolePlay, {120, 120})->AddComponent<engine::Image>();
    training->_episodeBanner = banner;
}

TrainingPresenterV2* BuildTraining(GameObject* panel, const TrainingPanels::EditorData& data)
{
    auto* root = Holder("TrainingCarousel", panel);
    auto* training = root->AddComponent<TrainingPresenterV2>();
    auto* header = root->AddComponent<TrainingHeaderPresenter>();
    BuildHeaders(training, header, root);
    BuildBanner(training, root, data);

    auto* carousel = TrainingUi::Stretched("Carousel", root);
    auto* snap = carousel->AddComponent<engine::ScrollSnap>();
    auto* pages = TrainingUi::Stretched("Pages", carousel);
    snap->SetContent(TrainingUi::Rect(pages));
    training->_episodeHorizontalScrollSnap = snap;
    training->_episodeItemPrefab = TrainingTemplates::EpisodeCard(data.scenarioBadges);
    training->_episodeGamesPrefab = TrainingTemplates::EpisodeGames();
    training->_missionItemPrefab = TrainingTemplates::MissionPage();

    auto* pagination = TrainingUi::Sized("Pagination", root, {600, 40});
    training->_episodePaginationManager = pagination->AddComponent<engine::ToggleGroup>();
    training->_episodePaginationRoot = pagination->transform();
    training->_episodeItemPagination = TrainingTemplates::PageToggle();

    auto* content = TrainingUi::Stretched("EpisodeContent", root);
    content->AddComponent<engine::CanvasGroup>();
    training->_episodeContent = content;
    auto* games = TrainingUi::Stretched("Games", content);
    games->AddComponent<engine::VerticalLayoutGroup>();
    training->_episodeGamesRootTransform = TrainingUi::Rect(games);

    auto* missionHeader = TrainingUi::Stretched("MissionHeader", root);
    training->_missionHeader = TrainingUi::Rect(missionHeader);
    training->_missionHeaderName = TrainingUi::AddText("MissionName", missionHeader);
    header->_missionBackButton = TrainingUi::AddButton("MissionBackButton", missionHeader, "Back");
    missionHeader->SetActive(false);

    auto* menu = TrainingUi::Stretched("ExpandMenu", root);
    auto* expand = menu->AddComponent<CarouselExpandMenuPresenter>();
    expand->_guidesButton = TrainingUi::AddButton("GuidesButton", menu, "Guides");
    expand->_notesButton = TrainingUi::AddButton("NotesButton", menu, "Notes");
    menu->SetActive(false);
    header->_expandMenuPresenter = expand;

    auto* coachMark = TrainingUi::Stretched("GuidelinesCoachMark", root);
    coachMark->SetActive(false);
    training->_guidelinesCoachMark = coachMark;
    auto* cover = TrainingUi::Stretched("TrainingCover", root);
    cover->AddComponent<engine::Image>();
    cover->SetActive(false);
    training->_trainingDumpBackground = cover;
    root->SetActive(true);
    return training;
}

ProgramContentPresenter* BuildProgram(GameObject* panel)
{
    auto* root = Holder("ProgramList", panel);
    root->AddComponent<engine::VerticalLayoutGroup>();
    auto* program = root->AddComponent<ProgramContentPresenter>();
    program->_programPrefab = TrainingTemplates::ProgramItem();
    program->_programParentRoot = root->transform();
    root->SetActive(true);

    // The two prompts about choosing a module, closed until a flow opens them.
    auto* missOut = TrainingUi::Stretched("MissOutWarningPopup", panel);
    missOut->SetActive(false);
    missOut->AddComponent<engine::Image>();
    missOut->AddComponent<MultipliedGraphicFade>();
    auto* warning = missOut->AddComponent<ProgramMissOutWarningPopupPresenter>();
    warning->_startHereButton = TrainingUi::AddButton("StartHereButton", missOut, "Start here");
    warning->_goToTheBeginning =
        TrainingUi::AddButton("GoToTheBeginningButton", missOut, "Go to the beginning");
    auto* leaving = TrainingUi::Stretched("LeavingSoSoonPopup", panel);
    leaving->SetActive(false);
    leaving->AddComponent<engine::Image>();
    leaving->AddComponent<MultipliedGraphicFade>();
    auto* leave = leaving->AddComponent<VoxaLeavingSoSoonPopup>();
    leave->_leaveButton = TrainingUi::AddButton("LeaveButton", leaving, "Leave");
    leave->_keepPlayingButton = TrainingUi::AddButton("KeepPlayingButton", leaving, "Keep playing");
    return program;
}

LoadingModulePresenter* BuildLoadingModule(GameObject* panel)
{
    auto* root = Holder("ModuleLoading", panel);
    auto* loading = root->AddComponent<LoadingModulePresenter>();
    loading->_themeBackgroundColor = root->AddComponent<engine::Image>();
    auto* icon = TrainingUi::Sized("SeasonIcon", root, {100, 100})->AddComponent<engine::Image>();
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
    if (!navigation)
        return built;
    if (!MiniGameLocalModel::HasInstance() && !MiniGameLocalModel::Instance()) {
        // A root object, so that the table stays across scene loads like the other services.
        auto* holder = GameObject::Create("MiniGameLocalModel");
        holder->SetActive(false);
        holder->AddComponent<MiniGameLocalModel>()->Models = editorData.gameTable;
        holder->SetActive(true);
    }
    if (auto* panel = PanelObject(navigation, "Training"))
        built.training = BuildTraining(panel, editorData);
    if (auto* panel = PanelObject(navigation, "Program"))
        built.program = BuildProgram(panel);
    if (auto* panel = PanelObject(navigation, "LoadingModule"))
        built.loadingModule = BuildLoadingModule(panel);
    return built;
}

void TrainingPanels::RegisterGameScenes()
{
    RegisterGameScenes(TrainingEditorData::GameTable());
}

void TrainingPanels::RegisterGameScenes(const std::vector<MiniGameLocalModel::MiniGameReference>& gameTable)
{
    std::set<std::string> names;
    for (const auto& entry : gameTable)
        if (!entry.SceneName.empty())
            names.insert(entry.SceneName);
    for (const auto& name : names) {
        if (engine::SceneManager::HasScene(name))
            continue;
        engine::SceneManager::RegisterScene(name, [name](engine::Scene&) { GameObject::Create(name); });
    }
}
