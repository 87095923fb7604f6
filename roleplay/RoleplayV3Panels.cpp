/*
 * Builds the objective panel, the how-to-play pages and, when the developer define is set, the
 * lipsync and animation tools, all in code. Each part is created under the canvas or header and
 * then handed over through the presenter's fields, which is how the presenter gets hold of the
 * widgets. No click handlers are attached here. BuildObjectiveAndHowToPlay should run before
 * BuildDeveloperTools, because the latter places its toggle on the objective panel that the former
 * stores in the presenter.
 */
#include "roleplay/RoleplayV3Panels.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "minigames/frame/HowToPlayPageProgress.h"
#include "model/records/GameData.h"
#include "roleplay/RoleplayPresenterV2.h"
#include "roleplay/SceneText.h"
#include "services/ui/UiLayout.h"
#ifdef VOXLA_DEVELOPER_TOOLS
#include "engine/Lifetime.h"
#include "roleplay/devtools/DebugBrivetAnimationsController.h"
#include "roleplay/devtools/LipsyncValidationButtonPresenter.h"
#include "roleplay/devtools/LipsyncValidationPresenter.h"
#endif

#include <numeric>

using engine::GameObject;

namespace {

constexpr engine::Color kPanelBackground{0.12f, 0.16f, 0.24f, 0.96f};

// Both anchors get the same point, so the button is pinned to a fraction of its parent and does
// not stretch with it. The fallback text is passed along with the key for the lookup of the label.
engine::Button* AddButtonAt(GameObject* parent, const std::string& name, const std::string& key,
                            const std::string& fallback, engine::Vector2 at)
{
    auto* button = UiLayout::AddLocalizedButton(name, parent, key, roleplay::SceneText(key, fallback));
    UiLayout::Rect(button->gameObject())->SetAnchors(at, at);
    return button;
}

// The text sits in an area of its own, named after it: "GameName" is placed inside "GameNameArea".
// Both get the same size, and it is the area that carries the position.
engine::Text* AddTextAt(GameObject* parent, const std::string& name, const std::string& text,
                        engine::Vector2 at, engine::Vector2 size)
{
    auto* label = UiLayout::AddText(name, UiLayout::Centred(name + "Area", parent, at, size), text, size);
    return label;
}

// Joins with line breaks between entries and none at the end: "A" and "B" become "A\nB". The break
// depends on the text so far being non-empty, so empty entries at the start add no blank line.
std::string Lines(const std::vector<std::string>& lines)
{
    return std::accumulate(
        lines.begin(), lines.end(), std::string{},
        [](std::string all, const std::string& line) { return all.empty() ? line : all + "\n" + line; });
}

GameObject* Panel(const std::string& name, GameObject* canvas)
{
    GameObject* panel = UiLayout::Stretched(name, canvas);
    panel->AddComponent<engine::Image>()->SetColor(kPanelBackground);
    return panel;
}

} // namespace

// The presenter is dereferenced without a check and must exist. The game may be null: the panels
// are then still built, with empty texts.
void RoleplayV3Panels::BuildObjectiveAndHowToPlay(GameObject* canvas, GameObject* header,
                                                  RoleplayPresenterV2* presenter, const GameData* game)
{
    GameObject* objective = Panel("GameStartPanel", canvas);
    AddTextAt(objective, "GameName", game ? game->Name : std::string{}, {0.5f, 0.85f}, {900, 80});
    AddTextAt(objective, "Objective", game ? Lines(game->Objective) : std::string{}, {0.5f, 0.6f},
              {900, 400});
    presenter->_gameStartPanel = objective;
    presenter->_gameStartHowToPlayButton =
        AddButtonAt(objective, "HowPlayButton", "game_how_to_play", "How to play", {0.5f, 0.3f});
    presenter->_gameStartLetGoButton = AddButtonAt(objective, "GoButton", "game_go", "Go", {0.5f, 0.2f});
    presenter->_gameStartPanelExitButton =
        AddButtonAt(objective, "ExitButton", "game_exit", "Exit", {0.15f, 0.95f});

    GameObject* howToPlay = Panel("HowToPlayPanel", canvas);
    auto* pager = howToPlay->AddComponent<HowToPlayPageProgress>();
    GameObject* mask = UiLayout::Band("Mask", howToPlay, 0.3f, 0.9f);
    // Clips the pages to this band, so a page outside it does not cover the dots and the button
    // below.
    mask->AddComponent<engine::RectMask2D>();
    GameObject* list = UiLayout::Stretched("Pages", mask);
    GameObject* content = UiLayout::Stretched("Content", list);
    // Three pages are made whatever the game supplies, to match the three dots. With two guide
    // texts the third page is blank, and a fourth text is not shown.
    for (size_t i = 0; i < 3; ++i) {
        GameObject* page = UiLayout::Sized("Page" + std::to_string(i + 1), content, {1080, 1000});
        const std::string text = game && i < game->HowToPlay.size() ? game->HowToPlay[i] : std::string{};
        AddTextAt(page, "GuideContent", text, {0.5f, 0.6f}, {900, 300});
    }
    auto* snap = list->AddComponent<engine::ScrollSnap>();
    // The snap sits on the list but moves the content, so the pages have to be children of the
    // content.
    snap->SetContent(UiLayout::Rect(content));
    snap->SetTransitionSpeed(99999);
    // A swipe does not turn the page; the pager receives the snap below and can move it from
    // there.
    snap->SetDragEnabled(false);
    GameObject* dots = UiLayout::Band("Dots", howToPlay, 0.24f, 0.27f, 0.4f, 0.6f);
    engine::Image* dot[3]{};
    for (int i = 0; i < 3; ++i) {
        // The dots stand at 0.2, 0.5 and 0.8 of the band's width.
        dot[i] = UiLayout::Centred("Dot" + std::to_string(i + 1), dots,
                                   {0.2f + 0.3f * static_cast<float>(i), 0.5f}, {24, 24})
                     ->AddComponent<engine::Image>();
        dot[i]->SetRaycastTarget(false);
    }
    engine::Button* next = AddButtonAt(howToPlay, "NextButton", "game_next", "Next", {0.5f, 0.15f});
    // The button carries two labels, Next and Done, and the pager gets both.
    auto* done = UiLayout::AddLocalizedText("DoneText", next->gameObject(), "game_done",
                                            roleplay::SceneText("game_done", "Done"), true);
    pager->_point1 = dot[0];
    pager->_point2 = dot[1];
    pager->_point3 = dot[2];
    // Finds the Next label by searching the button's children, inactive ones included. It relies
    // on that label having been created with the button, ahead of DoneText; a text placed before
    // it would be picked up instead.
    pager->_buttonNextText = next->gameObject()->GetComponentInChildren<engine::Text>(true);
    pager->_buttonDoneText = done;
    pager->_swipeSnap = snap;
    presenter->_howToPlayPanel = howToPlay;
    presenter->_howToPlayNextButton = next;

    // Ours: the header's objective button opens the objective panel at any time.
    engine::Button* open =
        UiLayout::AddLocalizedButton("ObjectiveButton", header, "roleplay_objective",
                                     roleplay::SceneText("roleplay_objective", "Objective"), {160, 50});
    // Pins the button near the left end of the header, at half its height.
    UiLayout::Rect(open->gameObject())->SetAnchors({0.1f, 0.5f}, {0.1f, 0.5f});
    presenter->_openObjectiveButton = open;
}

