/*
 * Runs one text prompt at a time, from StartTextInput to acceptance or cancelling. While it waits,
 * Update enables the next button according to the typed text. A press reads the text, gives it to
 * the stored callback, raises the accept signal, hides the field and then continues the
 * conversation. Hiding also clears the field, so the text has to be read before it. The keyboard
 * handlers share one slide that changes the panel's pivot and this object's position.
 */
#include "roleplay/CustomTextFieldDialogue.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "platform/dialogue/Runtime.h"
#include "platform/dialogue/Trim.h"
#include "roleplay/DataUsersInputManager.h"
#include "roleplay/mission/IRoleplayMission.h"
#include "services/ui/widgets/ResizeByReferencedRectTransform.h"

#include <algorithm>

namespace {

void PlayContinue()
{
    // Without a runtime there is no conversation to continue, and nothing happens.
    if (auto* runtime = dialogue::Runtime::Instance())
        runtime->PlaySequence("Continue()@0.01");
}

std::string WithoutTrailingLineBreaks(std::string text)
{
    // "Name?\r\n\n" becomes "Name?"; breaks inside the text stay, and a text of breaks alone
    // becomes empty.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

void CustomTextFieldDialogue::Awake()
{
    if (auto* field = _inputField.Get())
        field->gameObject()->SetActive(true);
}

void CustomTextFieldDialogue::Start()
{
    if (auto* p = panel.Get())
        _panelRect = dynamic_cast<engine::RectTransform*>(p->transform());
    _isAllowEmptyText = false;
    if (auto* next = _nextButton.Get()) {
        // The field starts empty, so the button is off until Update finds text during a prompt.
        next->SetInteractable(false);
        // A device takes the press itself; a tap (press and release) stands for it here.
        _nextClicked = next->clicked().Connect([this] { OnNextButtonPressed(); });
    }
    if (!_inputField)
        engine::Debug::LogWarning("The text field has no input field", this);
    else
        _inputField->SetShouldHideMobileInput(false);
    // With this off, Show displays the field without activating it for typing.
    _showTouchScreenKeyboard = false;
    Hide();
}

void CustomTextFieldDialogue::Update()
{
    auto* runtime = dialogue::Runtime::Instance();
    // Outside a prompt, or while the runtime has input disabled, the button keeps its last state.
    if (!_isAwaitingInput || (runtime && runtime->IsInputDisabled()) || _isAllowEmptyText)
        return;
    if (auto* next = _nextButton.Get()) {
        const std::string text = _inputField ? _inputField->text() : std::string{};
        // Blanks alone do not enable the button. The trimmed copy serves only this test;
        // acceptance passes the text as typed.
        next->SetInteractable(!dialogue::Trim(text).empty());
    }
}

void CustomTextFieldDialogue::LateUpdate()
{
    auto* next = _nextButton.Get();
    if (!next)
        return;
    // The counter starts at -1, which means nothing is pending. The first frame with a visible
    // button sets it to 1, and the next LateUpdate brings it to 0 and resizes.
    if (_resizeInFrames > 0 && --_resizeInFrames == 0) {
        if (auto* resize = next->GetComponent<ResizeByReferencedRectTransform>())
            resize->ForceUpdateSize(kNextButtonExtraWidth);
        return;
    }
    if (!_isDirtyUpdateNextButtonSize && next->gameObject()->activeInHierarchy() && next->enabled()) {
        // Nothing here clears the flag again, so the resize is requested once for this component.
        _isDirtyUpdateNextButtonSize = true;
        _resizeInFrames = 1;
    }
}

void CustomTextFieldDialogue::OnNextButtonPressed()
{
    // The press is checked here too, so a disabled button cannot accept a text.
    if (auto* next = _nextButton.Get(); !next || !next->interactable())
        return;
    // The text is handed over before the conversation is told to go on, so the next entry follows
    // the accepted answer.
    AcceptTextInput();
    PlayContinue();
}

void CustomTextFieldDialogue::StartTextInput(const std::string&, const std::string&, int,
                                             std::function<void(const std::string&)> acceptedText)
{
    // The dialogue screen has set the label, the hint or the text to edit beforehand.
    _acceptedText = std::move(acceptedText);
    _isAwaitingInput = true;
    Show();
}

void CustomTextFieldDialogue::CancelTextInput()
{
    // Cancelling does not call the accepted-text callback; only the cancel signal is raised.
    _isAwaitingInput = false;
    Hide();
    onCancel.Emit();
}

bool CustomTextFieldDialogue::SetLabelText(const std::string& labelText)
{
    auto* text = label.Get();
    if (!text)
        return false;
    text->SetText(WithoutTrailingLineBreaks(labelText));
    return true;
}

bool CustomTextFieldDialogue::SetPlaceholder(const std::string& text,
                                             roleplay::IRoleplayMission* roleplayMissionController)
{
    // Edit mode is left even when the field has no hint to set and the result is false.
    if (roleplayMissionController)
        roleplayMissionController->SetEditMode(false);
    auto* field = _inputField.Get();
    // The placeholder can be another kind of graphic; the cast then gives null and the method
    // returns false.
    auto* hint = field ? dynamic_cast<engine::Text*>(field->placeholder()) : nullptr;
    if (!hint)
        return false;
    hint->SetText(text);
    return true;
}

void CustomTextFieldDialogue::SetTextInputToEditMode(const std::string& key,
                                                     roleplay::IRoleplayMission* roleplayMissionController)
{
    std::string plain = key;
    // Each bracket becomes a space and is not removed, so a bracketed key is looked up with a
    // blank on either side.
    std::replace(plain.begin(), plain.end(), DataUsersInputManager::OpeningBracket, ' ');
    std::replace(plain.begin(), plain.end(), DataUsersInputManager::ClosingBracket, ' ');
    std::string value = roleplayMissionController ? roleplayMissionController->DoRetrieveData(plain) : "";
    value.erase(std::remove(value.begin(), value.end(), '\r'), value.end());
    if (roleplayMissionController)
        roleplayMissionController->SetEditMode(true);
    // An empty stored value is refused by SetInputText, which leaves the field as it is.
    SetInputText(value);
}

bool CustomTextFieldDialogue::SetInputText(const std::string& text)
{
    if (text.empty())
        return false;
    // The copy is filled first, so it already holds the new text when the field raises its event.
    if (auto* copy = _invisibleText.Get())
        copy->SetText(text);
    if (auto* field = _inputField.Get())
        field->SetText(text); // raises the value-changed event with it
    return true;
}

void CustomTextFieldDialogue::Show()
{
    SetActive(true);
    if (_showTouchScreenKeyboard)
        if (auto* field = _inputField.Get())
            field->ActivateInputField();
}

void CustomTextFieldDialogue::Hide()
{
    // Keeps one answer from showing up in the next prompt. It sets the field directly because
    // SetInputText refuses an empty text.
    if (auto* field = _inputField.Get())
        field->SetText("");
    SetActive(false);
}

void CustomTextFieldDialogue::SetActive(bool value)
{
    if (auto* field = _inputField.Get())
        field->SetEnabled(value);
    // Switching the panel's object is enough when there is one; without it the label and the field
    // are switched one by one.
    if (auto* p = panel.Get()) {
        p->gameObject()->SetActive(value);
        return;
    }
    if (auto* text = label.Get())
        text->gameObject()->SetActive(value);
    if (auto* field = _inputField.Get())
        field->gameObject()->SetActive(value);
}

void CustomTextFieldDialogue::AcceptTextInput()
{
    _isAwaitingInput = false;
    const std::string text = _inputField ? _inputField->text() : std::string{};
    // The callback is taken out of the member before it is called, so one prompt calls it at most
    // once.
    if (auto accepted = std::exchange(_acceptedText, nullptr))
        accepted(text);
    // An empty text still reaches the callback above but raises no accept signal unless empty
    // texts are allowed.
    if (!text.empty() || _isAllowEmptyText)
        onAccept.Emit();
    // Comes last because it clears the field, which a listener of the accept signal may still
    // read.
    Hide();
}

void CustomTextFieldDialogue::MoveTo(engine::RectTransform* from, engine::RectTransform* to,
                                     engine::Vector2 pivot, float direction)
{
    auto* self = dynamic_cast<engine::RectTransform*>(transform());
    auto* panelRect = _panelRect.Get();
    // Nothing moves when this object is already at the target position, so a repeated keyboard
    // event does not restart the slide from the far end.
    if (!self || !from || !to || self->anchoredPosition() == to->anchoredPosition())
        return;
    if (panelRect)
        panelRect->SetPivot(pivot);
    self->SetAnchors(from->anchorMin(), from->anchorMax());
    const float height = panelRect ? panelRect->rect().height : 0;
    // A pivot going from bottom to top lowers a panel by its own height, and this offset cancels
    // that. With a height of 300 and a direction of 1, the slide starts 300 above the source
    // position.
    self->SetAnchoredPosition(from->anchoredPosition() + engine::Vector2{0, direction * height});
    const engine::Vector2 start = self->anchoredPosition();
    const engine::Vector2 end = to->anchoredPosition();
    // The tween may outlive the rectangle, so each step looks it up again.
    engine::Ref<engine::RectTransform> moved{self};
    engine::tween::Tween::Value<engine::Vector2>(this, start, end, {kKeyboardMoveSeconds},
                                                 [moved](const engine::Vector2& at) {
                                                     if (auto* rect = moved.Get())
                                                         rect->SetAnchoredPosition(at);
                                                 });
}

void CustomTextFieldDialogue::OnShowKeyboard()
{
    MoveTo(_botRect.Get(), _topRect.Get(), Vec2TopCenter, 1);
}

void CustomTextFieldDialogue::OnHideKeyBoard()
{
    // The reverse of showing: the pivot returns to the bottom edge, and the slide starts one panel
    // height below the top position.
    MoveTo(_topRect.Get(), _botRect.Get(), Vec2BotCenter, -1);
}

void CustomTextFieldDialogue::LogTextInputEvents(const std::string& eventName, const std::string& value)
{
    engine::Debug::Log(eventName + ": " + value);
}

void CustomTextFieldDialogue::LogTextInputEvents(const std::string& eventName, const std::string& value,
                                                 int first, int second)
{
    // "Select", "abc", 1 and 3 are logged as "Select: abc, 1, 3".
    engine::Debug::Log(eventName + ": " + value + ", " + std::to_string(first) + ", " +
                       std::to_string(second));
}
