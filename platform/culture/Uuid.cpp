/*
 * Draws sixteen random bytes, stamps the version and variant bits over them and writes them out as
 * dashed hexadecimal text.
 */
#include "platform/culture/Uuid.h"

#include <array>
#include <cstdint>
#include <random>

namespace platform {

std::string Uuid::NewV4()
{
    std::random_device device; // the system's entropy, so tokens are not guessable from a seed
    std::array<uint8_t, 16> bytes;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t word = device();
        for (size_t k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
    }
    // Byte 6 keeps its low four bits under a leading digit 4, so 0xAB becomes 0x4B; byte 8 ends up
    // between 0x80 and 0xBF.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace platform
