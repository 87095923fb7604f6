#pragma once

#include "engine/Signal.h"

namespace dialogue {
class Project;
}

// Whether the conversation project a role-play scene read can be played. A project that could not
// be read or was refused comes back empty (its reader logged why): the scene has nothing to play,
// and its asset error popup, which listens here, says so.
class UnplayableProject {
public:
    // Marks the project unplayable when it is empty; true then.
    bool Check(const dialogue::Project& project);
    // Marks it unplayable (once; later calls change nothing) and tells the listeners.
    void Mark();
    bool IsMarked() const { return _marked; }
    engine::Signal<>& marked() { return _markedSignal; }

private:
    bool _marked{false};
    engine::Signal<> _markedSignal;
};
