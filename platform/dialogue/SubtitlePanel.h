#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace dialogue {

class DialogueScreenBase;
class Typewriter;
struct Subtitle;

// A panel that shows one line: the speaker's name, the line (typed when it has a typewriter), a
// portrait and a continue button. The button fast-forwards: it completes the typing if the line
// is still being typed, else it continues the conversation through the dialogue UI.
class SubtitlePanel : public engine::Component {
public:
    engine::Text* lineText() const { return _line.Get(); }
    void SetLineText(engine::Text* t) { _line = t; }
    engine::Text* portraitName() const { return _portraitName.Get(); }
    void SetPortraitName(engine::Text* t) { _portraitName = t; }
    engine::Image* portraitImage() const { return _portraitImage.Get(); }
    void SetPortraitImage(engine::Image* i) { _portraitImage = i; }
    engine::Button* continueButton() const { return _continueButton.Get(); }
    void SetContinueButton(engine::Button*);
    // The typewriter on the line text, if it has one.
    Typewriter* typewriter() const;
    // Where the continue button's taps go.
    void SetTarget(DialogueScreenBase* ui);

    void Show(const Subtitle&, float charactersPerSecond);
    void Hide();
    void OnContinueButton();

private:
    engine::Ref<engine::Text> _line;
    engine::Ref<engine::Text> _portraitName;
    engine::Ref<engine::Image> _portraitImage;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<DialogueScreenBase> _target;
    engine::Connection _continueClicked;
};

} // namespace dialogue
