#pragma once

namespace model {

// What the trainee's device setting asks of the analytics side: the push and e-mail
// subscriptions follow the notification switch.
class NotificationSubscriptions {
public:
    virtual ~NotificationSubscriptions() = default;
    virtual void SetNotification(bool enabled) = 0;
};

} // namespace model
