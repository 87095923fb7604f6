#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency)
{
    auto c = std::make_shared<AudioClip>();
    c->_name = std::move(name);
    c->_samples = std::max(lengthSamples, 0);
    c->_channels = std::max(channels, 1);
    c->_frequency = std::max(frequency, 1);
    return c;
}

namespace {
uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

std::shared_ptr<AudioClip> DecodeWav(const std::string& name, std::span<const uint8_t> b, std::string* error)
{
    int channels = 0, rate = 0, bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = U32(&b[at + 4]);
        const uint8_t* body = &b[at + 8];
        if (at + 8 + size > b.size())
            break;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
        } else if (std::memcmp(&b[at], "data", 4) == 0 && channels > 0 && bits > 0 && rate > 0) {
            int frames = static_cast<int>(size / static_cast<uint32_t>(channels * bits / 8));
            return AudioClip::Create(name, frames, channels, rate);
        }
        at += 8 + size + (size & 1);
    }
    if (error)
        *error = "not a PCM WAV file";
    return nullptr;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const uint8_t> bytes, std::string* error)
{
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return DecodeWav(name, bytes, error);
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
    if (!v) {
        if (error)
            *error = "not an Ogg Vorbis or WAV file";
        return nullptr;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    auto clip = Create(std::move(name), static_cast<int>(stb_vorbis_stream_length_in_samples(v)), info.channels,
                       static_cast<int>(info.sample_rate));
    stb_vorbis_close(v);
    return clip;
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const
{
    if (_data.empty())
        return false;
    size_t start = static_cast<size_t>(std::max(offsetSamples, 0)) * static_cast<size_t>(_channels);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = start + i < _data.size() ? _data[start + i] : 0.0f;
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples)
{
    size_t total = static_cast<size_t>(_samples) * static_cast<size_t>(_channels);
    size_t start = static_cast<size_t>(std::max(offsetSamples, 0)) * static_cast<size_t>(_channels);
    if (start >= total)
        return false;
    _data.resize(total, 0.0f);
    std::copy_n(data.begin(), std::min(data.size(), total - start), _data.begin() + static_cast<long>(start));
    return true;
}

} // namespace engine
