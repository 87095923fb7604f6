#pragma once

#include <functional>

class PerformanceOverallScorePresenterV3;
class RolePlayFeedbackPresenter;

namespace engine {
class GameObject;
}

// The session role-play's result panel: hidden behind its canvas group until the conversation
// ends, it holds the result screen, its rows' templates and the overall-score popup. The popup's
// dial is the performance screen's, which the scene composition hands in; without it there is no
// popup.
class RoleplayResultPanel {
public:
    using DialBuilder = std::function<PerformanceOverallScorePresenterV3*(engine::GameObject* parent)>;

    static RolePlayFeedbackPresenter* Build(engine::GameObject* canvas,
                                            const DialBuilder& overallScoreDial = {});
};
