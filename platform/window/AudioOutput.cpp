/*
 * Opens an SDL device in queue mode and keeps its queue filled from the mixer. The mixer exists
 * just when the device does, so both Pump and the destructor test the device first.
 */
#include "platform/window/AudioOutput.h"

#include <SDL.h>
#include <vector>

namespace platform {

AudioOutput::AudioOutput()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _error = std::string("no sound: ") + SDL_GetError();
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kFrequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = 1024;
    wanted.callback = nullptr; // queued from the main loop
    SDL_AudioSpec got{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (_device == 0) {
        _error = std::string("no sound: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The mixer takes its rate and channels from what SDL reports, so its samples match the
    // device.
    _mixer = std::make_unique<engine::AudioMixer>(got.freq, got.channels);
    // SDL opens devices paused; this starts playback.
    SDL_PauseAudioDevice(_device, 0);
}

AudioOutput::~AudioOutput()
{
    if (_device == 0)
        return;
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

void AudioOutput::Pump()
{
    if (_device == 0)
        return;
    const size_t frameBytes = sizeof(float) * static_cast<size_t>(_mixer->channels());
    const auto wantedFrames = static_cast<size_t>(kLatencySeconds * _mixer->frequency());
    const size_t queuedFrames = SDL_GetQueuedAudioSize(_device) / frameBytes;
    if (queuedFrames >= wantedFrames)
        return;
    // At 48000 Hz the goal is 3840 frames; with 1000 queued, 2840 are mixed, which is 5680 floats
    // in stereo.
    std::vector<float> samples((wantedFrames - queuedFrames) * static_cast<size_t>(_mixer->channels()));
    _mixer->Mix(samples);
    SDL_QueueAudio(_device, samples.data(), static_cast<uint32_t>(samples.size() * sizeof(float)));
}

} // namespace platform
