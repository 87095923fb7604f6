/*
 * Finds the playing time of an MP4 by walking its nested boxes. FromBytes and FromFile each wrap
 * their source in a Reader, and Walk uses it to find the movie box, then the header box inside it,
 * then divides duration by time scale. A failed read or a malformed size ends the search with no
 * value.
 */
#include "engine/video/Mp4Duration.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>

namespace engine {

namespace {

// Reads n bytes at an offset; false when they are not all there.
using Reader = std::function<bool(uint64_t offset, unsigned char* out, size_t n)>;

// Each step shifts the earlier bytes up by 8 bits, so 00 00 01 00 gives 256. With more than 8
// bytes the first ones would be shifted out.
uint64_t BigEndian(const unsigned char* p, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

struct Box {
    uint64_t payload{0};
    uint64_t size{0};
};

// The first box of the type among the boxes that fill [begin, end).
std::optional<Box> FindBox(const Reader& read, uint64_t begin, uint64_t end, const char* type)
{
    // A box header takes at least 8 bytes, so fewer than that left before end finish the walk.
    for (uint64_t at = begin; at + 8 <= end;) {
        unsigned char header[16];
        if (!read(at, header, 8))
            return std::nullopt;
        uint64_t size = BigEndian(header, 4);
        uint64_t headerSize = 8;
        if (size == 1) { // a 64-bit size follows the type
            // The long form has a 16-byte header, which must also fit before end.
            if (at + 16 > end || !read(at + 8, header + 8, 8))
                return std::nullopt;
            size = BigEndian(header + 8, 8);
            headerSize = 16;
        } else if (size == 0) { // the box runs to the end
            size = end - at;
        }
        // A size below its own header would stall or misplace the walk. Comparing with end - at
        // avoids the overflow that at + size could have.
        if (size < headerSize || size > end - at)
            return std::nullopt;
        // The four type characters sit right after the 32-bit size, in both header forms.
        if (std::memcmp(header + 4, type, 4) == 0)
            return Box{at + headerSize, size - headerSize};
        at += size;
    }
    return std::nullopt;
}

std::optional<double> Walk(const Reader& read, uint64_t total)
{
    auto movie = FindBox(read, 0, total, "moov");
    if (!movie)
        return std::nullopt;
    auto header = FindBox(read, movie->payload, movie->payload + movie->size, "mvhd");
    if (!header || header->size < 4)
        return std::nullopt;
    // Version 0: version and flags, creation and change times, time scale, duration (32 bits
    // each); version 1 widens the times and the duration to 64 bits.
    unsigned char h[32];
    // The version byte is read alone first, because it decides how many more bytes are needed.
    if (!read(header->payload, h, 1))
        return std::nullopt;
    const bool wide = h[0] == 1;
    // Version 1 takes 4 + 8 + 8 + 4 + 8 = 32 bytes, version 0 takes 4 + 4 + 4 + 4 + 4 = 20. The
    // time scale therefore starts at byte 20 or 12.
    const size_t needed = wide ? 32 : 20;
    if (h[0] > 1 || header->size < needed || !read(header->payload, h, needed))
        return std::nullopt;
    const uint64_t scale = BigEndian(h + (wide ? 20 : 12), 4);
    const uint64_t duration = wide ? BigEndian(h + 24, 8) : BigEndian(h + 16, 4);
    // A duration with all bits set means that the length is not known.
    const uint64_t unknown = wide ? UINT64_MAX : UINT32_MAX;
    if (scale == 0 || duration == unknown)
        return std::nullopt;
    // The scale is in units per second: a duration of 5000 at scale 1000 gives 5.0 seconds.
    return static_cast<double>(duration) / static_cast<double>(scale);
}

} // namespace

std::optional<double> Mp4Duration::FromBytes(std::string_view bytes)
{
    return Walk(
        [bytes](uint64_t offset, unsigned char* out, size_t n) {
            // Subtracting after the offset test keeps a huge offset from wrapping round in offset
            // + n.
            if (offset > bytes.size() || n > bytes.size() - offset)
                return false;
            std::memcpy(out, bytes.data() + offset, n);
            return true;
        },
        bytes.size());
}

std::optional<double> Mp4Duration::FromFile(const std::string& path)
{
    // Opened at its end, so that tellg gives the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff end = in.tellg();
    if (end <= 0)
        return std::nullopt;
    return Walk(
        [&in](uint64_t offset, unsigned char* out, size_t n) {
            // A short read leaves error bits set that would make a later read fail too, so they
            // are cleared first.
            in.clear();
            in.seekg(static_cast<std::streamoff>(offset));
            in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
            return in.gcount() == static_cast<std::streamsize>(n);
        },
        static_cast<uint64_t>(end));
}

} // namespace engine
