#pragma once

#include "model/ports/DownloadErrorRoute.h"

#include <cstdint>
#include <string>

namespace model {

// What the performance model asks of the session object that owns it.
class PerformanceSession : public DownloadErrorRoute {
public:
    // The signed-in trainee's external user id, not escaped.
    virtual std::string ExtUserId() const = 0;
    // The current module's DatabaseId, or -1 without one.
    virtual int32_t CurrentModuleId() const = 0;
    // Restarts the measurement of how long the application has been open.
    virtual void ResetAppTick() = 0;
    // OnRemindPlayToDayGame; nothing happens without listeners.
    virtual bool HasRemindPlayToDayGameListeners() const = 0;
    virtual void RaiseRemindPlayToDayGame(bool remind) = 0;
};

} // namespace model
