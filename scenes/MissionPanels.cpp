/*
 * Fills the panels that the navigation controller already holds with the mission screens: the
 * mission list, the download screen, the action learning list, a grid of five by five tasks, and
 * the cards and detail page of the training carousel. Two popups are added beside the panel root.
 * Builders follow one pattern: make an object, add its presenter, assign the presenter's fields,
 * then activate the object, so the presenter starts with its parts in place. Repeated rows and
 * cards are given to presenters as prefabs whose lambdas build a new object under a given parent,
 * while the grid and the detail's tasks are built at once.
 */
#include "scenes/MissionPanels.h"

#include "scenes/NotesPanels.h"
#include "scenes/PanelParts.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "progress/actionlearning/ActionLearningItemPresenter.h"
#include "progress/actionlearning/ActionLearningPresenter.h"
#include "scenes/TaskPageHosts.h"
#include "services/localization/LocalizedTextLabel.h"
#include "services/navigation/NavigationController.h"
#include "services/scenes/SceneNames.h"
#include "services/session/PersistentService.h"
#include "services/ui/UiLayout.h"
#include "training/TrainingPresenterV2.h"
#include "training/missions/CannotReplayMissionPopupPresenter.h"
#include "training/missions/LoadingActionModulePresenter.h"
#include "training/missions/MissionDetailPresenter.h"
#include "training/missions/MissionItemPresenterV2.h"
#include "training/missions/MissionItemPresenterV3.h"
#include "training/missions/MissionPresenter.h"
#include "training/missions/MissionScrollController.h"
#include "training/missions/MissionsPresenter.h"
#include "training/missions/ReplayMissionPopupPresenter.h"
#include "training/missions/TaskItemPresenter.h"
#include "training/missions/TaskItemPresenterV2.h"
#include "training/missions/WebLoader.h"

using engine::GameObject;
using engine::Transform;

namespace {

// Takes no taps, so a picture laid over a button or a row does not block it.
engine::Image* Picture(const std::string& name, GameObject* parent, engine::Vector2 size)
{
    auto* image = UiLayout::Sized(name, parent, size)->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    return image;
}

// A row of dots, one per task.
GameObject* ProgressDots(GameObject* parent)
{
    // Five dots of 30 fill the width of 150 exactly, so another dot or a gap between them needs a
    // wider holder.
    auto* dots = UiLayout::Sized("TaskProgress", parent, {150, 30});
    UiLayout::Row(dots);
    for (int i = 0; i < 5; ++i)
        Picture("Dot" + std::to_string(i + 1), dots, {30, 30});
    return dots;
}

// The lambda captures nothing, so it can run long after this function has returned, and each run
// makes a separate row with its own presenter and parts.
engine::Prefab MissionRow()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = PanelParts::TemplateRoot("MissionRow", parent, {1080, 220});
        UiLayout::Row(root);
        auto* row = root->AddComponent<MissionItemPresenterV2>();
        // The pattern sits on the row's root, so it lies behind the children and covers the full
        // 1080 x 220.
        row->_patternImage = root->AddComponent<engine::Image>();
        row->_iconImage = Picture("Icon", root, {80, 80});
        // The fixed widths across the row are 80 + 500 + 80 + 180 + 180 = 1020, which leaves 60 of
        // the 1080 when both buttons are shown.
        auto* texts = UiLayout::Sized("Texts", root, {500, 220});
        UiLayout::Column(texts);
        row->_missionName = UiLayout::AddText("MissionName", texts, "", {500, 50});
        row->_missionTitle = UiLayout::AddText("TaskName", texts, "", {500, 50});
        row->_description = UiLayout::AddText("Description", texts, "", {500, 50});
        row->_taskProgress = ProgressDots(texts);
        row->_progressText = UiLayout::AddText("Progress", root, "", {80, 50});
        row->_playButton = UiLayout::AddLocalizedButton("PlayButton", root, "play_label", "Play", {180, 70});
        row->_replayButton =
            UiLayout::AddLocalizedButton("ReplayButton", root, "replay_label", "Replay", {180, 70});
        // The icon is referenced twice: as the icon itself and as the one entry in the list of
        // images to be tinted.
        row->_listImageWillBeApplyPatternColor = {engine::Ref<engine::Image>(row->_iconImage.Get())};
        root->SetActive(true);
        return root;
    });
}

