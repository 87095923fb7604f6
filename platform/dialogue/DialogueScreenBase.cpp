/*
 * Forwards the runtime's calls to whichever line panel, answer menu and alert panel are current,
 * and passes chosen answers and continues back to the runtime. Each reference is tested before
 * use, so a screen may lack one. Open only sets a flag; Close also hides the line panel and the
 * menu, but leaves a showing alert to its own end time, which Update checks.
 */
#include "platform/dialogue/DialogueScreenBase.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "platform/dialogue/AlertPanel.h"
#include "platform/dialogue/ResponseMenu.h"
#include "platform/dialogue/Runtime.h"
#include "platform/dialogue/SubtitlePanel.h"

namespace dialogue {

Runtime* DialogueScreenBase::runtime() const
{
    return _runtime.Get();
}

void DialogueScreenBase::Awake()
{
    if (auto* panel = _subtitlePanel.Get())
        panel->SetTarget(this);
}

// Spares whatever is already in use: if the UI was opened or an alert raised before Start runs,
// hiding it here would lose it.
void DialogueScreenBase::Start()
{
    // Nothing shows until the runtime opens the UI.
    if (auto* panel = _subtitlePanel.Get(); panel && !_open)
        panel->gameObject()->SetActive(false);
    if (auto* menu = _responseMenu.Get(); menu && !_open)
        menu->gameObject()->SetActive(false);
    // Judged by its end time rather than the open flag, as an alert can be shown while the UI is
    // closed.
    if (auto* alert = _alertPanel.Get(); alert && !_alertEndsAt)
        alert->gameObject()->SetActive(false);
}

void DialogueScreenBase::SetCurrentSubtitlePanel(SubtitlePanel* panel)
{
    _subtitlePanel = panel;
    // A panel switched in later gets the same target as the one present at Awake; the panel it
    // replaces is left as it is.
    if (panel)
        panel->SetTarget(this);
}

SubtitlePanel* DialogueScreenBase::currentSubtitlePanel() const
{
    return _subtitlePanel.Get();
}

ResponseMenu* DialogueScreenBase::currentResponseMenu() const
{
    return _responseMenu.Get();
}

void DialogueScreenBase::SetCurrentResponseMenu(ResponseMenu* menu)
{
    _responseMenu = menu;
}

AlertPanel* DialogueScreenBase::alertPanel() const
{
    return _alertPanel.Get();
}

void DialogueScreenBase::SetAlertPanel(AlertPanel* alert)
{
    _alertPanel = alert;
}

void DialogueScreenBase::Open()
{
    _open = true;
}

void DialogueScreenBase::Close()
{
    _open = false;
    if (auto* panel = _subtitlePanel.Get())
        panel->Hide();
    if (auto* menu = _responseMenu.Get())
        menu->Hide();
}

void DialogueScreenBase::ShowAlert(const std::string& message, float seconds)
{
    if (auto* alert = _alertPanel.Get())
        alert->Show(message);
    // A newer alert replaces the end time: one shown at 10 for 3 seconds would end at 13, but
    // another at 12 for 3 seconds moves that to 15.
    _alertEndsAt = engine::Time::timeAsDouble() + seconds;
}

void DialogueScreenBase::HideAlert()
{
    // Clearing the end time stops Update from calling this again on the next frame.
    _alertEndsAt.reset();
    if (auto* alert = _alertPanel.Get())
        alert->Hide();
}

void DialogueScreenBase::ShowSubtitle(Subtitle& subtitle)
{
    if (auto* panel = _subtitlePanel.Get()) {
        Runtime* r = runtime();
        // The typing speed comes from the runtime's options, or is 0 while no runtime is set.
        panel->Show(subtitle, r ? r->options().typewriterCharactersPerSecond : 0);
    }
}

void DialogueScreenBase::HideSubtitle(const Subtitle&)
{
    if (auto* panel = _subtitlePanel.Get())
        panel->Hide();
}

void DialogueScreenBase::ShowResponses(const Subtitle* prompt, std::vector<Response>& responses, float)
{
    if (auto* menu = _responseMenu.Get())
        menu->Show(prompt, responses, this);
}

void DialogueScreenBase::HideResponses()
{
    if (auto* menu = _responseMenu.Get())
        menu->Hide();
}

void DialogueScreenBase::OnClick(const Response& response)
{
    if (Runtime* r = runtime())
        r->SelectResponse(response);
}

void DialogueScreenBase::OnContinue()
{
    if (Runtime* r = runtime())
        r->OnContinue();
}

void DialogueScreenBase::Update()
{
    // The call is virtual, so a screen's override also runs when the time is up; it has to reach
    // the base version, or the end time stays set and the call repeats every frame.
    if (_alertEndsAt && engine::Time::timeAsDouble() >= *_alertEndsAt)
        HideAlert();
}

} // namespace dialogue
