/*
 * Builds the briefing's object tree in code and wires it by hand: a stretched layer with a
 * director, two cards of the same make that point back to that director, and a separate model
 * object that knows the layer, the background and the gameplay. The returned model is the caller's
 * handle, and the layer starts out inactive.
 */
#include "roleplay/RoleplayBriefingLayout.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "roleplay/ContextInfoElement.h"
#include "roleplay/ContextInfoModel.h"
#include "roleplay/ContextSliderDirector.h"
#include "roleplay/RoleplayBackgroundScroll.h"
#include "roleplay/SceneText.h"
#include "services/ui/UiLayout.h"

using engine::GameObject;

namespace {

constexpr engine::Color kPanelColor{1, 1, 1, 0.9f};

engine::Text* AddLine(const std::string& name, GameObject* parent, engine::Vector2 at, engine::Vector2 size)
{
    auto* text = UiLayout::AddText(name, UiLayout::Centred(name + "Area", parent, at, size));
    UiLayout::Rect(text->gameObject())->SetSizeDelta(size);
    return text;
}

// One briefing card, off screen to the right: its picture, its text and its continue button.
ContextInfoElement* AddBriefingCard(const std::string& name, GameObject* layer,
                                    ContextSliderDirector* director)
{
    GameObject* go = UiLayout::Centred(name, layer, {0.5f, 0.5f}, {1000, 1500});
    // Placed one full screen width to the right of the centre: with a screen width of 1080 the
    // card sits at x 1080, y 0.
    UiLayout::Rect(go)->SetAnchoredPosition({static_cast<float>(engine::Screen::width()), 0});
    go->AddComponent<engine::Image>()->SetColor(kPanelColor);
    auto* card = go->AddComponent<ContextInfoElement>();
    auto* picture =
        UiLayout::Centred("Picture", go, {0.5f, 0.68f}, {900, 800})->AddComponent<engine::Image>();
    // The picture takes no raycasts, so it cannot catch touches meant for what lies behind it.
    picture->SetRaycastTarget(false);
    picture->SetPreserveAspect(true);
    card->_contextImage = picture;
    card->_contextInfo = AddLine("Description", go, {0.5f, 0.3f}, {900, 300});
    engine::Button* next = UiLayout::AddLocalizedButton("ContinueButton", go, "game_continue",
                                                        roleplay::SceneText("game_continue", "Continue"));
    UiLayout::Rect(next->gameObject())->SetAnchors({0.5f, 0.08f}, {0.5f, 0.08f});
    // The card starts without its button, so it cannot be continued until the button is activated.
    next->gameObject()->SetActive(false);
    card->_continueButton = next;
    card->_director = director;
    return card;
}

} // namespace

ContextInfoModel* RoleplayBriefingLayout::Build(GameObject* canvas, RoleplayBackgroundScroll* background,
                                                GameObject* gameplay)
{
    GameObject* layer = UiLayout::Stretched("ContextMenu", canvas);
    auto* director = layer->AddComponent<ContextSliderDirector>();
    director->_contextSliderOne = AddBriefingCard("ContextCard1", layer, director);
    director->_contextSliderTwo = AddBriefingCard("ContextCard2", layer, director);
    // Deactivated only after both cards have been added, so their components are created under an
    // active layer.
    layer->SetActive(false);
    auto* model = GameObject::Create("ContextInfo")->AddComponent<ContextInfoModel>();
    model->_background = background;
    model->_contextMenuLayout = layer;
    model->_gameplayLayout = gameplay;
    // The director was made before the model, so its link to the model is filled in here.
    director->_contextModel = model;
    return model;
}
