#pragma once

#include "platform/json/Record.h"

// The trainee's one device setting. It travels in the core cache as a record, but the value is
// not kept: after a restart it reads false until the trainee sets it again.
class UserSetting {
public:
    bool Notification() const { return _notification; }
    // Stores the value, then has the analytics push and e-mail subscriptions follow it.
    void SetNotification(bool value);

    VOXLA_RECORD(UserSetting, VOXLA_FIELD_F(_notification, platform::json::NotKept | platform::json::NoJson))

private:
    bool _notification{false};
};
