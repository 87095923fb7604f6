#pragma once

#include "engine/Component.h"

namespace engine {

// Clips descendants to the object's rectangle: outside it they take no pointer hits.
class Mask : public Component {
public:
    bool showMaskGraphic() const { return _show; }
    void SetShowMaskGraphic(bool v) { _show = v; }

private:
    bool _show{true};
};

} // namespace engine
