#pragma once

#include "engine/Component.h"

// Marks an object that exists only inside the editor; on a device it removes its object at creation.
class EditorOnlyObject : public engine::Component {
protected:
    void Awake() override;
};
