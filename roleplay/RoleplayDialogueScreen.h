#pragma once

#include "engine/Ref.h"
#include "platform/dialogue/DialogueScreenBase.h"
#include "platform/dialogue/Response.h"

#include <initializer_list>

class MultipliedGraphicFade;

namespace dialogue {
class ResponseMenu;
class Runtime;
class SubtitlePanel;
} // namespace dialogue

namespace roleplay {
class ICharacter;
}

// What the role-play dialogue screens do alike on top of the runtime's standard UI: they reach the
// runtime that shows them (the scene's until it makes the screen its UI), speak the trainee's
// language, pass a line over by continuing it 0.01 s later, fade the overlay behind the lines, hold
// a picked answer with the menu locked for `_userChoiceDuration` before the runtime follows it, and
// skip the speaking character's line when the trainee continues. Each screen takes the steps its
// conversation needs; a reference it leaves unset makes its step do nothing.
class RoleplayDialogueScreen : public dialogue::DialogueScreenBase {
public:
    static constexpr float kPassOverSeconds = 0.01f;
    static constexpr float kOverlayFadeSeconds = 0.25f;

    // The overlay behind the lines.
    engine::Ref<MultipliedGraphicFade> _fadingOverlay;
    // How long a picked answer stays before the conversation goes on.
    float _userChoiceDuration{1};

    void OnContinue() override;

    // Fades the overlay from where it is to `value`; FadeOut fades a faded-in overlay back to 0.
    void FadeIn(float value);
    void FadeOut();
    bool IsFadeIn() const { return _isFadeIn; }
    float FadingValue() const { return _fadingValue; }

protected:
    dialogue::Runtime* Runtime() const;
    // The line on screen is continued 0.01 s later, so it is passed over.
    void PassOver();
    void UseTraineeLanguage();
    // On creation: the panel and the menu the runtime shows on, where the scene set none.
    void UseDefaults(dialogue::SubtitlePanel* panel, dialogue::ResponseMenu* menu);
    // On start, unless a conversation is already open: nothing shows before the runtime's first line.
    void HideUntilOpen(std::initializer_list<dialogue::SubtitlePanel*> panels,
                       std::initializer_list<dialogue::ResponseMenu*> menus);

    // A new menu takes a pick again.
    void ReleasePick() { _pickPending = false; }
    bool PickPending() const { return _pickPending; }
    // Locks the menu's buttons until the next menu and lets the runtime follow the pick
    // `_userChoiceDuration` later.
    void HoldPick(const dialogue::Response& response);

    // The character whose line a continue cuts short; none by default.
    virtual roleplay::ICharacter* SkippedCharacter() const { return nullptr; }

private:
    bool _isFadeIn{false};
    float _fadingValue{0};
    bool _pickPending{false};
};
