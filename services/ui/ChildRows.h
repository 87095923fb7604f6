#pragma once

namespace engine {
class Transform;
}

// Rows built under a container from a template.
class ChildRows {
public:
    // Detaches every child at once (so a layout or count in this frame no longer sees it) and
    // destroys it at the end of the frame.
    static void DestroyChildren(engine::Transform* parent);
};
