/*
 * Builds a dialogue screen's panels in code: Build stacks three bands under the screen's object,
 * fills them with texts and buttons, and wires the parts into their panels before handing the
 * panels to the screen. Positions are fractions of the parent, while button sizes are fixed. Each
 * call to Build creates a new set of objects and does not look for earlier ones.
 */
#include "platform/dialogue/StandardDialogueUi.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/dialogue/AlertPanel.h"
#include "platform/dialogue/DialogueScreenBase.h"
#include "platform/dialogue/ResponseButton.h"
#include "platform/dialogue/ResponseMenu.h"
#include "platform/dialogue/SubtitlePanel.h"
#include "platform/dialogue/Typewriter.h"

using engine::GameObject;
using engine::RectTransform;

namespace dialogue {

namespace {

RectTransform* Rect(GameObject* go)
{
    // The cast is unchecked, so the object must have been created with a RectTransform, as those
    // here are.
    return static_cast<RectTransform*>(go->transform());
}

// A child spanning a band of its parent's height.
GameObject* Band(const char* name, GameObject* parent, float yMin, float yMax)
{
    auto* go = GameObject::CreateWith<RectTransform>(name, parent->transform());
    Rect(go)->SetAnchors({0, yMin}, {1, yMax});
    // With no extra size the anchors alone set the rectangle: full width, and the given share of
    // the height.
    Rect(go)->SetSizeDelta({0, 0});
    return go;
}

engine::Text* AddText(const char* name, GameObject* parent, float yMin, float yMax)
{
    auto* text = Band(name, parent, yMin, yMax)->AddComponent<engine::Text>();
    // Texts take no taps, so a label lying over a button does not catch those meant for it.
    text->SetRaycastTarget(false);
    return text;
}

engine::Button* AddButton(const char* name, GameObject* parent, const char* label, engine::Vector2 size)
{
    auto* go = GameObject::CreateWith<RectTransform>(name, parent->transform());
    Rect(go)->SetSizeDelta(size);
    go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    auto* text = AddText("Label", go, 0, 1);
    text->SetText(label);
    return button;
}

} // namespace

engine::Prefab StandardDialogueUi::ResponseButtonTemplate()
{
    return engine::Prefab([](engine::Transform* parent) {
        auto* go = GameObject::CreateWith<RectTransform>("Response Button", parent);
        Rect(go)->SetSizeDelta({600, 80});
        go->AddComponent<engine::Image>();
        go->AddComponent<engine::Button>();
        auto* label = AddText("Label", go, 0, 1);
        go->AddComponent<ResponseButton>()->SetLabel(label);
        return go;
    });
}

void StandardDialogueUi::Build(DialogueScreenBase& screen)
{
    GameObject* root = screen.gameObject();

    // The bands touch without overlapping: menu 0.05 to 0.55, subtitle 0.55 to 0.85, alert 0.85 to
    // 1. Inner bands are fractions of their panel: the line's 0.3 to 0.75 is 0.64 to 0.775 of the
    // root.
    GameObject* subtitleObject = Band("Subtitle Panel", root, 0.55f, 0.85f);
    auto* subtitle = subtitleObject->AddComponent<SubtitlePanel>();
    subtitle->SetPortraitName(AddText("Portrait Name", subtitleObject, 0.75f, 1));
    engine::Text* line = AddText("Line", subtitleObject, 0.3f, 0.75f);
    // The typewriter must sit on the line's own object: the panel looks for it there, and it
    // writes to the text beside it.
    line->gameObject()->AddComponent<Typewriter>();
    subtitle->SetLineText(line);
    engine::Button* next = AddButton("Continue", subtitleObject, "Continue", {240, 70});
    Rect(next->gameObject())->SetAnchors({0.5f, 0.1f}, {0.5f, 0.1f});
    subtitle->SetContinueButton(next);

    GameObject* menuObject = Band("Response Menu", root, 0.05f, 0.55f);
    auto* menu = menuObject->AddComponent<ResponseMenu>();
    menu->SetPromptName(AddText("Prompt Name", menuObject, 0.9f, 1));
    menu->SetPromptText(AddText("Prompt", menuObject, 0.75f, 0.9f));
    GameObject* holder = Band("Buttons", menuObject, 0, 0.75f);
    auto* column = holder->AddComponent<engine::VerticalLayoutGroup>();
    // The group places the answers but leaves their size alone, so they keep the template's 600 by
    // 80; with the spacing of 10, each starts 90 after the one before.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(10);
    menu->SetButtonHolder(holder->transform());
    menu->SetButtonTemplate(ResponseButtonTemplate());

    GameObject* alertObject = Band("Alert Panel", root, 0.85f, 1);
    auto* alert = alertObject->AddComponent<AlertPanel>();
    alert->SetLineText(AddText("Message", alertObject, 0, 1));

    screen.SetCurrentSubtitlePanel(subtitle);
    screen.SetCurrentResponseMenu(menu);
    screen.SetAlertPanel(alert);
}

} // namespace dialogue
