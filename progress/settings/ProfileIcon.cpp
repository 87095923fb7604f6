/*
 * Gives an avatar entry its picture and id, then passes its toggle's switch-on to listeners as
 * SelectEvent.
 */
#include "progress/settings/ProfileIcon.h"

#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

void ProfileIcon::Init(std::shared_ptr<engine::Sprite> profileImageSprite, std::string profileImageId)
{
    if (auto* image = _avatarImage.Get())
        image->SetSprite(std::move(profileImageSprite));
    _profileImageId = std::move(profileImageId);
    auto* toggle = _toggle.Get();
    // Without a toggle the picture and id are still set, but no selection is reported.
    if (!toggle)
        return;
    engine::Ref<ProfileIcon> self(this);
    _toggled = toggle->valueChanged().Connect([self](bool on) {
        // Switching off is ignored.
        if (auto* icon = self.Get(); icon && on)
            icon->SelectEvent.Emit(icon);
    });
}

std::shared_ptr<engine::Sprite> ProfileIcon::AvatarSprite() const
{
    auto* image = _avatarImage.Get();
    return image ? image->sprite() : nullptr;
}
