#pragma once

#include "engine/Ref.h"

#include <span>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

// Mixes the current engine's playing audio sources into interleaved float frames for an output
// device, on the main loop: each source's clip from its play position on, resampled to the
// output's frequency and times its pitch, at its volume (a muted, paused or stopped source is
// silent). The mixer keeps its own read position per source and follows the source's only when
// that starts again or jumps (a seek), so a mix runs ahead of the frame's position by the
// device's latency without stutter.
class AudioMixer {
public:
    AudioMixer(int frequency, int channels);

    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    // Fills `out` (whole frames of `channels` samples), clipped to [-1, 1].
    void Mix(std::span<float> out);

private:
    struct Voice {
        Ref<AudioSource> source;
        const AudioClip* clip{nullptr};
        int playCount{0};
        double cursor{0}; // in the clip's samples per channel
        bool seen{false};
    };

    Voice& VoiceOf(AudioSource& source);
    void Render(Voice& voice, const AudioSource& source, std::span<float> out) const;

    int _frequency;
    int _channels;
    std::vector<Voice> _voices;
};

} // namespace engine
