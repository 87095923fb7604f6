#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The length of an MP4 (ISO base media) file, read from its movie header: the header's duration
// over its time scale. The top-level boxes are walked to "moov" and its "mvhd"; the media data
// is skipped, so a file needs no more than its headers read. Anything else (no movie header, a
// box running past the end, a zero time scale, an unknown duration) has no length.
class Mp4Duration {
public:
    static std::optional<double> FromBytes(std::string_view bytes);
    static std::optional<double> FromFile(const std::string& path);
};

} // namespace engine
