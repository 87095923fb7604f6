/*
 * Runs the accept step of a menu whose options are switched on and off separately. Update enables
 * the button from the options' flags, OnAccept gathers the chosen texts, and OnConfirmedResponse
 * announces them and moves the conversation on. The options are looked up afresh under the holder
 * each time, so buttons added or removed later are noticed.
 */
#include "roleplay/ResponseMultiChoiceAcceptButton.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/dialogue/DialogueScreenBase.h"
#include "platform/dialogue/Runtime.h"
#include "roleplay/ResponseButtonPresenterV4.h"

#include <algorithm>

void ResponseMultiChoiceAcceptButton::Start()
{
    _responses.clear();
    if (!_acceptButton)
        _acceptButton = GetComponent<engine::Button>();
    if (auto* button = _acceptButton.Get())
        _clicked = button->clicked().Connect([this] { OnAccept(); });
}

std::vector<ResponseButtonPresenterV4*> ResponseMultiChoiceAcceptButton::Options() const
{
    std::vector<ResponseButtonPresenterV4*> options;
    if (auto* holder = _responseHolder.Get())
        for (int i = 0; i < holder->childCount(); ++i)
            if (auto* option = holder->GetChild(i)->gameObject()->GetComponent<ResponseButtonPresenterV4>())
                options.push_back(option);
    return options;
}

void ResponseMultiChoiceAcceptButton::Update()
{
    if (auto* button = _acceptButton.Get()) {
        auto options = Options();
        // With no options any_of is false, so an empty menu keeps the button disabled.
        button->SetInteractable(std::any_of(options.begin(), options.end(),
                                            [](const ResponseButtonPresenterV4* o) { return o->IsOn; }));
    }
}

void ResponseMultiChoiceAcceptButton::OnAccept()
{
    if (auto* button = _acceptButton.Get(); button && !button->interactable())
        return;
    // Cleared so that a second accept does not add to the texts of the first.
    _responses.clear();
    auto* runtime = dialogue::Runtime::Instance();
    const std::string language = runtime ? runtime->language() : std::string{};
    for (auto* option : Options())
        if (option->IsOn)
            if (const dialogue::DialogueEntry* entry = option->response().destinationEntry)
                _responses.push_back(entry->fields.LookupLocalized("Dialogue Text", language));
    OnConfirmedResponse();
}

void ResponseMultiChoiceAcceptButton::OnConfirmedResponse()
{
    auto options = Options();
    if (options.empty())
        return;
    // The first child decides the path even when it is off: with the options off, on, on, the
    // texts come from the second and third but the first one's response is clicked.
    ResponseButtonPresenterV4* first = options.front();
    // Raised before the click so that listeners can take the texts before the screen handles the
    // answer.
    onAccept.Emit();
    if (auto* screen = first->target())
        screen->OnClick(first->response());
    else
        engine::Debug::LogError("The first option's target has no dialogue screen to receive \"OnClick\"",
                                this);
}
