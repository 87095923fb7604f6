#pragma once

#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

// One kind of answer button of the single-customer dialogue screen: its template and the holder
// the buttons are made under.
struct PCResponse {
    engine::Prefab buttonTemplate;
    engine::Ref<engine::Transform> buttonTemplateHolder;
};
