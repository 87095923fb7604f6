#pragma once

#include "helpernet/json/JSON.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ZarvoHelper::Net {

// Writes frames into one fixed buffer that it never grows. A write that would pass the end
// throws ProtocolException and writes nothing of that value.
class Encoder {
public:
    explicit Encoder(size_t capacity);
    // Writes into a buffer owned by the caller, which must outlive the encoder.
    explicit Encoder(std::span<uint8_t> buffer);

    Encoder& WriteUInt16(uint16_t value);
    Encoder& WriteUInt32(uint32_t value);
    // A u16 byte count and the UTF-8 bytes; over 65,535 bytes is refused.
    Encoder& WriteString(std::string_view text);
    template <class T> Encoder& WriteJson(const T& value) { return WriteString(JSON::Serialize(value)); }
    Encoder& WriteGeneralMarker(uint32_t payloadLen);
    Encoder& WriteApiRequestMarker(uint16_t seqId, std::string_view method);
    Encoder& WriteApiResponseMarker(uint16_t seqId);
    Encoder& WritePing();
    Encoder& WritePong();

    size_t Position() const { return _position; }
    void Seek(size_t offset);
    void Reset() { _position = 0; }
    std::span<uint8_t> GetBuffer() const { return _buffer; }
    // Bytes 0 to Position.
    std::span<const uint8_t> Written() const { return _buffer.first(_position); }

private:
    void Need(size_t bytes) const;

    std::vector<uint8_t> _owned;
    std::span<uint8_t> _buffer;
    size_t _position{0};
};

} // namespace ZarvoHelper::Net