// Without the define the body is empty and a call does nothing; the attributes keep the unused
// parameters from raising warnings in that case.
void RoleplayV3Panels::BuildDeveloperTools([[maybe_unused]] GameObject* canvas,
                                           [[maybe_unused]] GameObject* header,
                                           [[maybe_unused]] RoleplayPresenterV2* presenter)
{
#ifdef VOXLA_DEVELOPER_TOOLS
    // The hidden button: an invisible target over the game's name.
    GameObject* secret = UiLayout::Centred("SecretButton", header, {0.5f, 0.5f}, {300, 50});
    // The button needs a graphic to receive clicks, so the image is made transparent instead of
    // being left out.
    auto* secretImage = secret->AddComponent<engine::Image>();
    secretImage->SetColor(engine::Color::clear());
    presenter->_secretButton = secret->AddComponent<engine::Button>();

    GameObject* objective = presenter->_gameStartPanel.Get();
    // As a child of the objective panel the toggle appears and disappears with it. The canvas
    // stands in when that panel has not been built.
    GameObject* toggleObject =
        UiLayout::Centred("DebugLipsyncToggle", objective ? objective : canvas, {0.85f, 0.95f}, {220, 60});
    toggleObject->AddComponent<engine::Image>();
    auto* toggle = toggleObject->AddComponent<engine::Toggle>();
    UiLayout::AddText("Label", toggleObject, RoleplayPresenterV2::kDebugOnLabel, {220, 60});
    // Starts inactive, so it has to be switched on through the presenter's field before it can be
    // used.
    toggleObject->SetActive(false);
    presenter->_gameStartPanelDebugLipsyncButton = toggle;

    // The validation list and the dashboard share the panel the toggle shows.
    GameObject* panel = UiLayout::Band("LipsyncValidationPanel", canvas, 0.1f, 0.6f, 0.55f, 1);
    panel->AddComponent<engine::Image>()->SetColor(kPanelBackground);
    // The list takes one half of the panel and the animation dashboard below takes the other, so
    // they do not overlap.
    GameObject* list = UiLayout::Band("List", panel, 0, 1, 0, 0.5f);
    UiLayout::Column(list);
    auto* validation = panel->AddComponent<LipsyncValidationPresenter>();
    validation->_scrollListParent = list->transform();
    // The template is a function, not a stored object: each instantiation runs it and makes a new
    // button under the given parent. It captures nothing, so it can outlive this method. The dash
    // is only the initial label.
    validation->_lipsyncButtonTemplate = engine::Prefab([](engine::Transform* parent) {
        auto* button = UiLayout::AddButton("LipsyncButton", parent->gameObject(), "-", {240, 40});
        button->gameObject()->AddComponent<LipsyncValidationButtonPresenter>();
        return button->gameObject();
    });
    GameObject* dashboard = UiLayout::Band("AnimationDashboard", panel, 0, 1, 0.5f, 1);
    UiLayout::Column(dashboard);
    auto* animations = dashboard->AddComponent<DebugBrivetAnimationsController>();
    // Looked up by name once, at this moment, so the "Staff" object must already be in the scene
    // when the tools are built.
    animations->_brivetCharacter = GameObject::Find("Staff");
    animations->_animationButtonDebug = engine::Prefab([](engine::Transform* parent) {
        return UiLayout::AddButton("AnimationButton", parent->gameObject(), "-", {240, 30})->gameObject();
    });
    presenter->_lipsyncValidationPanel = panel;
#endif
}
