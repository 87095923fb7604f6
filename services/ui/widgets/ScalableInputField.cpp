/*
 * Copies into a parent text whichever of an input field's typed text and placeholder needs more
 * lines. Awake finds the parts and subscribes to the field's changes, OnEnable measures the
 * placeholder, and later changes go through Apply with that stored count.
 */
#include "services/ui/widgets/ScalableInputField.h"

#include "engine/GameObject.h"
#include "engine/tween/BindMethod.h"
#include "engine/ui/TextGenerator.h"

void ScalableInputField::Awake()
{
    _inputField = GetComponent<engine::InputField>();
    if (auto* parent = _parentText.Get())
        _parentRect = dynamic_cast<engine::RectTransform*>(parent->transform());
    if (auto* field = _inputField.Get()) {
        _placeholder = dynamic_cast<engine::Text*>(field->placeholder());
        _valueChanged = field->valueChanged().Connect(
            engine::tween::BindMethod(this, &ScalableInputField::OnValueChanged));
    }
}

void ScalableInputField::OnDestroy()
{
    _valueChanged.Disconnect();
}

void ScalableInputField::OnEnable()
{
    auto* placeholder = _placeholder.Get();
    // Measured in italics because Apply also shows the placeholder in italics.
    _placeholderLines = placeholder ? LineCount(placeholder->text(), engine::FontStyle::Italic) : 0;
    if (auto* field = _inputField.Get())
        Apply(field->text(), _placeholderLines);
}

void ScalableInputField::OnValueChanged(const std::string& text)
{
    Apply(text, _placeholderLines);
}

int ScalableInputField::LineCount(const std::string& text, engine::FontStyle style) const
{
    auto* parent = _parentText.Get();
    auto* rect = _parentRect.Get();
    if (!parent || !rect)
        return 0;
    // Both texts are measured with the parent's settings and width, only the style differing, so
    // their line counts can be compared.
    auto settings = parent->GetGenerationSettings();
    settings.fontStyle = style;
    return engine::TextGenerator::LineCount(text, settings, rect->rect().width);
}

void ScalableInputField::Apply(const std::string& text, int placeholderLines)
{
    auto* parent = _parentText.Get();
    if (!parent)
        return;
    // A tie goes to the placeholder: one typed line against a one-line placeholder leaves the
    // placeholder in the parent text.
    if (LineCount(text, engine::FontStyle::Normal) > placeholderLines) {
        parent->SetFontStyle(engine::FontStyle::Normal);
        parent->SetText(text);
        return;
    }
    auto* placeholder = _placeholder.Get();
    parent->SetFontStyle(engine::FontStyle::Italic);
    parent->SetText(placeholder ? placeholder->text() : std::string{});
}
