/*
 * Creates sound clips from WAV or Ogg Vorbis bytes and gives access to their interleaved float
 * samples. WAV data is converted during Decode, while for Vorbis only the format and length are
 * read and a copy of the bytes is kept. Every sample accessor goes through LoadAudioData, which
 * turns those bytes into samples on first use. A clip's size is fixed at creation as samples times
 * channels, and SetData writes within it.
 */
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
    // Clamping keeps the size products non-negative and the frame size and frequency non-zero for
    // later arithmetic.
    c->_samples = std::max(lengthSamples, 0);
    c->_channels = std::max(channels, 1);
    c->_frequency = std::max(frequency, 1);
    return c;
}

namespace {
uint32_t U32(const uint8_t* p)
{
    // Assembling the value byte by byte reads little-endian data on any host and at any alignment.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// One PCM sample of the given width (8-bit unsigned, 16/24/32-bit signed, or 32-bit float) as
// a float in [-1, 1].
float WavSample(const uint8_t* p, int bits, bool isFloat)
{
    switch (bits) {
    case 8:
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
    case 24: {
        // The three bytes go into the top of the word so that the shift back by 8 extends the
        // sign: FF FF FF becomes FFFFFF00, then -1.
        int32_t v =
            static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                 static_cast<uint32_t>(p[2]) << 24);
        return static_cast<float>(v >> 8) / 8388608.0f;
    }
    default: {
        uint32_t raw = U32(p);
        if (isFloat) {
            float f;
            std::memcpy(&f, &raw, sizeof f);
            return f;
        }
        return static_cast<float>(static_cast<int32_t>(raw)) / 2147483648.0f;
    }
    }
}

std::shared_ptr<AudioClip> DecodeWav(const std::string& name, std::span<const uint8_t> b, std::string* error)
{
    int channels = 0, rate = 0, bits = 0, format = 0;
    // Chunks start after the 12-byte RIFF header, and each needs 8 bytes for its id and size.
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = U32(&b[at + 4]);
        const uint8_t* body = &b[at + 8];
        // Comparing with the bytes left, instead of adding size to the offset, cannot overflow. A
        // chunk claiming more than that ends the search.
        if (size > b.size() - at - 8)
            break;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            // The data chunk is used only once a format chunk has supplied valid values; before
            // that it is stepped over like an unknown chunk.
            bits = U16(body + 14);
        } else if (std::memcmp(&b[at], "data", 4) == 0 && channels > 0 && rate > 0 &&
                   (bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
            const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
            // The division drops an incomplete last frame: 10 bytes of 16-bit stereo make 2
            // frames.
            const size_t frames = size / frameBytes;
            auto clip = AudioClip::Create(name, static_cast<int>(frames), channels, rate);
            // 3 is IEEE float; 0xFFFE (extensible) keeps the width's usual meaning.
            const bool isFloat = format == 3 && bits == 32;
            std::vector<float> samples(frames * static_cast<size_t>(channels));
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = WavSample(body + i * static_cast<size_t>(bits / 8), bits, isFloat);
            clip->SetData(samples, 0);
            return clip;
        }
        // Chunks are padded to an even size, so one of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (error)
        *error = "not a PCM WAV file";
    return nullptr;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const uint8_t> bytes,
                                             std::string* error)
{
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return DecodeWav(name, bytes, error);
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
    if (!v) {
        if (error)
            *error = "not an Ogg Vorbis or WAV file";
        return nullptr;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    auto clip = Create(std::move(name), static_cast<int>(stb_vorbis_stream_length_in_samples(v)),
                       info.channels, static_cast<int>(info.sample_rate));
    stb_vorbis_close(v);
    // The span belongs to the caller, so the bytes are copied for the later decoding.
    clip->_encoded = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    return clip;
}

bool AudioClip::LoadAudioData() const
{
    if (!_data.empty())
        return true;
    if (!_encoded)
        return false;
    // Taking the bytes out of the member means a failed decode is not tried again, and the
    // compressed copy is released on return. The local must outlive v, which reads from it.
    auto encoded = std::move(_encoded);
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(encoded->data(), static_cast<int>(encoded->size()), &err, nullptr);
    if (!v)
        return false;
    const size_t total = static_cast<size_t>(_samples) * static_cast<size_t>(_channels);
    // Zero-filled up front, so a stream that ends early leaves silence in the rest.
    std::vector<float> samples(total, 0.0f);
    size_t filled = 0;
    while (filled < total) {
        const int got = stb_vorbis_get_samples_float_interleaved(v, _channels, samples.data() + filled,
                                                                 static_cast<int>(total - filled));
        if (got <= 0)
            break;
        // The call takes its limit in floats but returns samples per channel: 1024 from a stereo
        // stream fill 2048 floats.
        filled += static_cast<size_t>(got) * static_cast<size_t>(_channels);
    }
    stb_vorbis_close(v);
    _data = std::move(samples);
    return !_data.empty();
}

std::span<const float> AudioClip::data() const
{
    LoadAudioData();
    return _data;
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const
{
    if (!LoadAudioData())
        return false;
    size_t start = static_cast<size_t>(std::max(offsetSamples, 0)) * static_cast<size_t>(_channels);
    // Positions past the clip's end are filled with silence, and the result is still true.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = start + i < _data.size() ? _data[start + i] : 0.0f;
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples)
{
    size_t total = static_cast<size_t>(_samples) * static_cast<size_t>(_channels);
    size_t start = static_cast<size_t>(std::max(offsetSamples, 0)) * static_cast<size_t>(_channels);
    // Also rejects any write to a clip of zero length.
    if (start >= total)
        return false;
    // Kept bytes are decoded first so that a partial write preserves the samples around it. A clip
    // without data is then filled with silence by the resize.
    LoadAudioData();
    _encoded.reset();
    _data.resize(total, 0.0f);
    // Input reaching beyond the clip's end is cut off, since the clip does not grow.
    std::copy_n(data.begin(), std::min(data.size(), total - start), _data.begin() + static_cast<long>(start));
    return true;
}

} // namespace engine
