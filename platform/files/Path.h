#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Text-only path helpers ('/' separated). They also serve protocol-relative URLs such as
// "//host/space/asset/pic.png", which is why they never touch the file system.
class Path {
public:
    // Joins trusted parts with one separator between them.
    static std::string Combine(std::string_view base, std::string_view part);

    // Joins a path that came from outside (an archive entry, a server id, a file name in a
    // record) below `base`. Refuses anything that could point elsewhere: an absolute or empty
    // path, ".", "..", empty components, backslashes and NUL. A single trailing '/' is allowed.
    static std::optional<std::string> JoinContained(std::string_view base, std::string_view relative);
    // Like JoinContained, but `name` must be exactly one component (no '/').
    static std::optional<std::string> JoinComponent(std::string_view base, std::string_view name);
    static bool IsSafeComponent(std::string_view name);

    // Everything before the last '/', or "" when there is none.
    static std::string GetDirectoryName(std::string_view path);
    static std::string GetFileName(std::string_view path);
    static std::string GetFileNameWithoutExtension(std::string_view path);
    // The extension with its dot (".png"), or "" when the file name has none.
    static std::string GetExtension(std::string_view path);
};

} // namespace platform
