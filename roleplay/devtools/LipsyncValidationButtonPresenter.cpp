/*
 * Sets up one list button that makes a character speak a stored dialogue line. Construct derives
 * the label and connects the tap; OnDestroy cuts that connection.
 */
#include "roleplay/devtools/LipsyncValidationButtonPresenter.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/dialogue/DialogueEntry.h"
#include "roleplay/character/RoleplayCharacterV2.h"

#include <memory>

void LipsyncValidationButtonPresenter::Construct(roleplay::RoleplayCharacterV2* character,
                                                 const std::string& animName,
                                                 const dialogue::DialogueEntry& entry)
{
    std::string label = animName;
    if (character) {
        // Exact letter case: the audio names are lower case, the character's name is not.
        const std::string name = character->Name();
        // An empty name must skip the loop: it would match at every position and erase nothing, so
        // the loop would never end. After an erase the search resumes at the same index, where the
        // following text has moved up.
        for (size_t at = name.empty() ? std::string::npos : label.find(name); at != std::string::npos;
             at = label.find(name, at))
            label.erase(at, name.size());
    }
    if (auto* text = GetComponentInChildren<engine::Text>(true))
        text->SetText(label);
    _lipsyncButton = GetComponent<engine::Button>();
    // The handler owns a copy of the entry, so the caller's may go away before a tap.
    if (auto* button = _lipsyncButton.Get())
        _tap = button->clicked().Connect([speaker = engine::Ref<roleplay::RoleplayCharacterV2>(character),
                                          line = std::make_shared<const dialogue::DialogueEntry>(entry)] {
            if (auto* c = speaker.Get())
                c->LoadResponse(*line);
        });
}

void LipsyncValidationButtonPresenter::OnDestroy()
{
    _tap.Disconnect();
}
