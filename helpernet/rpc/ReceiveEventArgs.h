#pragma once

#include <cstdint>
#include <span>

namespace ZarvoHelper::Net {

// One application payload, after its 2-byte type; valid only while the event is raised.
struct ReceiveEventArgs {
    std::span<const uint8_t> Payload;
};

} // namespace ZarvoHelper::Net
