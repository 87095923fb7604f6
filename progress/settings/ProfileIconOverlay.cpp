/*
 * Reads and replaces the sprite of the image behind `_avatarImage`; without an image, reading
 * gives null and setting does nothing.
 */
#include "progress/settings/ProfileIconOverlay.h"

#include "engine/ui/Image.h"

std::shared_ptr<engine::Sprite> ProfileIconOverlay::AvatarSprite() const
{
    auto* image = _avatarImage.Get();
    return image ? image->sprite() : nullptr;
}

void ProfileIconOverlay::SetAvatarSprite(std::shared_ptr<engine::Sprite> sprite)
{
    if (auto* image = _avatarImage.Get())
        image->SetSprite(std::move(sprite));
}
