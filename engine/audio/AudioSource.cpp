/*
 * Tracks where each source is in its clip, in seconds, and lists the enabled sources per engine.
 * Play, Pause and Stop only change state here; Update moves the position each frame, and the mixer
 * reads that position and the play count to decide what to render. The position is kept apart from
 * the mixer's own cursor, so playback logic advances even if nothing is mixed.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioPlayLog.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
struct EnabledSources {
    std::vector<Ref<AudioSource>> sources;
};
} // namespace

std::vector<AudioSource*> AudioSource::Enabled()
{
    std::vector<AudioSource*> out;
    Engine* e = Engine::Current();
    if (!e)
        return out;
    auto& list = e->Extension<EnabledSources>().sources;
    // Destroyed sources are dropped before the raw pointers are handed out. The result is a copy,
    // so enabling or disabling a source while walking it does not disturb the loop.
    std::erase_if(list, [](const Ref<AudioSource>& s) { return !s; });
    for (const Ref<AudioSource>& s : list)
        out.push_back(s.Get());
    return out;
}

void AudioSource::OnEnable()
{
    if (Engine* e = Engine::Current())
        e->Extension<EnabledSources>().sources.emplace_back(this);
}

void AudioSource::OnDisable()
{
    if (Engine* e = Engine::Current())
        std::erase_if(e->Extension<EnabledSources>().sources,
                      [this](const Ref<AudioSource>& s) { return !s || s.Get() == this; });
}

// A new clip always stops playback and rewinds; Play must be called again to hear it.
void AudioSource::SetClip(std::shared_ptr<AudioClip> c)
{
    _clip = std::move(c);
    _playing = _paused = false;
    _position = 0;
}

void AudioSource::SetVolume(float v)
{
    _volume = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::SetPriority(int p)
{
    _priority = std::clamp(p, 0, 256);
}

float AudioSource::time() const
{
    return static_cast<float>(_position);
}

void AudioSource::SetTime(float seconds)
{
    // Without a clip the length is 0, so any seek lands on 0.
    float length = _clip ? _clip->length() : 0;
    _position = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(length));
}

int AudioSource::timeSamples() const
{
    return _clip ? static_cast<int>(_position * _clip->frequency()) : 0;
}

void AudioSource::SetTimeSamples(int samples)
{
    if (_clip)
        SetTime(static_cast<float>(samples) / static_cast<float>(_clip->frequency()));
}

// Restarts even a source that is already playing or paused. The count goes up before the play is
// logged, because the log stores it to recognise this play later.
void AudioSource::Play()
{
    if (!_clip)
        return;
    _position = 0;
    _playing = true;
    _paused = false;
    ++_playCount;
    AudioPlayLog::Record(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float)
{
    if (c)
        ++_playCount;
}

void AudioSource::Stop()
{
    _playing = _paused = false;
    _position = 0;
}

// Only a playing source can be paused, so a stopped one never counts as paused.
void AudioSource::Pause()
{
    if (_playing)
        _paused = true;
}

void AudioSource::UnPause()
{
    _paused = false;
}

void AudioSource::Awake()
{
    if (_playOnAwake)
        Play();
}

void AudioSource::Update()
{
    if (!isPlaying() || !_clip)
        return;
    double length = _clip->length();
    _position += static_cast<double>(Time::unscaledDeltaTime()) * _pitch;
    if (_position < length)
        return;
    if (_loop && length > 0) {
        // Keeps the overshoot so loops stay in time: in a 2 second clip, 1.9 plus 0.3 gives 2.2
        // and wraps to 0.2.
        _position = std::fmod(_position, length);
        return;
    }
    _playing = false;
    _position = 0;
}

void AudioSource::GetOutputData(std::span<float> samples, int channel) const
{
    std::fill(samples.begin(), samples.end(), 0.0f);
    if (!isPlaying() || !_clip || _mute || channel < 0 || channel >= _clip->channels())
        return;
    int channels = _clip->channels();
    // The window ends at the play position, but starts no earlier than sample 0.
    int end = timeSamples();
    int n = static_cast<int>(samples.size());
    std::vector<float> frames(static_cast<size_t>(n * channels));
    if (!_clip->GetData(frames, std::max(0, end - n)))
        return;
    // The clip's data is interleaved: channel 1 of a stereo clip sits at indices 1, 3, 5 and so
    // on.
    for (int i = 0; i < n; ++i)
        samples[static_cast<size_t>(i)] = frames[static_cast<size_t>(i * channels + channel)] * _volume;
}

} // namespace engine
