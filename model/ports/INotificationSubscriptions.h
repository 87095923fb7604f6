#pragma once

#include "engine/Ref.h"

// What the user setting needs of the analytics wrapper: the user's push and e-mail subscriptions
// follow the notification switch. The wrapper (a scene component) registers itself; it is held by
// a weak handle, so a destroyed wrapper reads as none and the setting then only stores its value.
class INotificationSubscriptions {
public:
    virtual ~INotificationSubscriptions() = default;
    virtual void SetNotification(bool enable) = 0;

    static void SetCurrent(engine::Ref<INotificationSubscriptions> target);
    static INotificationSubscriptions* Current();
};
