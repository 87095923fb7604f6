#pragma once

#include "engine/Color.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

// A debug line as asked for: nothing draws it headless, so it is recorded for tests.
struct DrawnLine {
    Vector3 from{};
    Vector3 to{};
    Color color{Color::white()};
    float duration{0}; // seconds; 0 lasts the frame it was drawn in
    int64_t frame{0};
};

// Debug-line drawing into the running engine's record (dropped when no engine runs).
class DebugDraw {
public:
    static void DrawLine(const Vector3& from, const Vector3& to, const Color& color = Color::white(),
                         float duration = 0);
    // Every line drawn since the last Clear, in drawing order.
    static std::vector<DrawnLine> Lines();
    static void Clear();
};

} // namespace engine
