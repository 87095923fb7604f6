#pragma once

#include <string>

// The signed-in trainee's external id, for the survey form address. The session implements it.
class InAppUserSource {
public:
    virtual ~InAppUserSource() = default;
    virtual std::string InAppExtUserId() const = 0;
};
