/*
 * Builds the training screens under three of the navigation's panels and connects their presenters
 * to the widgets made for them. Build makes sure a game table exists, then looks up each panel by
 * name and passes it to its builder, which returns the main presenter. Screens are assembled under
 * an inactive holder and switched on once their fields are set, while the panel above stays
 * closed. The order of calls within a screen matters: later children are drawn over earlier ones,
 * and the coach mark needs a button that the headers create.
 */
#include "scenes/TrainingPanels.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "scenes/NotesPanels.h"
#include "scenes/TaskPageHosts.h"
#include "scenes/TrainingTemplates.h"
#include "services/navigation/NavigationController.h"
#include "services/ui/UiLayout.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"
#include "services/ui/widgets/ResizeByReferencedRectTransform.h"
#include "services/ui/widgets/SiblingOcclusion.h"
#include "training/CarouselExpandMenuPresenter.h"
#include "training/EpisodeBannerPresenter.h"
#include "training/LoadingModulePresenter.h"
#include "training/ProgramContentPresenter.h"
#include "training/ProgramMissOutWarningPopupPresenter.h"
#include "training/TrainingEditorData.h"
#include "training/TrainingHeaderPresenter.h"
#include "training/TrainingPresenterV2.h"
#include "training/VoxaLeavingSoSoonPopup.h"
#include "training/guidelines/GuidelinesCoachMarkPresenter.h"
#include "training/guidelines/GuidelinesMarkPresenter.h"

using engine::GameObject;

namespace {

// Takes the first entry that has this name and a live object; an entry with the right name but no
// object is passed over and the search goes on. The object found is also deactivated, so this is
// more than a lookup. Null comes back after the error is logged, and callers must check for it.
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
    auto* root = UiLayout::Stretched(name, panel);
    // The builder that asked for the holder must activate it once the fields are set, or the
    // screen stays hidden when its panel opens.
    root->SetActive(false);
    return root;
}

// The hint bubble over the carousel and, by the season's Guides button, the pointer it starts.
void BuildCoachMark(TrainingPresenterV2* training, TrainingHeaderPresenter* header, GameObject* root)
{
    auto* coachMark = UiLayout::Stretched("GuidelinesCoachMark", root);
    // Unlike the holders it is left inactive after the build; the training presenter gets the
    // object at the end of this function and can show it from there.
    coachMark->SetActive(false);
    // Under the header, by the Guides button; only its two buttons take touches, so the carousel
    // stays usable while it shows.
    auto* bubble = UiLayout::Band("CoachMarkBubble", coachMark, 0.78f, 0.91f, 0.45f, 1);
    UiLayout::Column(bubble);
    bubble->AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* presenter = coachMark->AddComponent<GuidelinesCoachMarkPresenter>();
    presenter->_canvasGroup = coachMark->AddComponent<engine::CanvasGroup>();
    // The texts are formatted with the module's name, so the labels only carry their keys.
    presenter->_hintContent =
        UiLayout::AddLocalizedText("CoachMarkHint", bubble, "guideline_hint_first_visit", "", false);
    presenter->_tryAgainHintContent =
        UiLayout::AddLocalizedText("CoachMarkTryAgainHint", bubble, "guideline_hint_try_again", "", false);
    auto* alert = UiLayout::AddText("CoachMarkAlert", bubble, "New guidelines", {400, 60});
    presenter->_alertGuidelineToolTip = alert->gameObject();
    presenter->_guidelinesButton = UiLayout::AddLocalizedButton(
        "CoachMarkGuidelinesButton", bubble, "guideline_hint_open", "Open the guides", {300, 70});
    presenter->_closeButton = UiLayout::AddLocalizedButton("CoachMarkCloseButton", bubble,
                                                           "guideline_hint_close", "Close", {200, 70});
    training->_guidelinesCoachMark = coachMark;

    // BuildHeaders must have run before, as it creates this button. If the reference is empty, the
    // bubble is still built but _guidelinesMark stays unset.
    if (auto* guides = header->_seasonGuidelinesButton.Get()) {
        // As a child of the button, the pointer moves along when the header's row is laid out.
        auto* pointer = UiLayout::Sized("GuidelinesMark", guides->gameObject(), {60, 60});
        auto* pointerImage = pointer->AddComponent<engine::Image>();
        pointerImage->SetRaycastTarget(false);
        // It ships no art: an orange mark that shows on the white header where it points.
        pointerImage->SetColor({0.95f, 0.55f, 0.1f, 1});
        auto* mark = pointer->AddComponent<GuidelinesMarkPresenter>();
        mark->_rectTransform = UiLayout::Rect(pointer);
        pointer->SetActive(false);
        presenter->_guidelinesMark = mark;
    }
}

