/*
 * Keeps the one registered notification target for the whole process; each SetCurrent replaces the
 * previous target, and Current reads whatever is registered then.
 */
#include "model/ports/INotificationSubscriptions.h"

namespace {

engine::Ref<INotificationSubscriptions>& Registered()
{
    // Function-local, so it is constructed on first use, even when a caller runs during static
    // initialisation.
    static engine::Ref<INotificationSubscriptions> target;
    return target;
}

} // namespace

void INotificationSubscriptions::SetCurrent(engine::Ref<INotificationSubscriptions> target)
{
    Registered() = std::move(target);
}

INotificationSubscriptions* INotificationSubscriptions::Current()
{
    return Registered().Get();
}