// Returns the presenter so that `Build` can pass it on. The panel must not be null, which `Build`
// checks before calling.
MissionPresenter* BuildMissions(GameObject* panel)
{
    auto* root = PanelParts::Holder("MissionList", panel);
    auto* header = UiLayout::Band("MissionsHeader", root, 0.92f, 1);
    UiLayout::Row(header);
    auto* missions = root->AddComponent<MissionPresenter>();
    missions->_backButton =
        UiLayout::AddLocalizedButton("BackButton", header, "training_back", "Back", {180, 70});
    missions->_missionName = UiLayout::AddText("ActionModuleName", header, "", {600, 70});
    missions->_notesButton =
        UiLayout::AddLocalizedButton("NotesButton", header, "training_notes", "Notes", {180, 70});
    // `VerticalList` sets this through its last parameter, so it may be read only after that call.
    // Rows go under this content object, not under the scroll view.
    engine::RectTransform* content = nullptr;
    missions->_missionScrollRect = PanelParts::VerticalList("Missions", root, 0.1f, 0.92f, content);
    missions->_missionItemParentRoot = content;
    missions->_missionItemPrefab = MissionRow();
    // The scroll controller and the presenter work on the same scroll view, so this has to follow
    // the assignment above.
    root->AddComponent<MissionScrollController>()->_scrollRect = missions->_missionScrollRect;
    // The task page hosts and the notes page are put under the same root before it is activated,
    // so they are there when the list's presenter starts.
    TaskPageHosts::Place(root);
    NotesPanels::AddNotesPage(root);
    root->SetActive(true);
    return missions;
}

// The background image is on the root itself and fills the screen behind the icon, the text and
// the bar.
LoadingActionModulePresenter* BuildLoadingActionModule(GameObject* panel)
{
    auto* root = PanelParts::Holder("ActionModuleLoading", panel);
    UiLayout::Column(root);
    auto* loading = root->AddComponent<LoadingActionModulePresenter>();
    loading->_backgroundColor = root->AddComponent<engine::Image>();
    loading->_loadingIcon = Picture("ActionModuleIcon", root, {100, 100});
    UiLayout::AddText("LoadingInfo", root, "Downloading the missions");
    auto* bar = UiLayout::Sized("DownloadProgress", root, UiLayout::kBarSize);
    auto* fill = UiLayout::Stretched("Fill", bar);
    fill->AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* slider = bar->AddComponent<engine::Slider>();
    // The slider drives this rectangle to show its value, so the fill must exist before the slider
    // can be connected.
    slider->SetFillRect(UiLayout::Rect(fill));
    // Shows the download; a finger cannot move it.
    slider->SetInteractable(false);
    loading->_loadingBar = slider;
    root->SetActive(true);
    return loading;
}

// Image and button share the row's root, which makes the whole 1000 x 100 area the tap target. The
// thumbnail ignores taps and so does not interrupt it.
engine::Prefab ActionModuleRow()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = PanelParts::TemplateRoot("ActionModule", parent, {1000, 100});
        UiLayout::Row(root);
        root->AddComponent<engine::Image>();
        root->AddComponent<engine::Button>();
        auto* item = root->AddComponent<ActionLearningItemPresenter>();
        item->_name = UiLayout::AddText("Name", root, "", {700, 80});
        item->_thumbnail = Picture("Thumbnail", root, {80, 80});
        root->SetActive(true);
        return root;
    });
}

// The presenter needs only the parent for its items and the prefab to make them from, so the
// scroll view that `VerticalList` returns is not kept.
ActionLearningPresenter* BuildActionLearning(GameObject* panel)
{
    auto* root = PanelParts::Holder("ActionLearningList", panel);
    auto* title = UiLayout::Band("ActionLearningHeader", root, 0.92f, 1);
    UiLayout::AddLocalizedText("Title", title, "action_learning_title", "Action learning", false);
    auto* screen = root->AddComponent<ActionLearningPresenter>();
    engine::RectTransform* content = nullptr;
    PanelParts::VerticalList("ActionModules", root, 0.1f, 0.92f, content);
    screen->_itemParentRoot = content;
    screen->_itemPrefab = ActionModuleRow();
    root->SetActive(true);
    return screen;
}

