/*
 * Ties one answer to one button: Assign stores the answer and the UI to report to, and a tap runs
 * through OnClick to that UI's own OnClick.
 */
#include "platform/dialogue/ResponseButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/dialogue/DialogueScreenBase.h"

namespace dialogue {

void ResponseButton::Awake()
{
    if (!_label)
        _label = gameObject()->GetComponentInChildren<engine::Text>(true);
    if (auto* b = button())
        _clicked = b->clicked().Connect([this] {
            if (selectOnClick)
                OnClick();
        });
}

engine::Button* ResponseButton::button() const
{
    return gameObject()->GetComponent<engine::Button>();
}

void ResponseButton::Assign(const Response& r, DialogueScreenBase* ui)
{
    response = r;
    target = ui;
    // The label is looked up here as well, so Assign does not depend on Awake having run; one
    // given through SetLabel is kept.
    if (!_label)
        _label = gameObject()->GetComponentInChildren<engine::Text>(true);
    if (auto* l = _label.Get())
        l->SetText(r.formattedText.text);
    if (auto* b = button())
        b->SetInteractable(r.enabled);
}

void ResponseButton::OnClick()
{
    if (auto* ui = target.Get())
        ui->OnClick(response);
}

} // namespace dialogue
