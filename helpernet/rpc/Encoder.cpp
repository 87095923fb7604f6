/*
 * Writes the little-endian frame parts into a fixed buffer, either owned or lent by the caller.
 * Each write checks its room first and then advances the position, so calls chain in wire order. A
 * caller that learns the payload length last seeks past the header, writes the body, then seeks
 * back to write the general marker.
 */
#include "helpernet/rpc/Encoder.h"

#include "helpernet/rpc/Protocol.h"
#include "helpernet/rpc/ProtocolException.h"

#include <cstring>

namespace ZarvoHelper::Net {

Encoder::Encoder(size_t capacity) : _owned(capacity), _buffer(_owned) {}

Encoder::Encoder(std::span<uint8_t> buffer) : _buffer(buffer) {}

void Encoder::Need(size_t bytes) const
{
    // The first test keeps the subtraction from wrapping. With 8 bytes and position 5, a u32 is
    // refused because 5 > 8 - 4.
    if (bytes > _buffer.size() || _position > _buffer.size() - bytes)
        throw ProtocolException("The frame does not fit the write buffer of " + std::to_string(_buffer.size()) +
                                " bytes");
}

Encoder& Encoder::WriteUInt16(uint16_t value)
{
    Need(2);
    _buffer[_position++] = static_cast<uint8_t>(value);
    _buffer[_position++] = static_cast<uint8_t>(value >> 8);
    return *this;
}

Encoder& Encoder::WriteUInt32(uint32_t value)
{
    Need(4);
    for (int i = 0; i < 4; ++i)
        _buffer[_position++] = static_cast<uint8_t>(value >> (8 * i));
    return *this;
}

Encoder& Encoder::WriteString(std::string_view text)
{
    if (text.size() > Protocol::MAX_TEXT_BYTES)
        throw ProtocolException("A text of " + std::to_string(text.size()) + " bytes is longer than 65535 bytes");
    // Checks prefix and text together, so a text that does not fit leaves no lone count behind.
    Need(2 + text.size());
    WriteUInt16(static_cast<uint16_t>(text.size()));
    if (!text.empty())
        std::memcpy(_buffer.data() + _position, text.data(), text.size());
    _position += text.size();
    return *this;
}

Encoder& Encoder::WriteGeneralMarker(uint32_t payloadLen)
{
    Need(6);
    return WriteUInt16(Protocol::GENERAL_MARKER).WriteUInt32(payloadLen);
}

Encoder& Encoder::WriteApiRequestMarker(uint16_t seqId, std::string_view method)
{
    if (method.size() > Protocol::MAX_TEXT_BYTES)
        throw ProtocolException("A method name longer than 65535 bytes");
    // Marker, sequence number, count and name are checked as one: "add" needs 4 + 2 + 3 = 9 bytes,
    // and a refusal leaves the position unmoved.
    Need(4 + 2 + method.size());
    return WriteUInt16(Protocol::API_REQUEST_MARKER).WriteUInt16(seqId).WriteString(method);
}

Encoder& Encoder::WriteApiResponseMarker(uint16_t seqId)
{
    Need(4);
    return WriteUInt16(Protocol::API_RESPONSE_MARKER).WriteUInt16(seqId);
}

Encoder& Encoder::WritePing()
{
    return WriteUInt16(Protocol::PING_MARKER);
}

Encoder& Encoder::WritePong()
{
    return WriteUInt16(Protocol::PONG_MARKER);
}

void Encoder::Seek(size_t offset)
{
    // The end itself is allowed; a later write there fails in Need.
    if (offset > _buffer.size())
        throw ProtocolException("Seek past the end of the write buffer");
    _position = offset;
}

} // namespace ZarvoHelper::Net
