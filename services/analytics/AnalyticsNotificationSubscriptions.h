#pragma once

#include "model/ports/NotificationSubscriptions.h"
#include "services/analytics/AnalyticsServiceHelper.h"

// The trainee setting's subscriptions, sent through the analytics wrapper of the scene; without
// one there is no subscription to follow.
class AnalyticsNotificationSubscriptions : public model::NotificationSubscriptions {
public:
    void SetNotification(bool enabled) override
    {
        if (auto* analytics = AnalyticsServiceHelper::Instance())
            analytics->SetNotification(enabled);
    }
};
