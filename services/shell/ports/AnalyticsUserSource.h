#pragma once

#include <optional>
#include <string>

// What the analytics wrapper reads of the signed-in trainee: the session's core model's user
// profile, when it has one. The session object implements it.
class AnalyticsUserSource {
public:
    struct Profile {
        std::string ExtUserId;
        std::string CurrentLocale;
    };

    virtual ~AnalyticsUserSource() = default;
    virtual std::optional<Profile> AnalyticsUserProfile() const = 0;
};
