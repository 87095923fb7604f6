#pragma once

#include "engine/Signal.h"

// The guideline coach mark the carousel opens: the first-visit mark, or the try-again hint.
// The carousel activates its object and then constructs it; the mark raises its close event once
// for each close.
class IGuidelinesCoachMark {
public:
    virtual ~IGuidelinesCoachMark() = default;
    virtual void Construct(bool isTryAgain) = 0;
    virtual engine::Signal<>& CloseEvent() = 0;
};
