#pragma once

#include "engine/Component.h"

namespace engine {

// Pointer hits for a canvas. Every canvas is hit-tested; one whose sorting canvas carries a
// disabled raycaster is passed over.
class GraphicRaycaster : public Component {
public:
    bool ignoreReversedGraphics() const { return _ignoreReversed; }
    void SetIgnoreReversedGraphics(bool v) { _ignoreReversed = v; }

private:
    bool _ignoreReversed{true};
};

} // namespace engine
