#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"

namespace engine {
class ReorderableList;
}
class ReplacementLayoutGroup;

// The scene's wiring of a place that holds one chip (an answer slot or a blank): a chip dropped on
// its list becomes the first child, then the place's layout pushes out the chip it held. The
// list's drop event has run by then, so the game knows where the new chip came from.
class OneChipHolder : public engine::Component {
public:
    void Wire(engine::ReorderableList* list, ReplacementLayoutGroup* group);

private:
    engine::Connection _added;
};
