#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {
class Image;
}

// The highlight copy of the selected avatar, laid over the picker's grid.
class ProfileIconOverlay : public engine::Component {
public:
    engine::Ref<engine::Image> _avatarImage;

    std::shared_ptr<engine::Sprite> AvatarSprite() const;
    void SetAvatarSprite(std::shared_ptr<engine::Sprite> sprite);
};
