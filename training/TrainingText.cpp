#include "training/TrainingText.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/Device.h"
#include "services/localization/LocalizedTextLabel.h"

std::string TrainingText::Localized(const std::string& key)
{
    if (auto* device = platform::Device::Current())
        if (auto text = device->localization().GetText(key))
            return *text;
    return key;
}

std::string TrainingText::LabelKey(const engine::Text* text)
{
    if (!text)
        return {};
    auto* label = text->gameObject()->GetComponent<LocalizedTextLabel>();
    return label ? label->localizedKey : std::string{};
}

std::string TrainingText::Numbered(const engine::Text* text, int number)
{
    return Localized(LabelKey(text)) + " " + std::to_string(number);
}
