#pragma once

#include "model/ports/DownloadErrorRoute.h"

#include <cstdint>
#include <string>

namespace model {

// What the core game model asks of the session object that owns it: the full-screen loading
// indicator, the score-submitted event, the analytics wrapper and the download-error route.
class CoreGameSession : public DownloadErrorRoute {
public:
    virtual void PlayFullScreenLoadingIndicator() = 0;
    virtual void StopFullScreenLoadingIndicator() = 0;
    virtual void RaiseScoreSubmitted() = 0;
    // "training_completed" with the module's name and the session's sort order as "day".
    virtual void TrackTrainingCompleted(const std::string& moduleName, int32_t day) = 0;
    // "module_completed" with the module's name.
    virtual void TrackModuleCompleted(const std::string& moduleName) = 0;
};

} // namespace model
