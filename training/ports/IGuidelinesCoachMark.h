#pragma once

// The guideline coach mark the carousel opens: the first-visit mark, or the try-again hint.
// The carousel activates its object and then constructs it.
class IGuidelinesCoachMark {
public:
    virtual ~IGuidelinesCoachMark() = default;
    virtual void Construct(bool isTryAgain) = 0;
};
