/*
 * Plays a conversation through without a person, using the dialogue's own buttons where it can.
 * Run repeats StepOnce, which calls the given step function, then answers an open menu from the
 * script or taps continue on a waiting line. Alerts, played sequences and conversation ends
 * signalled by the runtime are recorded along the way.
 */
#include "platform/dialogue/testing/ConversationDriver.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/dialogue/DialogueScreenBase.h"
#include "platform/dialogue/ResponseButton.h"
#include "platform/dialogue/ResponseMenu.h"
#include "platform/dialogue/Runtime.h"
#include "platform/dialogue/SubtitlePanel.h"

namespace dialogue::testing {

ConversationDriver::ConversationDriver(Runtime& runtime, std::function<void()> step)
    : _runtime(runtime), _step(std::move(step))
{
    _alertConnection = runtime.alertShown().Connect([this](const std::string& message, float seconds) {
        _alerts.push_back({message, seconds});
    });
    _sequenceConnection =
        runtime.sequencePlayed().Connect([this](const std::string& s) { _sequences.push_back(s); });
    _endConnection = runtime.conversationEnded().Connect([this] { ++_ends; });
}

void ConversationDriver::Script(std::vector<std::string> answers)
{
    _script.assign(answers.begin(), answers.end());
}

bool ConversationDriver::TapAnswer(const std::string& title)
{
    DialogueScreenBase* ui = _runtime.dialogueUI();
    ResponseMenu* menu = ui ? ui->currentResponseMenu() : nullptr;
    if (!menu)
        return false;
    for (ResponseButton* b : menu->buttons()) {
        const DialogueEntry* dest = b->response.destinationEntry;
        engine::Button* button = b->button();
        // Answers are matched by the title of the entry they lead to, not by the text on the
        // button; with equal titles the first usable one is pressed.
        if (dest && dest->Title() == title && button && button->IsInteractable()) {
            button->Press();
            return true;
        }
    }
    return false;
}

void ConversationDriver::TapContinue()
{
    DialogueScreenBase* ui = _runtime.dialogueUI();
    SubtitlePanel* panel = ui ? ui->currentSubtitlePanel() : nullptr;
    engine::Button* button = panel ? panel->continueButton() : nullptr;
    // A usable button is pressed so that its own handling runs too: while a line is being typed,
    // one tap only completes it and a later step continues. Without such a button the screen is
    // told directly.
    if (button && button->isActiveAndEnabled() && button->IsInteractable())
        button->Press();
    else if (ui)
        ui->OnContinue();
}

bool ConversationDriver::StepOnce()
{
    _step();
    if (!_runtime.IsConversationActive())
        return false;
    if (_runtime.IsResponseMenuActive()) {
        DialogueScreenBase* ui = _runtime.dialogueUI();
        ResponseMenu* menu = ui ? ui->currentResponseMenu() : nullptr;
        bool interactable = false;
        if (menu)
            for (ResponseButton* b : menu->buttons())
                interactable = interactable || (b->button() && b->button()->IsInteractable());
        // A menu with no usable button costs a frame but no scripted answer.
        if (!interactable)
            return true;
        if (_script.empty()) {
            _error = "a menu is shown and no answer is scripted";
            return false;
        }
        if (!TapAnswer(_script.front())) {
            _error = "no answer leads to \"" + _script.front() + "\"";
            return false;
        }
        _script.pop_front();
        return true;
    }
    if (_runtime.IsWaitingForContinue())
        TapContinue();
    return true;
}

ConversationDriver::Outcome ConversationDriver::Run(int maxFrames)
{
    _error.clear();
    // StepOnce stops for an ended conversation or for an error, and whether the conversation is
    // still active tells the two apart. With `maxFrames` at 0 nothing is stepped and the frame
    // limit is reported.
    for (int i = 0; i < maxFrames; ++i)
        if (!StepOnce())
            return {!_runtime.IsConversationActive(), _error};
    return {false, "the conversation did not end within " + std::to_string(maxFrames) + " frames"};
}

} // namespace dialogue::testing
