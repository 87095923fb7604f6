/*
 * Shows one line and handles its continue button. Show passes the text to the typewriter when the
 * line has one, or sets it directly; a tap then either completes the typing or goes on to the
 * target screen. Name, line, button and target may each be missing, and the step that needs it is
 * skipped.
 */
#include "platform/dialogue/SubtitlePanel.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/dialogue/DialogueScreenBase.h"
#include "platform/dialogue/Subtitle.h"
#include "platform/dialogue/Typewriter.h"

namespace dialogue {

void SubtitlePanel::SetContinueButton(engine::Button* button)
{
    _continueButton = button;
    // The old connection goes first, so a replaced button no longer reaches this panel.
    _continueClicked.Disconnect();
    if (button)
        _continueClicked = button->clicked().Connect([this] { OnContinueButton(); });
}

void SubtitlePanel::SetTarget(DialogueScreenBase* ui)
{
    _target = ui;
}

Typewriter* SubtitlePanel::typewriter() const
{
    auto* line = _line.Get();
    return line ? line->gameObject()->GetComponent<Typewriter>() : nullptr;
}

void SubtitlePanel::Show(const Subtitle& subtitle, float charactersPerSecond)
{
    gameObject()->SetActive(true);
    if (auto* name = _portraitName.Get())
        name->SetText(subtitle.speakerInfo.name);
    if (Typewriter* writer = typewriter()) {
        // Play reads the speed, so it must be set first.
        writer->charactersPerSecond = charactersPerSecond;
        writer->Play(subtitle.formattedText.text);
    } else if (auto* line = _line.Get()) {
        line->SetText(subtitle.formattedText.text);
    }
    if (auto* button = _continueButton.Get())
        button->gameObject()->SetActive(true);
}

void SubtitlePanel::Hide()
{
    if (Typewriter* writer = typewriter())
        writer->Stop();
    gameObject()->SetActive(false);
}

void SubtitlePanel::OnContinueButton()
{
    if (Typewriter* writer = typewriter(); writer && writer->IsPlaying()) {
        // This tap is used up by finishing the line; it takes another to continue.
        writer->Stop();
        return;
    }
    if (auto* ui = _target.Get())
        ui->OnContinue();
}

} // namespace dialogue
