#pragma once

#include <memory>

class SessionLoadingIndicator;
class SessionModels;
class StartupChain;

namespace engine {
class Object;
}

namespace model {
class CoreGameModel;
}

// The two resets of the session's data. The sign-out reset forgets everything of the trainee:
// caches, models, tokens (a renewal under way is dropped) and preferences, and ends on "Login";
// only the work not yet posted stays, in the trainee's own queue files, for the next sign-in.
// The data-version reset deletes the caches only, keeps the tokens, the preferences and the
// queues, and lets the loading go on with the given core model. They work on the trainee's
// models, the start-up chain and the loading overlay; their log lines name the session object.
class SessionResets {
public:
    SessionResets(SessionModels& models, StartupChain& chain, SessionLoadingIndicator& indicator,
                  const engine::Object& logContext)
        : _models(models), _chain(chain), _indicator(indicator), _logContext(logContext)
    {}
    SessionResets(const SessionResets&) = delete;
    SessionResets& operator=(const SessionResets&) = delete;

    void SignOutReset(bool shouldRedirectToLoginScene, bool shouldShowLoadingIndicator);
    void DataVersionReset(std::shared_ptr<model::CoreGameModel> coreGameModel);
    // Every file of the data folder but the token file, and every folder but the queue folder.
    void ClearUserCachedData() const;
    // The core model's current training module := none.
    void ResetCoreGameModelData() const;

private:
    SessionModels& _models;
    StartupChain& _chain;
    SessionLoadingIndicator& _indicator;
    const engine::Object& _logContext;
};
