#pragma once

#include <cstdint>
#include <vector>

namespace platform::pdf {

// A rendered page: rows of RGBA pixels, top row first.
struct PdfImage {
    int width{0};
    int height{0};
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
};

} // namespace platform::pdf
