#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

// Keeps the box around an input field as tall as the taller of its typed text and its
// placeholder: a hidden parent text shows whichever needs more lines, and the layout follows it.
class ScalableInputField : public engine::Component {
public:
    engine::Ref<engine::Text> _parentText;

    void OnValueChanged(const std::string& text);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int LineCount(const std::string& text, engine::FontStyle style) const;
    void Apply(const std::string& text, int placeholderLines);

    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::RectTransform> _parentRect;
    engine::Ref<engine::Text> _placeholder;
    engine::Connection _valueChanged;
    int _placeholderLines{0};
};
