#pragma once

#include "foundation/SceneSingleton.h"

// Marks an object that exists only on iOS: elsewhere it removes its object, children included, as
// soon as it is created. It never registers.
class iOSOnlyObject : public SceneSingleton<iOSOnlyObject> {
protected:
    void Awake() override;
};
