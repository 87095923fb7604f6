#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

// Sound data: its length in samples per channel, channel count and frequency, and optionally the
// samples themselves (interleaved floats). A WAV file's samples are read at once; an Ogg Vorbis
// file keeps its bytes and is decoded when its samples are first asked for (a headless run never
// asks, so it never pays for the decoding).
class AudioClip {
public:
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);
    // Ogg Vorbis or WAV bytes; none (with the reason) when they are neither.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const uint8_t> bytes,
                                             std::string* error);

    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    int samples() const { return _samples; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    float length() const
    {
        return _frequency > 0 ? static_cast<float>(_samples) / static_cast<float>(_frequency) : 0;
    }
    AudioDataLoadState loadState() const { return _loadState; }
    void SetLoadState(AudioDataLoadState s) { _loadState = s; }

    // Decodes the kept Ogg Vorbis bytes now; true when the clip holds samples afterwards.
    bool LoadAudioData() const;
    bool hasData() const { return LoadAudioData(); }
    // Interleaved samples from offsetSamples on; false when the clip holds no data.
    bool GetData(std::span<float> out, int offsetSamples) const;
    // The interleaved samples (decoding them first); empty without data.
    std::span<const float> data() const;
    bool SetData(std::span<const float> data, int offsetSamples);

private:
    std::string _name;
    int _samples{0};
    int _channels{1};
    int _frequency{44100};
    AudioDataLoadState _loadState{AudioDataLoadState::Loaded};
    // Mutable: decoding on first use changes no observable property but the samples' presence.
    mutable std::vector<float> _data;
    mutable std::shared_ptr<const std::vector<uint8_t>> _encoded;
};

} // namespace engine
