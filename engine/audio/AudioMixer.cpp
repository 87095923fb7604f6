/*
 * Adds the playing sources together into one output buffer, resampling each clip by linear
 * interpolation. Mix zeroes the buffer, then finds or creates a voice for each enabled, playing
 * source, realigns its cursor if the source has restarted or jumped, and lets Render add its
 * samples. Voices persist between calls because their cursors carry the exact fractional read
 * position from one buffer to the next. Clamping comes last, once all sources are summed.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// How far the mixer may run from a source's own position before it follows it: beyond any
// device's latency, below a seek anyone would make on purpose.
constexpr double kMostDriftSeconds = 0.5;
} // namespace

// Both values are used as divisors later, so neither may be below 1.
AudioMixer::AudioMixer(int frequency, int channels)
    : _frequency(std::max(frequency, 1)), _channels(std::clamp(channels, 1, 8))
{}

// A new voice has no clip yet, so Mix sees a mismatch and takes its cursor from the source. The
// reference holds only until the next voice is added, as that may move the vector's contents.
AudioMixer::Voice& AudioMixer::VoiceOf(AudioSource& source)
{
    for (Voice& v : _voices)
        if (v.source.Get() == &source)
            return v;
    _voices.push_back({Ref<AudioSource>(&source)});
    return _voices.back();
}

void AudioMixer::Mix(std::span<float> out)
{
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& v : _voices)
        v.seen = false;
    for (AudioSource* source : AudioSource::Enabled()) {
        const AudioClip* clip = source->clip().get();
        if (!clip || !source->isPlaying())
            continue;
        Voice& voice = VoiceOf(*source);
        voice.seen = true;
        const double at = static_cast<double>(source->timeSamples());
        // In a loop the two positions may lie on either side of the wrap. With 48000 samples, a
        // cursor at 47900 and a source at 100 differ by 47800, which the remainder turns into
        // -200, so no false jump is seen.
        double drift = voice.cursor - at;
        if (source->loop() && clip->samples() > 0)
            drift = std::remainder(drift, static_cast<double>(clip->samples()));
        // The play count catches a replay of the same clip even when the positions are close. At
        // 44100 Hz the drift limit is 22050 samples.
        if (voice.clip != clip || voice.playCount != source->playCount() ||
            std::fabs(drift) > kMostDriftSeconds * clip->frequency()) {
            voice.clip = clip;
            voice.playCount = source->playCount();
            voice.cursor = at;
        }
        if (source->mute() || source->volume() <= 0) {
            // Silent, but keeping time, so unmuting resumes where the source is.
            voice.cursor += static_cast<double>(out.size() / static_cast<size_t>(_channels)) *
                            clip->frequency() * source->pitch() / _frequency;
            continue;
        }
        Render(voice, *source, out);
    }
    // Paused sources keep their place; sources gone or stopped lose theirs.
    std::erase_if(_voices, [](const Voice& v) {
        const AudioSource* s = v.source.Get();
        return !s || (!v.seen && !s->isPaused());
    });
    for (float& s : out)
        s = std::clamp(s, -1.0f, 1.0f);
}

void AudioMixer::Render(Voice& voice, const AudioSource& source, std::span<float> out) const
{
    const AudioClip& clip = *voice.clip;
    std::span<const float> data = clip.data();
    const int clipChannels = clip.channels();
    const long long length = clip.samples();
    if (data.empty() || length <= 0)
        return;
    // Clip samples to advance per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output
    // steps by 0.5. A negative pitch counts as 0 and holds the cursor still.
    const double step = static_cast<double>(clip.frequency()) * std::max(source.pitch(), 0.0f) / _frequency;
    const float volume = source.volume();
    const size_t frames = out.size() / static_cast<size_t>(_channels);
    auto sampleAt = [&](long long frame, int channel) {
        // Interpolation also reads the frame after the cursor, which at the clip's end is the
        // first frame when looping and silence otherwise.
        if (frame >= length) {
            if (!source.loop())
                return 0.0f;
            frame %= length;
        }
        return data[static_cast<size_t>(frame) * static_cast<size_t>(clipChannels) +
                    static_cast<size_t>(channel)];
    };
    for (size_t f = 0; f < frames; ++f) {
        if (voice.cursor >= static_cast<double>(length)) {
            if (!source.loop())
                break;
            voice.cursor = std::fmod(voice.cursor, static_cast<double>(length));
        }
        // A cursor of 10.25 blends 0.75 of frame 10 with 0.25 of frame 11.
        const auto i = static_cast<long long>(voice.cursor);
        const auto frac = static_cast<float>(voice.cursor - static_cast<double>(i));
        for (int c = 0; c < _channels; ++c) {
            float s;
            if (clipChannels == 1) {
                s = sampleAt(i, 0) * (1 - frac) + sampleAt(i + 1, 0) * frac;
            } else if (_channels == 1) {
                // Mono output takes the average of the clip's channels.
                s = 0;
                for (int k = 0; k < clipChannels; ++k)
                    s += sampleAt(i, k) * (1 - frac) + sampleAt(i + 1, k) * frac;
                s /= static_cast<float>(clipChannels);
            } else {
                // Outputs beyond the clip's channels repeat its last one: a stereo clip on four
                // outputs plays as 0, 1, 1, 1.
                const int k = std::min(c, clipChannels - 1);
                s = sampleAt(i, k) * (1 - frac) + sampleAt(i + 1, k) * frac;
            }
            out[f * static_cast<size_t>(_channels) + static_cast<size_t>(c)] += s * volume;
        }
        voice.cursor += step;
    }
}

} // namespace engine
