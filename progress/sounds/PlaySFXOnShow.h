#pragma once

#include "engine/Component.h"

#include <memory>

struct AudioObject;

// A sound each time its object is shown.
class PlaySFXOnShow : public engine::Component {
public:
    std::shared_ptr<AudioObject> sfxObject;

protected:
    void OnEnable() override;
};