void BuildHeaders(TrainingPresenterV2* training, TrainingHeaderPresenter* header, GameObject* root)
{
    // The strip is the top 0.08 of the root. BuildTraining later gives the mission header the same
    // strip.
    auto* headers = UiLayout::Band("Headers", root, 0.92f, 1);
    auto* season = UiLayout::Stretched("SeasonHeader", headers);
    UiLayout::Row(season);
    training->_seasonHeader = season;
    training->_seasonHeaderName = UiLayout::AddText("SeasonName", season, "", {400, 70});
    header->_seasonGuidelinesButton = UiLayout::AddLocalizedButton("SeasonGuidelinesButton", season,
                                                                   "training_guides", "Guides", {180, 70});
    header->_hamburgerButton =
        UiLayout::AddLocalizedButton("MenuButton", season, "training_menu", "Menu", {180, 70});
    auto* seasonTip = UiLayout::AddText("SeasonGuidelineAlert", season, "New guidelines", {250, 70});
    seasonTip->gameObject()->SetActive(false);
    // Training gets the object rather than the text, so it can switch the whole tip on and off;
    // the wording is fixed here.
    training->_alertSeasonGuidelineToolTip = seasonTip->gameObject();

    auto* episode = UiLayout::Stretched("EpisodeHeader", headers);
    UiLayout::Row(episode);
    training->_episodeHeader = episode;
    header->_episodeHeaderBackButton =
        UiLayout::AddLocalizedButton("EpisodeBackButton", episode, "training_back", "Back", {180, 70});
    training->_episodeHeaderName =
        UiLayout::AddLocalizedText("EpisodeName", episode, "episode_label", "Episode", false);
    header->_guidelinesButton =
        UiLayout::AddLocalizedButton("GuidelinesButton", episode, "training_guides", "Guides", {180, 70});
    auto* episodeTip = UiLayout::AddText("EpisodeGuidelineAlert", episode, "New guidelines", {250, 70});
    episodeTip->gameObject()->SetActive(false);
    training->_alertEpisodeGuidelineToolTip = episodeTip->gameObject();
    // The two headers share a place: the one drawn last is the one seen.
    season->AddComponent<SiblingOcclusion>()->_occluders = {engine::Ref<GameObject>(episode)};
    episode->AddComponent<SiblingOcclusion>()->_occluders = {engine::Ref<GameObject>(season)};
    // Episode was created second and would be drawn over season. This turns the sibling order from
    // season, episode into episode, season, so the season header is the one seen at the start.
    episode->transform()->SetAsFirstSibling();
}

void BuildBanner(TrainingPresenterV2* training, GameObject* root, const TrainingPanels::EditorData& data)
{
    auto* holder = UiLayout::Band("Banner", root, 0.82f, 0.92f);
    auto* banner = holder->AddComponent<EpisodeBannerPresenter>();
    banner->_badgesDataReference = data.scenarioBadges;
    banner->_topBannerButtonAsset.quickPlayButton = engine::Sprite::Placeholder("banner_quick_play", 64, 64);
    banner->_topBannerButtonAsset.replayButton = engine::Sprite::Placeholder("banner_replay", 64, 64);
    auto* rolePlay = UiLayout::Stretched("RoleplayBanner", holder);
    UiLayout::Row(rolePlay);
    // Shown once filled for an episode with a role-play.
    rolePlay->SetActive(false);
    banner->_topBannerRoleplayGame = UiLayout::Rect(rolePlay);
    // The picture is a button too; it reads the role-play's name.
    auto* background = UiLayout::AddButton("RoleplayPicture", rolePlay, "", {300, 70});
    // The button's own Image serves as the picture, so one object is both picture and tap area.
    // AddButton has to have put an Image there, otherwise the banner has no picture to set.
    banner->_topBannerRoleplayBackground = background->gameObject()->GetComponent<engine::Image>();
    banner->_topBannerRoleplayName =
        UiLayout::AddText("RoleplayName", background->gameObject(), "", {300, 70});
    banner->_topBannerRoleplayShortDescriptionText =
        UiLayout::AddText("RoleplayTitle", rolePlay, "", {260, 60});
    banner->_topBannerTryAgainButton =
        UiLayout::AddButton("TryAgainButton", rolePlay, "Try again", {200, 70});
    auto* play = UiLayout::AddButton("PlayRoleplayButton", rolePlay, "", {200, 70});
    UiLayout::AddLocalizedText("Label", play->gameObject(), "play_label", "Play", false);
    auto* resize = play->gameObject()->AddComponent<ResizeByReferencedRectTransform>();
    // The reference is found by position: a child put at index 0 would take over as the one the
    // button's width follows.
    resize->_referencedRectTransform = UiLayout::Rect(play->gameObject()->child(0));
    resize->_referenceWidth = true;
    banner->_topBannerPlayRoleplayButton = play;
    banner->_percentScoreText = UiLayout::AddText("PercentScore", rolePlay, "", {120, 60});
    banner->_scenarioBadgeAward =
        UiLayout::Sized("BadgeAward", rolePlay, {60, 60})->AddComponent<engine::Image>();
    training->_episodeBanner = banner;
}

