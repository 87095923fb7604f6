#include "model/records/UserSetting.h"

#include "model/ports/INotificationSubscriptions.h"

void UserSetting::SetNotification(bool value)
{
    _notification = value;
    if (auto* subscriptions = INotificationSubscriptions::Current())
        subscriptions->SetNotification(value);
}
