#pragma once

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {

// Plays a clip: the play position advances with unscaled frame time times pitch while playing;
// at the clip's end it wraps when looping, otherwise playback stops (isPlaying false, position 0).
// Paused is not playing. What a speaker hears is AudioMixer's work, from the enabled sources.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> c);
    float volume() const { return _volume; }
    void SetVolume(float v);
    bool loop() const { return _loop; }
    void SetLoop(bool v) { _loop = v; }
    float pitch() const { return _pitch; }
    void SetPitch(float p) { _pitch = p; }
    int priority() const { return _priority; }
    void SetPriority(int p);
    bool mute() const { return _mute; }
    void SetMute(bool v) { _mute = v; }
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool v) { _playOnAwake = v; }

    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _paused; }
    float time() const;
    void SetTime(float seconds);
    int timeSamples() const;
    void SetTimeSamples(int samples);

    // Plays from the start.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);
    int playCount() const { return _playCount; }

    // The last samples played on a channel: the clip's data times volume when it holds data,
    // silence otherwise or when not playing.
    void GetOutputData(std::span<float> samples, int channel) const;

    // The enabled sources of the current engine, in the order they were enabled.
    static std::vector<AudioSource*> Enabled();

    // Below every application class, so the play position is current when their Update reads it.
    static constexpr int kExecutionOrder = -1'000'000;
    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::shared_ptr<AudioClip> _clip;
    float _volume{1};
    bool _loop{false};
    float _pitch{1};
    int _priority{128};
    bool _mute{false};
    bool _playOnAwake{false};
    bool _playing{false};
    bool _paused{false};
    double _position{0}; // seconds
    int _playCount{0};
};

} // namespace engine