// A taller counterpart of `MissionRow` for the carousel: it adds the current task's name and
// description, a locked mark and a details button. As there, each run of the lambda yields an
// independent card.
engine::Prefab MissionCard()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = PanelParts::TemplateRoot("MissionCard", parent, {1080, 560});
        UiLayout::Column(root);
        auto* card = root->AddComponent<MissionItemPresenterV3>();
        card->_missionBackgroundImage = root->AddComponent<engine::Image>();
        card->_missionName = UiLayout::AddText("MissionName", root, "", {1000, 60});
        card->_missionTitle = UiLayout::AddLocalizedText("MissionTitle", root, "mission_title", "", false);
        card->_missionShortDescription = UiLayout::AddText("ShortDescription", root, "", {1000, 50});
        card->_taskName = UiLayout::AddText("TaskName", root, "", {1000, 50});
        card->_taskDescription = UiLayout::AddText("TaskDescription", root, "", {1000, 50});
        auto* progress = UiLayout::Sized("Progress", root, {1000, 50});
        UiLayout::Row(progress);
        card->_taskProgress = ProgressDots(progress);
        card->_progressText = UiLayout::AddText("TasksDone", progress, "", {100, 50});
        auto* locked = UiLayout::AddText("Locked", progress, "Locked", {150, 50});
        // Hidden from the start, so a new card does not look locked. The presenter gets the text's
        // object, not the text, because only its visibility matters.
        locked->gameObject()->SetActive(false);
        card->_lockedMark = locked->gameObject();
        // Three buttons of 200 take 600 of the 1000 available, so all of them fit even when shown
        // together.
        auto* buttons = UiLayout::Sized("Buttons", root, {1000, 70});
        UiLayout::Row(buttons);
        card->_playButton =
            UiLayout::AddLocalizedButton("PlayButton", buttons, "play_label", "Play", {200, 70});
        card->_replayButton =
            UiLayout::AddLocalizedButton("ReplayButton", buttons, "replay_label", "Replay", {200, 70});
        card->_viewDetailButton = UiLayout::AddLocalizedButton("ViewDetailButton", buttons,
                                                               "view_detail_label", "Details", {200, 70});
        root->SetActive(true);
        return root;
    });
}

// Builds one task of the detail page directly, not through a prefab. `index` counts from 0 while
// the object's name counts from 1, so index 0 gives "Task1".
GameObject* DetailTaskRow(GameObject* parent, int index)
{
    auto* root = UiLayout::Sized("Task" + std::to_string(index + 1), parent, {1000, 200});
    // `Sized` is used here in place of `TemplateRoot`, so the row is switched off by hand before
    // its presenter is added.
    root->SetActive(false);
    UiLayout::Column(root);
    auto* row = root->AddComponent<TaskItemPresenterV2>();
    auto* head = UiLayout::Sized("Head", root, {1000, 60});
    UiLayout::Row(head);
    // The field is a list of texts; this layout supplies a single title.
    row->_titles = {engine::Ref<engine::Text>(UiLayout::AddText("TaskName", head, "", {800, 60}))};
    auto* done = UiLayout::AddText("Done", head, "Done", {150, 60});
    row->_completedMark = done->gameObject();
    auto* expand = UiLayout::Sized("Details", root, {1000, 130});
    UiLayout::Column(expand);
    // Description and buttons share this one holder, so hiding it folds the row down to its head.
    // Head and details together take 60 + 130 = 190 of the row's 200.
    row->_expandCard = expand;
    row->_description = UiLayout::AddText("Description", expand, "", {1000, 50});
    auto* buttons = UiLayout::Sized("Buttons", expand, {1000, 70});
    UiLayout::Row(buttons);
    row->_playButton = UiLayout::AddLocalizedButton("PlayButton", buttons, "play_label", "Play", {200, 70});
    // Shows that the task waits for the one before; a tap on it does nothing.
    row->_lockedButton = UiLayout::AddButton("LockedButton", buttons, "Locked", {200, 70});
    root->SetActive(true);
    return root;
}

