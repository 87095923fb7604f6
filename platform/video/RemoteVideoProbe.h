#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Measures http and https videos for the engine's video player: the file is fetched through the
// engine's HTTP client and its MP4 movie header read. A failed fetch, an answer other than 200,
// an answer over the size limit or a file without a readable header has no length.
class RemoteVideoProbe {
public:
    static constexpr size_t kMaxBytes = size_t{64} << 20;

    // Becomes the video player's remote probe under the current engine.
    static void Install();
    // Answers once, on the main loop.
    static void Measure(const std::string& url, std::function<void(std::optional<double>)> done);
};

} // namespace platform
