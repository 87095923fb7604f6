#pragma once

#include "helpernet/json/JSON.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ZarvoHelper::Net {

// Reads one payload. The view is bounded to that payload: nothing past it is ever read, and a
// field that runs past its end (a short text included) throws ProtocolException.
class Decoder {
public:
    explicit Decoder(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    // Invalid UTF-8 becomes U+FFFD.
    std::string ReadString();
    template <class T> std::optional<T> ReadJson() { return JSON::Deserialize<T>(ReadString()); }
    // The tree of the next JSON text; none for the empty text.
    JsonValue ReadJsonTree();

    bool IsEmpty() const { return _position >= _bytes.size(); }
    size_t Position() const { return _position; }
    // The bytes not read yet.
    std::span<const uint8_t> Rest() const { return _bytes.subspan(_position); }

    static std::string SanitizeUtf8(std::span<const uint8_t> bytes);

private:
    void Need(size_t bytes, const char* what) const;

    std::span<const uint8_t> _bytes;
    size_t _position{0};
};

} // namespace ZarvoHelper::Net
