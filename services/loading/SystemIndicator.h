#pragma once

#include "engine/Component.h"

// The platform's own activity indicator. Android has none to drive, so both calls do nothing.
class SystemIndicator : public engine::Component {
public:
    static void StartIndicator() {}
    static void StopIndicator() {}

    static bool IsShowingIndicator() { return _isShowingIndicator; }

private:
    inline static bool _isShowingIndicator{false};
};
