#pragma once

#include "engine/LayoutChange.h"

namespace engine {

class Component;
class RectTransform;
struct ILayoutController;

// Runs the layout passes. Every frame after LateUpdate all active layouts are rebuilt (so a
// change of children is laid out by the next frame); a caller that needs sizes at once forces it.
// Only layout controllers (groups and fitters) do work in the passes: the frame's rebuild runs
// over the engine's list of them, kept as they are enabled, rather than over every object. Once a
// rebuild has moved nothing, the next ones are skipped until something a layout reads changes
// (engine/LayoutChange.h).
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // The next frame's rebuild runs even if nothing it follows has changed.
    static void MarkLayoutForRebuild(RectTransform*) { NoteLayoutChange(); }
    // Every active layout of the loaded scenes.
    static void RebuildDirty();
    // Puts an enabled controller on the current engine's list (once) and makes sure the
    // per-frame rebuild runs there. Controllers call it from OnEnable.
    static void Register(Component* controller, ILayoutController* as);
};

} // namespace engine
