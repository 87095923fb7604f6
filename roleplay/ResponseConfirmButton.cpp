/*
 * Dresses a button by the title of the entry its answer leads to, and sends that answer to the
 * dialogue screen on a tap. Start takes the target and the response from the ResponseButton on the
 * same object, then sets the pictures and connects the click. The tap works from those stored
 * values alone.
 */
#include "roleplay/ResponseConfirmButton.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/dialogue/DialogueScreenBase.h"
#include "platform/dialogue/ResponseButton.h"
#include "platform/dialogue/Runtime.h"

#include <algorithm>
#include <cctype>

void ResponseConfirmButton::Start()
{
    if (!_responeConfirmButton)
        _responeConfirmButton = GetComponent<engine::Button>();
    _responseController = GetComponent<dialogue::ResponseButton>();
    if (auto* controller = _responseController.Get()) {
        // This button submits the answer; the runtime's must not select it again.
        controller->selectOnClick = false;
        // Read once: a response given to the controller after Start does not reach this button.
        _target = controller->target;
        _response = controller->response;
    }
    // Needs both the button and the response resolved above; without the button SetState returns
    // early, and without the response there is no title to test.
    InitButtonColor();
    if (auto* button = _responeConfirmButton.Get())
        _clicked = button->clicked().Connect([this] { OnConfirmedResponse(); });
}

void ResponseConfirmButton::InitButtonColor()
{
    // With no destination entry the title is empty, neither prefix fits and the button keeps the
    // pictures it has.
    std::string title = _response.destinationEntry ? _response.destinationEntry->Title() : std::string{};
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(title.begin(), title.end(), title.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (title.starts_with("YCR"))
        SetState(_yesButtonState);
    else if (title.starts_with("NCR"))
        SetState(_noButtonState);
}

void ResponseConfirmButton::SetState(const ButtonSpriteState& state)
{
    auto* button = _responeConfirmButton.Get();
    if (!button)
        return;
    if (auto* image = button->GetComponent<engine::Image>())
        image->SetSprite(state.normalSprite);
    button->SetSpriteState(state.spriteState);
}

void ResponseConfirmButton::OnConfirmedResponse()
{
    auto* screen = _target.Get();
    if (!screen) {
        engine::Debug::LogError("The yes/no button's target has no dialogue screen to receive \"OnClick\"",
                                this);
        return;
    }
    screen->OnClick(_response);
    // Played only after the screen has received the answer; without a target the method has
    // already returned, so the sequence is not played either.
    if (auto* runtime = dialogue::Runtime::Instance())
        runtime->PlaySequence("Continue()@0.01");
}
