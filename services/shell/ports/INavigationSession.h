#pragma once

// What panel navigation needs of the session: whether the company shows missions. The session
// service implements it; navigation finds it among the loaded scenes.
class INavigationSession {
public:
    virtual ~INavigationSession() = default;
    virtual bool IsShowMission() const = 0;
};
