#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class Toggle;
} // namespace engine

// One avatar of the picker: its picture and content id; turning its toggle on raises SelectEvent.
class ProfileIcon : public engine::Component {
public:
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::Image> _avatarImage;
    engine::Signal<ProfileIcon*> SelectEvent;

    void Init(std::shared_ptr<engine::Sprite> profileImageSprite, std::string profileImageId);
    const std::string& ProfileImageId() const { return _profileImageId; }
    std::shared_ptr<engine::Sprite> AvatarSprite() const;

private:
    std::string _profileImageId;
    engine::Connection _toggled;
};
