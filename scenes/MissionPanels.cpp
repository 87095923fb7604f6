#include "scenes/MissionPanels.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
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
#include "services/navigation/NavigationController.h"
#include "services/scenes/SceneNames.h"
#include "services/session/PersistentService.h"
#include "services/ui/UiLayout.h"
#include "training/missions/LoadingActionModulePresenter.h"
#include "training/missions/MissionItemPresenterV2.h"
#include "training/missions/MissionPresenter.h"
#include "training/missions/MissionScrollController.h"

using engine::GameObject;
using engine::Transform;

namespace {

GameObject* PanelObject(NavigationController* navigation, const std::string& name)
{
    for (const auto& panel : navigation->panels)
        if (panel.panelName == name)
            if (auto* object = panel.panelObject.Get()) {
                // Closed until the navigation opens it, so the screen acts only when shown.
                object->SetActive(false);
                return object;
            }
    engine::Debug::LogError("No panel object named " + name + " to build the mission screens in");
    return nullptr;
}

// Built inactive so that the components wake with every field set.
GameObject* Holder(const std::string& name, GameObject* panel)
{
    auto* root = UiLayout::Stretched(name, panel);
    root->SetActive(false);
    return root;
}

// A template's root, inactive while its fields are set so that it wakes complete.
GameObject* TemplateRoot(const std::string& name, Transform* parent, engine::Vector2 size)
{
    auto* go = GameObject::CreateWith<engine::RectTransform>(name, parent);
    UiLayout::Rect(go)->SetSizeDelta(size);
    go->SetActive(false);
    return go;
}

engine::Image* Picture(const std::string& name, GameObject* parent, engine::Vector2 size)
{
    auto* image = UiLayout::Sized(name, parent, size)->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    return image;
}

// A vertical list in a band of its parent: the scroll view and its growing content.
engine::ScrollRect* VerticalList(const std::string& name, GameObject* parent, float yMin, float yMax,
                                 engine::RectTransform*& content)
{
    auto* scroll = UiLayout::Band(name, parent, yMin, yMax);
    scroll->AddComponent<engine::Image>();
    auto* scrollRect = scroll->AddComponent<engine::ScrollRect>();
    scrollRect->SetHorizontal(false);
    auto* inner = UiLayout::Sized("Content", scroll, {1080, 0});
    content = UiLayout::Rect(inner);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    UiLayout::Column(inner);
    inner->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    scrollRect->SetContent(content);
    return scrollRect;
}

// A row of dots, one per task.
GameObject* ProgressDots(GameObject* parent)
{
    auto* dots = UiLayout::Sized("TaskProgress", parent, {150, 30});
    UiLayout::Row(dots);
    for (int i = 0; i < 5; ++i)
        Picture("Dot" + std::to_string(i + 1), dots, {30, 30});
    return dots;
}

engine::Prefab MissionRow()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = TemplateRoot("MissionRow", parent, {1080, 220});
        UiLayout::Row(root);
        auto* row = root->AddComponent<MissionItemPresenterV2>();
        row->_patternImage = root->AddComponent<engine::Image>();
        row->_iconImage = Picture("Icon", root, {80, 80});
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
        row->_listImageWillBeApplyPatternColor = {engine::Ref<engine::Image>(row->_iconImage.Get())};
        root->SetActive(true);
        return root;
    });
}

MissionPresenter* BuildMissions(GameObject* panel)
{
    auto* root = Holder("MissionList", panel);
    auto* header = UiLayout::Band("MissionsHeader", root, 0.92f, 1);
    UiLayout::Row(header);
    auto* missions = root->AddComponent<MissionPresenter>();
    missions->_backButton =
        UiLayout::AddLocalizedButton("BackButton", header, "training_back", "Back", {180, 70});
    missions->_missionName = UiLayout::AddText("ActionModuleName", header, "", {600, 70});
    missions->_notesButton =
        UiLayout::AddLocalizedButton("NotesButton", header, "training_notes", "Notes", {180, 70});
    engine::RectTransform* content = nullptr;
    missions->_missionScrollRect = VerticalList("Missions", root, 0.1f, 0.92f, content);
    missions->_missionItemParentRoot = content;
    missions->_missionItemPrefab = MissionRow();
    root->AddComponent<MissionScrollController>()->_scrollRect = missions->_missionScrollRect;
    root->SetActive(true);
    return missions;
}

