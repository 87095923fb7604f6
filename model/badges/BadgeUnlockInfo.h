#pragma once

#include <cstdint>
#include <string>

// What an activation request is about; only BadgeId and UserId go out, in the URL.
struct BadgeUnlockInfo {
    int32_t BadgeId{0};
    std::string UserId;
    int64_t ModuleId{0};
    std::string ExternalGameId;
};
