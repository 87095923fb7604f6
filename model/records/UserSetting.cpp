/*
 * Sets the flag before the call, so subscriptions reading it back see the new value.
 */
#include "model/records/UserSetting.h"

void UserSetting::SetNotification(bool value)
{
    _notification = value;
    if (_subscriptions)
        _subscriptions->SetNotification(value);
}
