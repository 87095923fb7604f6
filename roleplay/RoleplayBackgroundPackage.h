#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <string>

// The pictures of one role-play setting, looked up by its order name.
struct RoleplayBackgroundPackage {
    std::string roleplayOrderName;
    std::shared_ptr<engine::Sprite> greenZoneBackground;
    std::shared_ptr<engine::Sprite> voxaPopupBackground;
    std::shared_ptr<engine::Sprite> roleplayBackground;
};
