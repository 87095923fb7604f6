#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>

// A sound definition: the clip and how it wants to be played. Callers share one object per
// sound, so "the same music" means the same object.
struct AudioObject {
    std::shared_ptr<engine::AudioClip> audioClip;
    float defaultVolume{1};
    bool loop{false};
    int defaultPriority{128};
    float defaultPitch{1};
    float fadeInTime{0};
    float fadeOutTime{0};
};