TrainingPresenterV2* BuildTraining(GameObject* panel, const TrainingPanels::EditorData& data)
{
    auto* root = Holder("TrainingCarousel", panel);
    auto* training = root->AddComponent<TrainingPresenterV2>();
    // Both presenters sit on the root and have to exist before BuildHeaders, which fills fields of
    // the two together.
    auto* header = root->AddComponent<TrainingHeaderPresenter>();
    BuildHeaders(training, header, root);
    BuildBanner(training, root, data);

    // The strips stack without gaps from the top: headers from 1 to 0.92, banner to 0.82, carousel
    // to 0.45, pagination to 0.41 and episode content to 0.09. Together they take 0.91 of the
    // height and leave the lowest 0.09 free, so moving one edge means moving its neighbour's too.
    auto* carousel = UiLayout::Band("Carousel", root, 0.45f, 0.82f);
    auto* snap = carousel->AddComponent<engine::ScrollSnap>();
    auto* pages = UiLayout::Stretched("Pages", carousel);
    snap->SetContent(UiLayout::Rect(pages));
    training->_episodeHorizontalScrollSnap = snap;
    // Templates are stored here and not cards, so the pages start empty. The cards share their
    // badge data with the banner.
    training->_episodeItemPrefab = TrainingTemplates::EpisodeCard(data.scenarioBadges);
    training->_episodeGamesPrefab = TrainingTemplates::EpisodeGames();

    auto* pagination = UiLayout::Band("Pagination", root, 0.41f, 0.45f);
    UiLayout::Row(pagination);
    // The toggle group and the pagination root are the same object, so toggles placed under that
    // root also land in its row.
    training->_episodePaginationManager = pagination->AddComponent<engine::ToggleGroup>();
    training->_episodePaginationRoot = pagination->transform();
    training->_episodeItemPagination = TrainingTemplates::PageToggle();

    auto* content = UiLayout::Band("EpisodeContent", root, 0.09f, 0.41f);
    content->AddComponent<engine::CanvasGroup>();
    training->_episodeContent = content;
    auto* games = UiLayout::Stretched("Games", content);
    UiLayout::Column(games);
    training->_episodeGamesRootTransform = UiLayout::Rect(games);

    // Shares the strip of the other two headers and is created after them, so it covers them while
    // active. It takes no part in their occlusion pair and starts hidden.
    auto* missionHeader = UiLayout::Band("MissionHeader", root, 0.92f, 1);
    UiLayout::Row(missionHeader);
    header->_missionBackButton =
        UiLayout::AddLocalizedButton("MissionBackButton", missionHeader, "training_back", "Back", {180, 70});
    training->_missionHeader = UiLayout::Rect(missionHeader);
    training->_missionHeaderName = UiLayout::AddText("MissionName", missionHeader, "", {600, 70});
    missionHeader->SetActive(false);

    // Hangs from the lower edge of the headers at 0.92 and spans the right 0.3 of the width. It
    // reaches down to 0.70, over the banner and 0.12 into the carousel's strip, so it has to be
    // created after both.
    auto* menu = UiLayout::Band("ExpandMenu", root, 0.70f, 0.92f, 0.7f, 1);
    UiLayout::Column(menu);
    auto* expand = menu->AddComponent<CarouselExpandMenuPresenter>();
    expand->_guidesButton = UiLayout::AddLocalizedButton("GuidesButton", menu, "training_guides", "Guides");
    expand->_notesButton = UiLayout::AddLocalizedButton("NotesButton", menu, "training_notes", "Notes");
    menu->SetActive(false);
    header->_expandMenuPresenter = expand;

    BuildCoachMark(training, header, root);
    // Created after the screen's own widgets, so it hides them while active. The dimming cover
    // that Place adds next lies above it.
    auto* cover = UiLayout::Stretched("TrainingCover", root);
    cover->AddComponent<engine::Image>();
    cover->SetActive(false);
    training->_trainingDumpBackground = cover;
    // Has to follow the widgets, because its dimming cover goes over what is already there, and to
    // precede the activation below, so that the host wakes complete. The returned host is not kept
    // here; it stays on the root as a component.
    TaskPageHosts::Place(root);
    NotesPanels::AddNotesPage(root);
    // Sets the root's own flag. PanelObject has closed the panel above, so the presenters do not
    // wake before that panel opens.
    root->SetActive(true);
    return training;
}

