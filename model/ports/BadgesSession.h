#pragma once

#include "model/ports/DownloadErrorRoute.h"

#include <memory>
#include <string>
#include <vector>

struct BadgeData;

namespace model {

// What the badges model asks of the session object that owns it: the trainee's id, the loading
// breadcrumb, the two badge events and the download-error route.
class BadgesSession : public DownloadErrorRoute {
public:
    // The signed-in trainee's external user id, not escaped.
    virtual std::string ExtUserId() const = 0;
    virtual void SetLoadingBreadcrumb(const std::string& text) = 0;
    // OnShowNotificationNewBadgeAwarded: listeners take what they need during the call, since the
    // list is emptied right after. Nothing happens without listeners.
    virtual void RaiseShowNotificationNewBadgeAwarded(const std::vector<std::shared_ptr<BadgeData>>& badges) = 0;
    // OnNewBadgeAwarded; nothing happens without listeners.
    virtual void RaiseNewBadgeAwarded(const std::vector<std::shared_ptr<BadgeData>>& badges) = 0;
};

} // namespace model
