/*
 * Turns a label's localisation key into display text, with the caller's fallback standing in when
 * no translation is found.
 */
#include "training/TrainingText.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/Device.h"
#include "services/localization/LocalizedTextLabel.h"

std::string TrainingText::Localized(const std::string& key, const std::string& fallback)
{
    // Without a current device, or with an empty key, the lookup is skipped.
    if (auto* device = platform::Device::Current(); device && !key.empty())
        if (auto text = device->localization().GetText(key))
            return *text;
    return fallback;
}

std::string TrainingText::LabelKey(const engine::Text* text)
{
    if (!text)
        return {};
    auto* label = text->gameObject()->GetComponent<LocalizedTextLabel>();
    return label ? label->localizedKey : std::string{};
}

std::string TrainingText::Numbered(const engine::Text* text, int number, const std::string& fallback)
{
    // A null text yields an empty key, so number 3 with fallback "Episode" gives "Episode 3".
    return Localized(LabelKey(text), fallback) + " " + std::to_string(number);
}
