/*
 * Reads little-endian integers and length-prefixed text from one payload. Each primitive read
 * calls Need before touching bytes and moves the position only afterwards, so a read that fails
 * this check consumes nothing. Text passes through SanitizeUtf8 before a caller or the JSON parser
 * sees it.
 */
#include "helpernet/rpc/Decoder.h"

#include "helpernet/rpc/ProtocolException.h"

namespace ZarvoHelper::Net {

void Decoder::Need(size_t bytes, const char* what) const
{
    // Comparing with the bytes left avoids overflow in a sum; the first test keeps that
    // subtraction from wrapping. At position 4 of 5, a u16 throws because only 1 byte is left.
    if (_position > _bytes.size() || bytes > _bytes.size() - _position)
        throw ProtocolException(std::string("Payload too short for ") + what);
}

uint16_t Decoder::ReadUInt16()
{
    Need(2, "a u16");
    uint16_t v = static_cast<uint16_t>(_bytes[_position] | (_bytes[_position + 1] << 8));
    _position += 2;
    return v;
}

uint32_t Decoder::ReadUInt32()
{
    Need(4, "a u32");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(_bytes[_position + i]) << (8 * i);
    _position += 4;
    return v;
}

std::string Decoder::ReadString()
{
    uint16_t count = ReadUInt16();
    Need(count, "a text");
    std::string text = SanitizeUtf8(_bytes.subspan(_position, count));
    // Advances by the wire count, not by text.size(), which grows when bytes are replaced.
    _position += count;
    return text;
}

JsonValue Decoder::ReadJsonTree()
{
    std::string text = ReadString();
    if (text.empty())
        return JsonValue();
    return JSON::Deserialize(text);
}

std::string Decoder::SanitizeUtf8(std::span<const uint8_t> b)
{
    static constexpr const char* kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(b.size());
    size_t i = 0;
    while (i < b.size()) {
        uint8_t c = b[i];
        size_t len = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        }
        // Stray continuation bytes, C0, C1 and F5 to FF leave len at 0 and fail here, as does a
        // sequence cut off by the end.
        bool ok = len > 0 && i + len <= b.size();
        for (size_t k = 1; ok && k < len; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are invalid too.
        if (ok && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                   (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
            ok = false;
        if (ok) {
            out.append(reinterpret_cast<const char*>(b.data() + i), len);
            i += len;
        } else {
            out += kReplacement;
            // Skips one byte only, so the next is examined afresh: E2 41 gives U+FFFD and then
            // "A".
            ++i;
        }
    }
    return out;
}

} // namespace ZarvoHelper::Net
