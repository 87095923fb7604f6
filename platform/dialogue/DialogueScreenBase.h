#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "platform/dialogue/Response.h"
#include "platform/dialogue/Subtitle.h"

#include <optional>
#include <string>
#include <vector>

namespace dialogue {

class AlertPanel;
class ResponseMenu;
class Runtime;
class SubtitlePanel;

// The standard dialogue UI that a scene's dialogue screen extends. The runtime calls it to open
// and close, and to show alerts, lines and answer menus; it shows them on its current line panel,
// response menu and alert panel, which a screen may switch per line. Screens overriding a slot
// call the base's version where they want the standard behaviour.
class DialogueScreenBase : public engine::Component {
public:
    Runtime* runtime() const;

    // Called by the runtime around a conversation.
    void Open();
    void Close();

    // Slots, in the runtime's order (creation and start are Awake and Start).
    virtual void ShowAlert(const std::string& message, float seconds);
    virtual void HideAlert();
    virtual void ShowSubtitle(Subtitle& subtitle);
    virtual void HideSubtitle(const Subtitle& subtitle);
    // The prompt is the line that led to the menu, none when there is no such line. The screen
    // may reorder and rewrite the answers in place before the base shows them.
    virtual void ShowResponses(const Subtitle* prompt, std::vector<Response>& responses, float timeout);
    virtual void HideResponses();
    // An answer button was tapped: the base selects the answer in the runtime.
    virtual void OnClick(const Response& response);
    // The base continues the current line.
    virtual void OnContinue();

    SubtitlePanel* currentSubtitlePanel() const;
    void SetCurrentSubtitlePanel(SubtitlePanel*);
    ResponseMenu* currentResponseMenu() const;
    void SetCurrentResponseMenu(ResponseMenu*);
    AlertPanel* alertPanel() const;
    void SetAlertPanel(AlertPanel*);
    bool isOpen() const { return _open; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    friend class Runtime;

    engine::Ref<Runtime> _runtime;
    engine::Ref<SubtitlePanel> _subtitlePanel;
    engine::Ref<ResponseMenu> _responseMenu;
    engine::Ref<AlertPanel> _alertPanel;
    std::optional<double> _alertEndsAt;
    bool _open{false};
};

} // namespace dialogue
