#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
} // namespace engine

// The short notice that slides in when a package is marked interesting: it stays still for
// `_delayTime`, slides 1080 units to the right over `_disapearTime`, then destroys itself.
class PackageInterestedSlidePopup : public engine::Component {
public:
    engine::Ref<engine::Image> _iconBackgroundImage;
    engine::Ref<engine::Image> _iconImage;
    engine::Ref<engine::Text> _contentMessage;
    engine::Ref<engine::Button> _exitButton;
    float _delayTime{2};
    float _disapearTime{1};

    void Show(const engine::Color& backgroundColor, std::shared_ptr<engine::Sprite> iconSprite,
              const std::string& contextMessage);
    void DoClose(float delayTime);
    void DestroyObject();
};
