/*
 * Builds the answer menu afresh on each Show: the old buttons go first, then the prompt is filled
 * in and the template is copied once per answer. The buttons made are kept as references, and
 * those that no longer resolve are skipped when the list is read or cleared.
 */
#include "platform/dialogue/ResponseMenu.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/Text.h"
#include "platform/dialogue/ResponseButton.h"
#include "platform/dialogue/Subtitle.h"

namespace dialogue {

std::vector<ResponseButton*> ResponseMenu::buttons() const
{
    std::vector<ResponseButton*> out;
    for (auto& b : _buttons)
        if (auto* button = b.Get())
            out.push_back(button);
    return out;
}

void ResponseMenu::Show(const Subtitle* prompt, const std::vector<Response>& responses,
                        DialogueScreenBase* ui)
{
    ClearButtons();
    gameObject()->SetActive(true);
    if (auto* t = _promptText.Get()) {
        // Without a prompt both text objects are switched off and blanked, so the line of an
        // earlier menu cannot stay visible.
        t->gameObject()->SetActive(prompt != nullptr);
        t->SetText(prompt ? prompt->formattedText.text : std::string{});
    }
    if (auto* n = _promptName.Get()) {
        n->gameObject()->SetActive(prompt != nullptr);
        n->SetText(prompt ? prompt->speakerInfo.name : std::string{});
    }
    if (!_template) {
        engine::Debug::LogError("Dialogue: the response menu has no button template", this);
        return;
    }
    engine::Transform* holder = _holder ? _holder.Get() : transform();
    for (const Response& r : responses) {
        engine::GameObject* go = engine::Instantiate(_template, holder);
        auto* button = go ? go->GetComponentInChildren<ResponseButton>(true) : nullptr;
        if (!button) {
            engine::Debug::LogError("Dialogue: the response button template has no ResponseButton", this);
            // The unusable copy is removed again, otherwise it would stay under the holder.
            if (go)
                engine::Destroy(go);
            continue;
        }
        go->SetActive(true);
        button->Assign(r, ui);
        _buttons.emplace_back(button);
    }
}

void ResponseMenu::ClearButtons()
{
    for (auto& b : _buttons)
        if (auto* button = b.Get()) {
            // Deactivating first takes the old button off the screen without relying on when
            // Destroy takes effect.
            button->gameObject()->SetActive(false);
            engine::Destroy(button->gameObject());
        }
    _buttons.clear();
}

void ResponseMenu::Hide()
{
    ClearButtons();
    gameObject()->SetActive(false);
}

} // namespace dialogue
