#pragma once

class RolePlayFeedbackPresenter;

namespace engine {
class GameObject;
}

// The session role-play's result panel: hidden behind its canvas group until the conversation
// ends, it holds the result screen, its rows' templates and the overall-score popup.
class RoleplayResultPanel {
public:
    static RolePlayFeedbackPresenter* Build(engine::GameObject* canvas);
};
