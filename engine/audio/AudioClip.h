#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

// Sound data: its length in samples per channel, channel count and frequency, and optionally the
// samples themselves (interleaved). Nothing is played headless.
class AudioClip {
public:
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
    // Ogg Vorbis or WAV bytes; none (with the reason) when they are neither.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const uint8_t> bytes, std::string* error);

    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    int samples() const { return _samples; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    float length() const { return _frequency > 0 ? static_cast<float>(_samples) / static_cast<float>(_frequency) : 0; }
    AudioDataLoadState loadState() const { return _loadState; }
    void SetLoadState(AudioDataLoadState s) { _loadState = s; }

    // Interleaved samples from offsetSamples on; false when the clip holds no data.
    bool GetData(std::span<float> out, int offsetSamples) const;
    bool SetData(std::span<const float> data, int offsetSamples);

private:
    std::string _name;
    int _samples{0};
    int _channels{1};
    int _frequency{44100};
    AudioDataLoadState _loadState{AudioDataLoadState::Loaded};
    std::vector<float> _data;
};

} // namespace engine
