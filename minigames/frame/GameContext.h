#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

// One panel of the context overlay: an optional picture, a text and its Go button.
class GameContext : public engine::Component {
public:
    engine::Ref<engine::Image> _illustrateImage;
    engine::Ref<engine::Text> _contextText;
    engine::Ref<engine::Button> _goButton;

    void SetContextImage(std::shared_ptr<engine::Sprite> sprite);
    void SetContextText(const std::string& contain);
};
