#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class Sprite;
class Text;
} // namespace engine

// One context slide of the first-time experience: a text and a picture.
class ContextDeck : public engine::Component {
public:
    engine::Ref<engine::Text> _contextDescription;
    engine::Ref<engine::Image> _contextImage;

    void Init(const std::string& contextDescription, std::shared_ptr<engine::Sprite> contextImageSprite);
};