ProgramContentPresenter* BuildProgram(GameObject* panel)
{
    auto* root = Holder("ProgramList", panel);
    UiLayout::Column(root);
    auto* program = root->AddComponent<ProgramContentPresenter>();
    program->_programPrefab = TrainingTemplates::ProgramItem();
    // Items go under the list's own root, so that its column places them one below the other.
    program->_programParentRoot = root->transform();
    // The list is finished at this point. The prompts that follow hang on the panel beside it and
    // not inside it, which keeps them out of its column and lets them cover it.
    root->SetActive(true);

    // The two prompts about choosing a module, closed until a flow opens them.
    auto* missOut = UiLayout::Stretched("MissOutWarningPopup", panel);
    UiLayout::Column(missOut);
    // Made inactive before its components are added, like a holder, but nothing in this function
    // activates it afterwards.
    missOut->SetActive(false);
    missOut->AddComponent<engine::Image>();
    missOut->AddComponent<MultipliedGraphicFade>();
    auto* warning = missOut->AddComponent<ProgramMissOutWarningPopupPresenter>();
    warning->_startHereButton = UiLayout::AddButton("StartHereButton", missOut, "Start here");
    warning->_goToTheBeginning =
        UiLayout::AddButton("GoToTheBeginningButton", missOut, "Go to the beginning");
    // Created last, so it lies on top if both prompts are open. Neither prompt is handed to the
    // program presenter; they remain as objects in the panel.
    auto* leaving = UiLayout::Stretched("LeavingSoSoonPopup", panel);
    UiLayout::Column(leaving);
    leaving->SetActive(false);
    leaving->AddComponent<engine::Image>();
    leaving->AddComponent<MultipliedGraphicFade>();
    auto* leave = leaving->AddComponent<VoxaLeavingSoSoonPopup>();
    leave->_leaveButton = UiLayout::AddButton("LeaveButton", leaving, "Leave");
    leave->_keepPlayingButton = UiLayout::AddButton("KeepPlayingButton", leaving, "Keep playing");
    return program;
}

LoadingModulePresenter* BuildLoadingModule(GameObject* panel)
{
    auto* root = Holder("ModuleLoading", panel);
    UiLayout::Column(root);
    auto* loading = root->AddComponent<LoadingModulePresenter>();
    // The image is on the root itself, so the theme colour lies behind the whole column instead of
    // taking a row in it.
    loading->_themeBackgroundColor = root->AddComponent<engine::Image>();
    auto* icon = UiLayout::Sized("SeasonIcon", root, {100, 100})->AddComponent<engine::Image>();
    icon->SetRaycastTarget(false);
    loading->_loadingSeasonIcon = icon;
    loading->_loadingInfo = UiLayout::AddText("LoadingInfo", root, "Downloading the module");
    loading->_loadingBarImage = UiLayout::AddBar("DownloadProgress", root);
    root->SetActive(true);
    return loading;
}

} // namespace

TrainingPanels::EditorData TrainingPanels::DefaultEditorData()
{
    // The order follows the fields of EditorData: the game table first, then the badges.
    return {TrainingEditorData::GameTable(), TrainingEditorData::ScenarioBadges()};
}

TrainingPanels::Built TrainingPanels::Build(NavigationController* navigation)
{
    // The default tables are made before the navigation is looked at; the null check is in the
    // other overload.
    return Build(navigation, DefaultEditorData());
}

TrainingPanels::Built TrainingPanels::Build(NavigationController* navigation, const EditorData& editorData)
{
    Built built;
    // Without a navigation nothing is created, not even the game table, and the three pointers
    // stay null.
    if (!navigation)
        return built;
    // A table that is already there wins: editorData.gameTable is then ignored, while the badges
    // are still used.
    if (!MiniGameLocalModel::HasInstance() && !MiniGameLocalModel::Instance()) {
        // A root object, so that the table stays across scene loads like the other services.
        auto* holder = GameObject::Create("MiniGameLocalModel");
        // Held inactive so that the model wakes with Models filled in; on an active object it
        // would wake before the assignment.
        holder->SetActive(false);
        holder->AddComponent<MiniGameLocalModel>()->Models = editorData.gameTable;
        holder->SetActive(true);
    }
    // The three lookups are independent: a missing "Program" panel leaves built.program null while
    // the other two screens are still built. Call this once per navigation, as a further call adds
    // another set of screens to the same panels.
    if (auto* panel = PanelObject(navigation, "Training"))
        built.training = BuildTraining(panel, editorData);
    if (auto* panel = PanelObject(navigation, "Program"))
        built.program = BuildProgram(panel);
    if (auto* panel = PanelObject(navigation, "LoadingModule"))
        built.loadingModule = BuildLoadingModule(panel);
    return built;
}
