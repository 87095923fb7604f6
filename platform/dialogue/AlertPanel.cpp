/*
 * Activates or deactivates the panel's own object; without a text component, Show still activates
 * it.
 */
#include "platform/dialogue/AlertPanel.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace dialogue {

void AlertPanel::Show(const std::string& message)
{
    gameObject()->SetActive(true);
    if (auto* t = _line.Get())
        t->SetText(message);
}

void AlertPanel::Hide()
{
    gameObject()->SetActive(false);
}

} // namespace dialogue
