/*
 * Keeps an editable string and pushes each change to a label, a placeholder and listeners. Typed
 * characters go through ProcessCharacter, which filters them and hands an edited copy to SetText;
 * SetText and SetTextWithoutNotify both end in Set, the one place that writes the text. Focus
 * gates typing, composing and submitting, and losing it raises the end-of-edit event. Each
 * notification invokes the editor event before the signal, holding a Ref in between because a
 * listener may destroy the field.
 */
#include "engine/ui/InputField.h"

#include "engine/GameObject.h"
#include "engine/Utf8.h"
#include "engine/ui/SignalStream.h"

namespace engine {

rx::Observable<std::string> InputField::OnValueChangedAsObservable()
{
    return SignalStream<std::string>(this, &InputField::valueChanged);
}

namespace {
size_t CodePoints(const std::string& s)
{
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code
    // points: C3 A9 gives 1.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

void PopCodePoint(std::string& s)
{
    // Drops continuation bytes until a lead byte has gone too, so no code point is left cut in
    // half.
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80)
            return;
    }
}
} // namespace

void InputField::SetText(std::string v)
{
    Set(std::move(v), true);
}

void InputField::SetTextWithoutNotify(std::string v)
{
    Set(std::move(v), false);
}

void InputField::Set(std::string value, bool notify)
{
    if (_lineType == LineType::SingleLine)
        std::erase(value, '\n');
    // Zero means no limit. The cut comes before the comparison, so text that differs only past the
    // limit raises nothing.
    if (_characterLimit > 0)
        while (CodePoints(value) > static_cast<size_t>(_characterLimit))
            PopCodePoint(value);
    if (value == _text)
        return;
    _text = std::move(value);
    UpdateLabel();
    if (!notify)
        return;
    Ref<InputField> self(this);
    std::string copy = _text;
    _onValueChanged.Invoke(copy);
    if (self)
        _valueChanged.Emit(copy);
}

void InputField::SetTextComponent(Text* t)
{
    _textComponent = t;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g)
{
    _placeholder = g;
    UpdateLabel();
}

void InputField::UpdateLabel()
{
    if (auto* t = _textComponent.Get()) {
        if (_contentType == ContentType::Password || _contentType == ContentType::Pin)
            t->SetText(std::string(CodePoints(_text), '*'));
        else
            t->SetText(_text + _composition);
    }
    if (auto* p = _placeholder.Get())
        p->SetEnabled(_text.empty() && _composition.empty());
}

void InputField::SetCompositionString(std::string composing)
{
    if (!_focused || _readOnly)
        composing.clear();
    if (composing == _composition)
        return;
    _composition = std::move(composing);
    UpdateLabel();
}

bool InputField::Accepts(char32_t c) const
{
    switch (_contentType) {
    case ContentType::IntegerNumber:
    case ContentType::Pin:
        return (c >= '0' && c <= '9') || (c == '-' && _text.empty());
    case ContentType::DecimalNumber:
        return (c >= '0' && c <= '9') || (c == '-' && _text.empty()) ||
               (c == '.' && _text.find('.') == std::string::npos);
    default:
        return c >= 0x20 || c == '\n';
    }
}

void InputField::ActivateInputField()
{
    if (!IsActive() || !IsInteractable() || _focused)
        return;
    _focused = true;
    Select();
}

void InputField::DeactivateInputField()
{
    if (!_focused)
        return;
    // Cleared before the listeners run, so one that deactivates the field again returns at the
    // check above and the event is not raised twice.
    _focused = false;
    SetCompositionString({});
    Ref<InputField> self(this);
    std::string copy = _text;
    _onEndEdit.Invoke(copy);
    if (self)
        _endEdit.Emit(copy);
}

void InputField::Submit()
{
    if (!_focused)
        return;
    Ref<InputField> self(this);
    std::string copy = _text;
    _onSubmit.Invoke(copy);
    if (self)
        _submitted.Emit(copy);
    if (self)
        DeactivateInputField();
}

void InputField::ProcessCharacter(char32_t c)
{
    if (!_focused || _readOnly)
        return;
    if (c == '\b') {
        std::string v = _text;
        PopCodePoint(v);
        SetText(std::move(v));
        return;
    }
    if (c == '\n' && _lineType != LineType::MultiLineNewline) {
        Submit();
        return;
    }
    if (!Accepts(c))
        return;
    // Lowering the limit does not trim existing text: with five characters and a limit of 3,
    // typing stops here, where Set would cut the text to three.
    if (_characterLimit > 0 && CodePoints(_text) >= static_cast<size_t>(_characterLimit))
        return;
    // Edited as a copy because Set compares with _text; changing that directly would look like no
    // change and skip the label and listeners.
    std::string v = _text;
    AppendUtf8(v, c);
    SetText(std::move(v));
}

void InputField::OnPointerClick(PointerEventData&)
{
    ActivateInputField();
}

void InputField::OnDeselect()
{
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable()
{
    DeactivateInputField();
    Selectable::OnDisable();
}

} // namespace engine
