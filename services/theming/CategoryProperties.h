/*
 * Keeps one value per sales category in plain fields and picks one by enum; the aliases at the end
 * fix the value type to colours, sprites or text.
 */
#pragma once

#include "engine/Color.h"
#include "engine/render/Sprite.h"
#include "services/theming/SalesCategory.h"

#include <memory>
#include <string>

// One value per named category, and a default for anything else.
template <class T> struct CategoryProperties {
    // Value-initialised, so an unset sprite is null and an unset string is empty.
    T relationshipValue{};
    T communicationValue{};
    T sellingValue{};
    T influencingValue{};
    T defaultValue{};

    // The reference points into this object and must not outlive it.
    const T& GetProperty(SalesCategory category) const
    {
        switch (category) {
        case SalesCategory::Relationship:
            return relationshipValue;
        case SalesCategory::Communication:
            return communicationValue;
        case SalesCategory::Selling:
            return sellingValue;
        case SalesCategory::Influencing:
            return influencingValue;
        // SalesCategory::None lands here, as does a number outside the enum.
        default:
            return defaultValue;
        }
    }
};

using ColorProperties = CategoryProperties<engine::Color>;
using SpriteProperties = CategoryProperties<std::shared_ptr<engine::Sprite>>;
using StringProperties = CategoryProperties<std::string>;
