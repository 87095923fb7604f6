/*
 * Fills a scroll list with one button per dialogue entry that names an audio file.
 * GetAnimationName reduces the field to a bare name, and entries left with an empty one get no
 * button.
 */
#include "roleplay/devtools/LipsyncValidationPresenter.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Transform.h"
#include "platform/dialogue/DialogueEntry.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/devtools/LipsyncValidationButtonPresenter.h"

#include <algorithm>
#include <cctype>

namespace {

// The part must not be empty, or the loop would never end.
void EraseAll(std::string& text, std::string_view part)
{
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

} // namespace

std::string LipsyncValidationPresenter::GetAnimationName(const dialogue::DialogueEntry& entry)
{
    std::string name = entry.fields.LookupValue(roleplay::fields::kAudioFiles);
    // Lower case comes first so that the removals below also match ".WAV". The cast to unsigned
    // char matters because tolower is undefined for negative values.
    std::ranges::transform(name, name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.empty() || name == "[]")
        return {};
    // "[audio/" has to go before "[", or the prefix would no longer match. "[Audio/Line-01.WAV]"
    // ends as "line-01".
    for (std::string_view part : {"[audio/", ".wav", ".ogg", "[", "]"})
        EraseAll(name, part);
    return name;
}

void LipsyncValidationPresenter::ImportReponseNodes(
    roleplay::RoleplayCharacterV2* character, const std::vector<dialogue::DialogueEntry*>& reponseEntries)
{
    auto* parent = _scrollListParent.Get();
    if (!parent || !_lipsyncButtonTemplate)
        return;
    // Buttons are added in entry order, and a repeated call adds to those already present.
    for (const auto* entry : reponseEntries) {
        if (!entry)
            continue;
        const std::string name = GetAnimationName(*entry);
        if (name.empty())
            continue;
        auto* copy = engine::Instantiate(_lipsyncButtonTemplate, parent);
        if (auto* button = copy ? copy->GetComponent<LipsyncValidationButtonPresenter>() : nullptr)
            button->Construct(character, name, *entry);
    }
}
