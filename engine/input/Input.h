#pragma once

#include "engine/Vector2.h"
#include "engine/input/Touch.h"

#include <vector>

namespace engine {

// Touch polling and the injection that feeds it. Injected touches are applied in the next frame's
// input step, in order: the polled state shows them, and the current event system receives the
// same touches as pointer events. A touch that ended or was cancelled is polled for one frame;
// a touch that did not move in a frame reads as stationary.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index); // throws std::out_of_range
    static bool touchSupported() { return true; }
    // The last pointer position (the first touch, as the mouse on devices).
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static void InjectTouch(TouchPhase phase, Vector2 position, int fingerId = 0);
    // Touches waiting for the next frame.
    static size_t pendingCount();
};

} // namespace engine
