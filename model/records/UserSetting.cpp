#include "model/records/UserSetting.h"

#include "services/analytics/AnalyticsServiceHelper.h"

void UserSetting::SetNotification(bool value)
{
    _notification = value;
    // Without a wrapper in the scene there is no subscription to follow; the value is still kept.
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->SetNotification(value);
}
