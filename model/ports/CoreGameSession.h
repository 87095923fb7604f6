#pragma once

#include "model/ports/DownloadErrorRoute.h"

#include <cstdint>
#include <string>

namespace model {

// What the core game model asks of the session object that owns it: the full-screen loading
// indicator, the score-submitted event, the analytics wrapper, the download-error route, and the
// resets of the basic-information load.
class CoreGameSession : public DownloadErrorRoute {
public:
    virtual void PlayFullScreenLoadingIndicator() = 0;
    virtual void StopFullScreenLoadingIndicator() = 0;
    virtual void RaiseScoreSubmitted() = 0;
    // "training_completed" with the module's name and the session's sort order as "day".
    virtual void TrackTrainingCompleted(const std::string& moduleName, int32_t day) = 0;
    // "module_completed" with the module's name.
    virtual void TrackModuleCompleted(const std::string& moduleName) = 0;
    // The data-version reset: the data folder goes (the token file and preferences stay), the
    // download counts with it, and the current module is cleared.
    virtual void ResetPersistentData() = 0;
    // The trainee's locale after the basic information: the session switches the application's
    // language when the code is one it has, and calls the model's ChangeLanguage.
    virtual void OnLoadLanguage(const std::string& languageCode) = 0;
    // The backend does not know the signed-in trainee: sign out.
    virtual void OnUserLoggedOut() = 0;
};

} // namespace model
