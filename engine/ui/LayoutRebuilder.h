#pragma once

namespace engine {

class RectTransform;

// Runs the layout passes. Every frame after LateUpdate all active layouts are rebuilt (so a
// change of children is laid out by the next frame); a caller that needs sizes at once forces it.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // Layouts are rebuilt every frame; kept so callers can ask.
    static void MarkLayoutForRebuild(RectTransform*) {}
    // Every active layout of the loaded scenes.
    static void RebuildDirty();
    // Makes sure the per-frame rebuild runs in the current engine.
    static void EnsureScheduled();
};

} // namespace engine
