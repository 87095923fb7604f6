#pragma once

#include "model/ports/DownloadErrorRoute.h"

// Hands a failed mission-archive download to the session's download-error popup, whose retry
// runs the download again.
class MissionDownloadRoute final : public model::DownloadErrorRoute {
public:
    void OnDownloadFailed(const model::DownloadFailure& failure, std::function<void()> retry) override;
};
