#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "services/navigation/Category.h"

#include <string>

// One screen of the "Main" canvas: its unique name, the object shown and hidden, its kind.
struct Panel {
    std::string panelName;
    engine::Ref<engine::GameObject> panelObject;
    Category category{Category::None};
};
