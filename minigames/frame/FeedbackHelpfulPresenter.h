#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Toggle.h"

#include <string>

// "Was this helpful?" on the result screen: Yes or No posts the answer once and the control fades
// away. A trainee who answered before (the game's progress says so) never sees it; a game without
// a progress record counts as not answered.
class FeedbackHelpfulPresenter : public engine::Component {
public:
    engine::Color _activeTextColor{engine::Color::black()};
    engine::Ref<engine::Toggle> _togglesYes;
    engine::Ref<engine::Toggle> _togglesNo;

    void OnFadeOut(float value);
    void OnCompleteFade();

protected:
    void Start() override;

private:
    void Answer(engine::Toggle* chosen, int useful);

    std::string _currentGameContentId;
    bool _answered{false};
};