// The carousel's mission cards and the mission detail, under the carousel beside the episode
// content: the detail waits off to the right until a card slides it in.
void BuildCarouselMissions(GameObject* trainingPanel)
{
    // A missing panel and a panel without a carousel end the same way: an error is logged and
    // neither the cards nor the detail are built.
    auto* training =
        trainingPanel ? trainingPanel->GetComponentInChildren<TrainingPresenterV2>(true) : nullptr;
    if (!training) {
        engine::Debug::LogError("No training carousel to give its mission cards");
        return;
    }
    // The carousel already exists, so it is only given the prefab here; the cards themselves are
    // made from it later.
    training->_missionItemPrefab = MissionCard();
    auto* root = training->gameObject();
    // Leaves the strip above 0.92 and the one below 0.09 uncovered, so what the carousel shows
    // there stays visible.
    auto* holder = UiLayout::Band("MissionDetail", root, 0.09f, 0.92f);
    holder->SetActive(false);
    // Places the detail directly after the header among its siblings: a header at index 3 puts it
    // at 4, above the header and below whatever follows. Without a header it stays last, where it
    // was created.
    if (auto* header = training->_missionHeader.Get())
        holder->transform()->SetSiblingIndex(header->transform()->GetSiblingIndex() + 1);
    holder->AddComponent<engine::Image>();
    auto* detail = holder->AddComponent<MissionDetailPresenter>();
    engine::RectTransform* content = nullptr;
    auto* list = PanelParts::VerticalList("Tasks", holder, 0, 1, content);
    detail->_scrollRect = list;
    // Five rows are always made, whatever the mission holds. The detail is given only the scroll
    // view, not the rows, so they have to stay under its content.
    for (int i = 0; i < 5; ++i)
        DetailTaskRow(content->gameObject(), i);
    // The offset is one screen width, read once at build time: on a screen 1080 wide the detail
    // waits at x = 1080. It is active there, merely out of view.
    UiLayout::Rect(holder)->SetAnchoredPosition({static_cast<float>(engine::Screen::width()), 0});
    training->_missionDetailPresenter = detail;
    holder->SetActive(true);
}

// Both `mission` and `task` count from 1 and go into the names as they are. The caller gets the
// object and takes the presenter from it.
GameObject* GridButton(GameObject* parent, int mission, int task)
{
    auto* button = UiLayout::AddButton("Task" + std::to_string(task), parent, "", {160, 70});
    auto* go = button->gameObject();
    // The button arrives with its object in use, so it is switched off before the presenter and
    // the loader are added and filled.
    go->SetActive(false);
    auto* item = go->AddComponent<TaskItemPresenter>();
    item->_lockImage = engine::Sprite::Placeholder("task_locked", 32, 32);
    item->_activeImage = engine::Sprite::Placeholder("task_active", 32, 32);
    item->_unlockImage = engine::Sprite::Placeholder("task_done", 32, 32);
    item->_name = UiLayout::AddText("Label", go, "", {160, 40});
    item->_stateText = UiLayout::AddText("State", go, "", {160, 30});
    auto* loader = go->AddComponent<WebLoader>();
    // Mission 2, task 3 gives the name "Mission2Task3" and the tag "S1_2_3". Both must be set
    // before activation, as the loader has no other source for them here.
    loader->taskName = "Mission" + std::to_string(mission) + "Task" + std::to_string(task);
    loader->tag = "S1_" + std::to_string(mission) + "_" + std::to_string(task);
    loader->isOnline = true;
    go->SetActive(true);
    return go;
}

// Each mission is a row with its title and five task buttons. Titles go to separate fields of the
// presenter, tasks to one flat list.
MissionsPresenter* BuildGrid(GameObject* panel)
{
    auto* root = PanelParts::Holder("FiveMissions", panel);
    auto* grid = root->AddComponent<MissionsPresenter>();
    auto* header = UiLayout::Band("GridHeader", root, 0.92f, 1);
    grid->_panelTitle = UiLayout::AddLocalizedText("Title", header, "missions_grid_title", "Missions", false);
    auto* rows = UiLayout::Band("Missions", root, 0.1f, 0.92f);
    UiLayout::Column(rows);
    // Addresses of the five title fields, so the loop can fill them by number. Mission m uses
    // entry m - 1, and the array must stay as long as the loop's range.
    engine::Ref<engine::Text>* titles[] = {&grid->_mission1Title, &grid->_mission2Title,
                                           &grid->_mission3Title, &grid->_mission4Title,
                                           &grid->_mission5Title};
    for (int m = 1; m <= 5; ++m) {
        auto* row = UiLayout::Sized("Mission" + std::to_string(m), rows, {1080, 80});
        UiLayout::Row(row);
        *titles[m - 1] = UiLayout::AddText("MissionTitle", row, "", {250, 70});
        // Tasks are appended mission by mission, so with the list empty at first, mission m, task
        // t lands at (m - 1) * 5 + (t - 1): mission 2, task 3 is entry 7 of 25. Changing the loop
        // order would change which task an index means.
        for (int t = 1; t <= 5; ++t)
            grid->TaskItemPresenters.emplace_back(GridButton(row, m, t)->GetComponent<TaskItemPresenter>());
    }
    TaskPageHosts::Place(root);
    root->SetActive(true);
    return grid;
}

