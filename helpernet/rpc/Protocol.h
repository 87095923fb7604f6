#pragma once

#include <cstdint>

namespace ZarvoHelper {

// Markers of the socket RPC framing; every integer on the wire is little-endian.
struct Protocol {
    static constexpr uint16_t GENERAL_MARKER = 140;
    static constexpr uint16_t PING_MARKER = 141;
    static constexpr uint16_t PONG_MARKER = 142;
    static constexpr uint16_t EVENT_MARKER = 150;
    static constexpr uint16_t API_REQUEST_MARKER = 151;
    static constexpr uint16_t API_RESPONSE_MARKER = 152;
    // Marker and payload length.
    static constexpr uint32_t HEADER_SIZE = 6;
    static constexpr uint32_t MAX_TEXT_BYTES = 65535;
};

} // namespace ZarvoHelper
