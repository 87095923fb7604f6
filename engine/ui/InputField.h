#pragma once

#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Observable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {

// An editable line (or block) of text. A tap activates it; typed characters come through
// ProcessCharacter (the test driver's typing, the device console). The placeholder shows while
// the text is empty. Value changes are raised per change (scene listeners, then callbacks);
// submit (Enter on a single line) and end of editing are raised once each.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, EmailAddress, Password, Pin };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    const std::string& text() const { return _text; }
    void SetText(std::string);
    void SetTextWithoutNotify(std::string);

    Text* textComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text*);
    Graphic* placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic*);

    int characterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int n) { _characterLimit = n < 0 ? 0 : n; }
    ContentType contentType() const { return _contentType; }
    void SetContentType(ContentType c) { _contentType = c; }
    LineType lineType() const { return _lineType; }
    void SetLineType(LineType l) { _lineType = l; }
    bool readOnly() const { return _readOnly; }
    void SetReadOnly(bool v) { _readOnly = v; }
    bool shouldHideMobileInput() const { return _hideMobileInput; }
    void SetShouldHideMobileInput(bool v) { _hideMobileInput = v; }

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // A typed character while focused: '\n' submits a single line, '\b' deletes the last one.
    void ProcessCharacter(char32_t);
    // Submits and ends editing, as the keyboard's done key.
    void Submit();
    // The text an input method is composing (not yet committed): shown after the text while
    // focused, never part of the value. Empty ends the composition.
    const std::string& compositionString() const { return _composition; }
    void SetCompositionString(std::string);

    EditorEvent<std::string>& onValueChanged() { return _onValueChanged; }
    Signal<std::string>& valueChanged() { return _valueChanged; }
    rx::Observable<std::string> OnValueChangedAsObservable();
    EditorEvent<std::string>& onEndEdit() { return _onEndEdit; }
    Signal<std::string>& endEdit() { return _endEdit; }
    EditorEvent<std::string>& onSubmit() { return _onSubmit; }
    Signal<std::string>& submitted() { return _submitted; }

    void OnPointerClick(PointerEventData&) override;
    void OnDeselect() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(std::string value, bool notify);
    void UpdateLabel();
    bool Accepts(char32_t c) const;

    std::string _text;
    std::string _composition;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    int _characterLimit{0};
    ContentType _contentType{ContentType::Standard};
    LineType _lineType{LineType::SingleLine};
    bool _readOnly{false};
    bool _hideMobileInput{false};
    bool _focused{false};
    EditorEvent<std::string> _onValueChanged;
    Signal<std::string> _valueChanged;
    EditorEvent<std::string> _onEndEdit;
    Signal<std::string> _endEdit;
    EditorEvent<std::string> _onSubmit;
    Signal<std::string> _submitted;
};

} // namespace engine
