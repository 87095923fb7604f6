#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace roleplay {

// The pictures a 2D customer shows for one emotional cue.
struct CustomerEmotion {
    std::string emotion;
    std::vector<std::shared_ptr<engine::Sprite>> emotionImages;
};

} // namespace roleplay
