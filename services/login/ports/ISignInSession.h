#pragma once

#include "engine/Ref.h"

#include <exception>
#include <functional>

// What the sign-in screen needs from the session object: the start of the session, the error route of the
// renewal at start, the sign-out and the cache clearing. The session object implements it on its component
// and registers itself as the current one.
class ISignInSession {
public:
    virtual ~ISignInSession() = default;

    // Starts (or restarts) loading for the signed-in trainee.
    virtual void OnUserLoggedIn() = 0;
    // The error route of the token renewal at start; retryMethod renews again.
    virtual void RefreshTokenRequestExceptionHandler(std::exception_ptr exception,
                                                     std::function<void()> retryMethod) = 0;
    // Signs out: resets and loads "Login".
    virtual void OnUserLoggedOut() = 0;
    // Deletes every file of the data folder but the token file, and every folder.
    virtual void ClearUserCachedData() = 0;

    // The session registered with the current engine, or none (also once its component is
    // destroyed, and in another engine's run).
    static ISignInSession* Current();
    static void SetCurrent(ISignInSession* session);
};
