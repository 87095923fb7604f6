#pragma once

#include "engine/Component.h"

// The platform's own activity indicator. Android has none to drive, so both calls do nothing.
class SystemIndicator : public engine::Component {
public:
    static void StartIndicator() {}
    static void StopIndicator() {}

    // Never: there is no platform indicator to show.
    static bool IsShowingIndicator() { return false; }
};
