#pragma once

#include <string_view>

namespace model {

// The scheme put in front of the content service's scheme-relative media URLs ("//host/...")
// unless the session configures another.
inline constexpr std::string_view kDefaultAssetProtocol = "https:";

} // namespace model
