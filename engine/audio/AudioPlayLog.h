#pragma once

#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {

class AudioSource;

// What the audio sources started playing, for those who cannot hear it (the device console, the
// tests). Per engine; nothing else reads it.
class AudioPlayLog {
public:
    struct Entry {
        std::string clip;
        std::string source; // the source's object
        float volume{0};
    };

    static void Record(const AudioSource& source);
    // The plays since the last call, oldest first. A source that still plays what it started
    // reports its volume now (music fades in after it starts), else the volume it started at.
    static std::vector<Entry> Take();

private:
    struct Play {
        Entry entry;
        Ref<const AudioSource> source;
        int playCount{0};
    };
    std::vector<Play> _plays;
};

} // namespace engine
