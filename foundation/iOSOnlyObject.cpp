/*
 * Checks the platform on waking and destroys the object elsewhere than on iOS.
 */
#include "foundation/iOSOnlyObject.h"

#include "engine/Application.h"

void iOSOnlyObject::Awake()
{
    if (engine::Application::platform() != engine::RuntimePlatform::IPhonePlayer)
        engine::Destroy(gameObject());
}
