/*
 * Lays out the navigation skeleton under one canvas: a stretched root with an object for each row
 * of a fixed table, a bar of buttons along the bottom edge, and a controller on an object of its
 * own. The controller receives the panel list, the button graphics and both roots while its object
 * is inactive, and is switched on as the last step. Later a button click goes through a stored
 * reference to the controller, which opens the panel by name. The table's names therefore have to
 * match the strings the buttons pass.
 */
#include "scenes/MainNavigationLayout.h"

#include "engine/GameObject.h"
#include "engine/tween/BindMethod.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/localization/LocalizedTextLabel.h"
#include "services/navigation/NavigationController.h"
#include "services/ui/UiLayout.h"

#include <array>
#include <functional>
#include <string_view>

using engine::GameObject;
using engine::RectTransform;

namespace {

struct PanelSpec {
    // Doubles as the panel object's name and as the name recorded in the controller, so a rename
    // here must be repeated in the `open` calls of `Build`.
    std::string_view name;
    Category category;
};

// Recorded panels are named by their recorded names, so that the remembered name reopens them.
constexpr std::array<PanelSpec, 22> kPanels{{
    {"Opening", Category::Opening},
    {"Welcome", Category::Welcome},
    {"Training", Category::Training},
    {"Library", Category::Library},
    {"Performance", Category::Performance},
    {"Badges", Category::Badges},
    {"Setting", Category::Settings},
    {"CongratsBadge", Category::CongratsBadge},
    {"Program", Category::Program},
    {"MorePackage", Category::MorePackage},
    {"LoadingModule", Category::LoadingModule},
    {"Guidelines", Category::Guidelines},
    {"Briefs", Category::Briefs},
    {"FTX", Category::FTX},
    {"SeasonTrailer", Category::SeasonTrailer},
    {"MissionFTX", Category::MissionFTX},
    {"ActionLearning", Category::ActionLearning},
    {"Missions", Category::Missions},
    {"AskVoxla", Category::AskVoxla},
    {"AskVoxlaDetail", Category::AskVoxlaDetail},
    {"LoadingActionModule", Category::LoadingActionModule},
    {"Notes", Category::Notes},
}};

// One button of the bar, in slot `index` of `count`; returns its graphic.
engine::Image* BarButton(GameObject* bar, const std::string& name, const std::string& labelKey, int index,
                         int count, std::function<void()> onClick)
{
    auto* go = GameObject::CreateWith<RectTransform>(name + "Button", bar->transform());
    // Slots are equal fractions of the bar: with a count of 8 each is 0.125 wide, so index 4 spans
    // 0.5 to 0.625. The count must not be zero.
    const float width = 1.0f / static_cast<float>(count);
    UiLayout::Rect(go)->SetAnchors({width * static_cast<float>(index), 0},
                                   {width * static_cast<float>(index + 1), 1});
    // With no size of its own beyond the anchors, the button fills exactly its slot at whatever
    // width the bar has.
    UiLayout::Rect(go)->SetSizeDelta({0, 0});
    auto* image = go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    button->onClick().AddListener(std::move(onClick));
    auto* label = UiLayout::Stretched("Label", go);
    auto* text = label->AddComponent<engine::Text>();
    text->SetText(name);
    // The label covers the whole button, so it must not catch the tap meant for the graphic
    // beneath it.
    text->SetRaycastTarget(false);
    label->AddComponent<LocalizedTextLabel>()->localizedKey = labelKey;
    return image;
}

} // namespace

NavigationController* MainNavigationLayout::Build(GameObject* canvas)
{
    auto* appRoot = UiLayout::Stretched("AppRoot", canvas);
    // Created after `AppRoot`, so the bar is drawn above the panels.
    auto* bar = GameObject::CreateWith<RectTransform>("NavigationBar", canvas->transform());
    UiLayout::Rect(bar)->SetAnchors({0, 0}, {1, 0});
    UiLayout::Rect(bar)->SetPivot({0.5f, 0});
    UiLayout::Rect(bar)->SetSizeDelta({0, 160});

    // Inactive until its fields are set, so its creation step sees them wherever it is built.
    auto* holder = GameObject::Create("Navigation", canvas->transform());
    holder->SetActive(false);
    auto* controller = holder->AddComponent<NavigationController>();
    for (const auto& spec : kPanels) {
        auto* panel = UiLayout::Stretched(std::string{spec.name}, appRoot);
        controller->panels.push_back(Panel{std::string{spec.name}, panel, spec.category});
    }

    // The click handlers keep this reference rather than the raw pointer and check it on each
    // click, so a click after the controller is gone does nothing.
    engine::Ref<NavigationController> nav{controller};
    // Returns a handler holding its own copy of the name, so it stays valid after `Build` returns.
    auto open = [nav](std::string name) {
        return [nav, name] {
            if (auto* c = nav.Get())
                c->OpenPanel(name);
        };
    };
    // Must match the number of slots filled below, 0 to 7. A ninth button at index 8 would start
    // at anchor 1, past the bar's right end.
    constexpr int kButtons = 8;
    controller->trainingButtonImage =
        BarButton(bar, "Training", "navigation_training", 0, kButtons, open("Training"));
    controller->libraryButtonImage =
        BarButton(bar, "Library", "navigation_library", 1, kButtons, open("Library"));
    controller->performanceButtonImage =
        BarButton(bar, "Performance", "navigation_performance", 2, kButtons, open("Performance"));
    controller->badgesButtonImage =
        BarButton(bar, "Badges", "navigation_badges", 3, kButtons, open("Badges"));
    // Unlike the other buttons, this one does not open a panel by a fixed name: the controller
    // chooses what to show.
    controller->actionLearningButtonImage =
        BarButton(bar, "ActionLearning", "navigation_action_learning", 4, kButtons, [nav] {
            if (auto* c = nav.Get())
                c->OpenRecentActionLearning();
        });
    controller->guidelineButtonImage =
        BarButton(bar, "Guidelines", "navigation_guidelines", 5, kButtons, open("Guidelines"));
    controller->askVoxlaButtonImage =
        BarButton(bar, "AskVoxla", "navigation_ask_voxla", 6, kButtons, open("AskVoxla"));
    controller->settingsButtonImage =
        BarButton(bar, "Setting", "navigation_settings", 7, kButtons, open("Setting"));
    controller->appRoot = appRoot;
    controller->navigationBarRoot = bar;
    holder->SetActive(true);
    return controller;
}
