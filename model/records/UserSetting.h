#pragma once

#include "model/ports/NotificationSubscriptions.h"
#include "platform/json/Record.h"

#include <memory>

// The trainee's one device setting. It travels in the core cache as a record, but the value is
// not kept: after a restart it reads false until the trainee sets it again.
class UserSetting {
public:
    bool Notification() const { return _notification; }
    // Stores the value, then has the subscriptions follow it.
    void SetNotification(bool value);
    // The analytics side the session wires in; without one the value is still kept.
    void SetSubscriptions(std::shared_ptr<model::NotificationSubscriptions> subscriptions)
    {
        _subscriptions = std::move(subscriptions);
    }

    VOXLA_RECORD(UserSetting, VOXLA_FIELD_F(_notification, platform::json::NotKept | platform::json::NoJson))

private:
    bool _notification{false};
    std::shared_ptr<model::NotificationSubscriptions> _subscriptions;
};