// Builds the question shown before a replay and the notice that a replay is not possible yet. Both
// are made once and belong to the canvas.
void BuildPopups(GameObject* canvas)
{
    // Shared by both popups: each `PopupRoot` call sets it anew, so a presenter must take its
    // group before the next popup is built.
    engine::CanvasGroup* group = nullptr;
    auto* replayRoot = PanelParts::PopupRoot("ReplayMissionPopup", canvas, group);
    auto* replay = replayRoot->AddComponent<ReplayMissionPopupPresenter>();
    replay->_canvasGroup = group;
    auto* box = UiLayout::Centred("Box", replayRoot, {0.5f, 0.5f}, {1000, 400});
    UiLayout::Column(box);
    // Title and content keep their "%s" here; no mission name is known at build time.
    replay->_title = UiLayout::AddText("Title", box, "Replay %s?", {1000, 70});
    replay->_content = UiLayout::AddText("Content", box, "Play %s again from its first task?", {1000, 100});
    auto* buttons = UiLayout::Sized("Buttons", box, {1000, 70});
    UiLayout::Row(buttons);
    replay->_replayButton =
        UiLayout::AddLocalizedButton("ReplayButton", buttons, "replay_label", "Replay", {240, 70});
    replay->_cancelButton = UiLayout::AddButton("CancelButton", buttons, "Cancel", {240, 70});
    replayRoot->SetActive(true);

    auto* cannotRoot = PanelParts::PopupRoot("CannotReplayMissionPopup", canvas, group);
    auto* cannot = cannotRoot->AddComponent<CannotReplayMissionPopupPresenter>();
    cannot->_canvasGroup = group;
    auto* note = UiLayout::Centred("Box", cannotRoot, {0.5f, 0.5f}, {1000, 300});
    UiLayout::Column(note);
    // This wording is fixed, so the text is not stored in a field of the presenter.
    UiLayout::AddText("Content", note, "A task can be played again once its whole mission is completed.",
                      {1000, 100});
    cannot->_cancelButton = UiLayout::AddButton("CancelButton", note, "OK", {240, 70});
    cannotRoot->SetActive(true);
}

} // namespace

// Expects the controller's panels to be in place already. Every panel is looked up by name and
// handled on its own: one that is not found leaves its member of the result as it was and does not
// stop the rest. Without a controller, nothing is built.
MissionPanels::Built MissionPanels::Build(NavigationController* navigation)
{
    Built built;
    if (!navigation)
        return built;
    if (auto* panel = PanelParts::PanelObject(navigation, "Missions"))
        built.missions = BuildMissions(panel);
    if (auto* panel = PanelParts::PanelObject(navigation, "LoadingActionModule"))
        built.loadingActionModule = BuildLoadingActionModule(panel);
    if (auto* panel = PanelParts::PanelObject(navigation, "ActionLearning"))
        built.actionLearning = BuildActionLearning(panel);
    if (auto* panel = PanelParts::PanelObject(navigation, "MissionFTX"))
        built.grid = BuildGrid(panel);
    // The carousel parts have no member in the result; they are reached through the training
    // presenter.
    if (auto* panel = PanelParts::PanelObject(navigation, "Training"))
        BuildCarouselMissions(panel);
    // Above the panels and the bar; the loading screen and overlay come later, above them.
    if (auto* appRoot = navigation->appRoot.Get(); appRoot && appRoot->parent())
        BuildPopups(appRoot->parent());
    return built;
}
