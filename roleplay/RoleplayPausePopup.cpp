/*
 * Builds the role-play pause popup as a tree under the given canvas and returns raw pointers to
 * its root and two buttons. Build leaves the popup showing and connects no handlers, so hiding it
 * and wiring "Quit" and "Resume" is the caller's part.
 */
#include "roleplay/RoleplayPausePopup.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "roleplay/SceneText.h"
#include "services/ui/UiLayout.h"

RoleplayPausePopup RoleplayPausePopup::Build(engine::GameObject* canvas)
{
    engine::GameObject* pause = UiLayout::Stretched("GamePausePopup", canvas);
    pause->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.5f});
    // Added after the half-transparent black backdrop, so the card lies over the dimming.
    UiLayout::AddCard(pause, {0.5f, 0.53f}, {960, 480});
    auto* question = UiLayout::AddLocalizedText(
        "Message", UiLayout::Centred("MessageArea", pause, {0.5f, 0.6f}, {900, 100}), "game_pause_question",
        roleplay::SceneText("game_pause_question", "Leave the game? Your answers will not be saved."), true);
    UiLayout::Rect(question->gameObject())->SetSizeDelta({900, 100});
    engine::Button* quit = UiLayout::AddLocalizedButton("CloseConfirmButton", pause, "game_quit",
                                                        roleplay::SceneText("game_quit", "Quit"));
    // Equal minimum and maximum anchors pin the button to a point instead of stretching it; 0.35
    // here and 0.65 for the other button lie evenly about the centre.
    UiLayout::Rect(quit->gameObject())->SetAnchors({0.35f, 0.45f}, {0.35f, 0.45f});
    engine::Button* resume = UiLayout::AddLocalizedButton("ResumeGameButton", pause, "game_resume",
                                                          roleplay::SceneText("game_resume", "Resume"));
    UiLayout::Rect(resume->gameObject())->SetAnchors({0.65f, 0.45f}, {0.65f, 0.45f});
    return {pause, quit, resume};
}
