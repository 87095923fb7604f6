#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/dialogue/ITextInputUi.h"

#include <functional>
#include <string>

namespace roleplay {
class IRoleplayMission;
}

// The text field of the mission conversation: the runtime's "TextInput" command opens it for a
// "PI" entry; the next button accepts a non-blank text, hands it to the runtime and raises
// `onAccept` (the dialogue screen stores it), and the conversation goes on.
class CustomTextFieldDialogue : public engine::Component, public dialogue::ITextInputUi {
public:
    static constexpr const char* kObjectName = "Text Field UI";
    static constexpr float kContinueDelay = 0.01f;
    static constexpr float kKeyboardMoveSeconds = 0.1f;
    static constexpr float kNextButtonExtraWidth = 50;
    static constexpr engine::Vector2 Vec2TopCenter{0.5f, 1};
    static constexpr engine::Vector2 Vec2BotCenter{0.5f, 0};

    engine::Ref<engine::Graphic> panel;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::Button> _nextButton;
    std::string textInput;
    engine::Ref<engine::RectTransform> _topRect;
    engine::Ref<engine::RectTransform> _botRect;
    engine::Ref<engine::Text> _invisibleText;

    engine::Signal<> onAccept;
    engine::Signal<> onCancel;

    void StartTextInput(const std::string& labelText, const std::string& text, int maxLength,
                        std::function<void(const std::string&)> acceptedText) override;
    void CancelTextInput() override;

    // The question, without trailing line breaks; false without a label.
    bool SetLabelText(const std::string& labelText);
    // A hint in the empty field; the controller leaves edit mode (an accepted text is appended).
    bool SetPlaceholder(const std::string& text, roleplay::IRoleplayMission* roleplayMissionController);
    // Shows the stored value of the braced key for editing; accepting it replaces the value.
    void SetTextInputToEditMode(const std::string& key,
                                roleplay::IRoleplayMission* roleplayMissionController);
    bool SetInputText(const std::string& text);
    void Show();
    void Hide();
    void SetActive(bool value);
    void AcceptTextInput();
    engine::InputField* TextInput() const { return _inputField.Get(); }
    bool IsAwaitingInput() const { return _isAwaitingInput; }

    // Keyboard following: the panel moves above the on-screen keyboard and back to the bottom.
    void OnShowKeyboard();
    void OnHideKeyBoard();
    void OnSubmit() {}
    void LogTextInputEvents(const std::string& eventName, const std::string& value);
    void LogTextInputEvents(const std::string& eventName, const std::string& value, int first, int second);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void OnNextButtonPressed();
    void MoveTo(engine::RectTransform* from, engine::RectTransform* to, engine::Vector2 pivot,
                float direction);

    engine::Ref<engine::RectTransform> _panelRect;
    bool _isAllowEmptyText{false};
    bool _showTouchScreenKeyboard{true};
    std::function<void(const std::string&)> _acceptedText;
    bool _isAwaitingInput{false};
    bool _isDirtyUpdateNextButtonSize{false};
    int _resizeInFrames{-1};
    engine::Connection _nextClicked;
};