LoadingActionModulePresenter* BuildLoadingActionModule(GameObject* panel)
{
    auto* root = Holder("ActionModuleLoading", panel);
    UiLayout::Column(root);
    auto* loading = root->AddComponent<LoadingActionModulePresenter>();
    loading->_backgroundColor = root->AddComponent<engine::Image>();
    loading->_loadingIcon = Picture("ActionModuleIcon", root, {100, 100});
    UiLayout::AddText("LoadingInfo", root, "Downloading the missions");
    auto* bar = UiLayout::Sized("DownloadProgress", root, UiLayout::kBarSize);
    auto* fill = UiLayout::Stretched("Fill", bar);
    fill->AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->SetFillRect(UiLayout::Rect(fill));
    // Shows the download; a finger cannot move it.
    slider->SetInteractable(false);
    loading->_loadingBar = slider;
    root->SetActive(true);
    return loading;
}

engine::Prefab ActionModuleRow()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = TemplateRoot("ActionModule", parent, {1000, 100});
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

ActionLearningPresenter* BuildActionLearning(GameObject* panel)
{
    auto* root = Holder("ActionLearningList", panel);
    auto* title = UiLayout::Band("ActionLearningHeader", root, 0.92f, 1);
    UiLayout::AddLocalizedText("Title", title, "action_learning_title", "Action learning", false);
    auto* screen = root->AddComponent<ActionLearningPresenter>();
    engine::RectTransform* content = nullptr;
    VerticalList("ActionModules", root, 0.1f, 0.92f, content);
    screen->_itemParentRoot = content;
    screen->_itemPrefab = ActionModuleRow();
    root->SetActive(true);
    return screen;
}

void BuildConversationPlaceholder()
{
    if (!engine::EventSystem::current())
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas = UiLayout::Canvas("Canvas", 0);
    auto* column = UiLayout::Centred("MissionConversation", canvas, {0.5f, 0.5f}, {1000, 400});
    UiLayout::Column(column);
    auto* session = PersistentService::Instance();
    auto core = session ? session->GetCoreGameModel() : nullptr;
    auto task = core ? core->CurrentTask() : nullptr;
    UiLayout::AddText("Title", column, "Mission conversation", {1000, 70});
    UiLayout::AddText("TaskName", column, task ? task->TaskName : std::string{}, {1000, 70});
    auto* finish = UiLayout::AddButton("FinishButton", column, "Finish");
    finish->onClick().AddListener([] { engine::SceneManager::LoadScene(SceneNames::Main); });
}

} // namespace

MissionPanels::Built MissionPanels::Build(NavigationController* navigation)
{
    Built built;
    if (!navigation)
        return built;
    if (auto* panel = PanelObject(navigation, "Missions"))
        built.missions = BuildMissions(panel);
    if (auto* panel = PanelObject(navigation, "LoadingActionModule"))
        built.loadingActionModule = BuildLoadingActionModule(panel);
    if (auto* panel = PanelObject(navigation, "ActionLearning"))
        built.actionLearning = BuildActionLearning(panel);
    return built;
}

void MissionPanels::RegisterConversationPlaceholder()
{
    if (engine::SceneManager::HasScene(SceneNames::RoleplayV4))
        return;
    engine::SceneManager::RegisterScene(SceneNames::RoleplayV4,
                                        [](engine::Scene&) { BuildConversationPlaceholder(); });
}
