/*
 * Keeps the sign-in session as an extension of the current engine: without an engine, reading
 * gives null and registering does nothing.
 */
#include "services/login/ports/ISignInSession.h"

#include "engine/Engine.h"

namespace {

// Held through a Ref, so nothing here owns the session.
struct RegisteredSignInSession {
    engine::Ref<ISignInSession> session;
};

} // namespace

ISignInSession* ISignInSession::Current()
{
    auto* engine = engine::Engine::Current();
    return engine ? engine->Extension<RegisteredSignInSession>().session.Get() : nullptr;
}

void ISignInSession::SetCurrent(ISignInSession* session)
{
    if (auto* engine = engine::Engine::Current())
        engine->Extension<RegisteredSignInSession>().session = session;
}
