#pragma once

#include "engine/Component.h"

#include <memory>

struct AudioObject;

// The hint theme while its object is shown; the shop theme again when it hides.
class PlayHintThemeSong : public engine::Component {
public:
    std::shared_ptr<AudioObject> _hintPopupThemeSong;
    std::shared_ptr<AudioObject> _bikeShopThemeSong;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
