#pragma once

// What the overall-score popup needs of the role-play result screen it sits on: the screen's
// badge sheen ("trigSheenFX").
class IRolePlayFeedbackSheen {
public:
    virtual ~IRolePlayFeedbackSheen() = default;
    virtual void PlaySheenFX() = 0;
};
