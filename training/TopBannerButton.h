#pragma once

#include "engine/render/Sprite.h"

#include <memory>

// The two pictures of the banner's try-again button.
struct TopBannerButton {
    std::shared_ptr<engine::Sprite> quickPlayButton;
    std::shared_ptr<engine::Sprite> replayButton;
};
