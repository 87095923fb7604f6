#pragma once

#include "engine/audio/AudioMixer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The speaker: an SDL audio device fed from the mixer on the main loop. Each Pump tops the
// device's queue up to a little ahead of what it plays (the latency), so a frame late by less
// than that is not heard. Without a device (a headless machine, SDL's dummy driver with no sink)
// it stays closed and plays nothing; nothing fails.
class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool isOpen() const { return _device != 0; }
    // Why it is closed (empty when open).
    const std::string& error() const { return _error; }
    void Pump();

private:
    static constexpr int kFrequency = 48000;
    static constexpr int kChannels = 2;
    // What the queue holds ahead of the speaker.
    static constexpr double kLatencySeconds = 0.08;

    uint32_t _device{0};
    std::string _error;
    std::unique_ptr<engine::AudioMixer> _mixer;
};

} // namespace platform
