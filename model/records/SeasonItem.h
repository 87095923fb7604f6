#pragma once

#include "engine/Color.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

// A view record of a season (module): its icon, name and theme colour. It holds a sprite, so it
// is never read from JSON nor cached.
struct SeasonItem {
    std::shared_ptr<engine::Sprite> Icon;
    std::string Name;
    engine::Color ThemeColor{};

    SeasonItem(std::shared_ptr<engine::Sprite> icon, std::string name, engine::Color themeColor)
        : Icon{std::move(icon)}, Name{std::move(name)}, ThemeColor{themeColor}
    {}
};
