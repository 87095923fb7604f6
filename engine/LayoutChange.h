#pragma once

namespace engine {

// Tells the current engine that something a layout reads has changed: a transform, the tree,
// activation, or a setting of a text, an image or a layout component. The frame's layout rebuild
// is skipped while nothing has (see LayoutRebuilder::RebuildDirty).
void NoteLayoutChange();

} // namespace engine
