#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/ui/Text.h"

#include <functional>

// The "+N" that pops out of the score display: a copy of the template grows and moves with an
// elastic ease, then fades and goes; the score number is hidden meanwhile.
class ScoreAnimation : public engine::Component {
public:
    engine::Prefab _scoreTextPrefab;
    engine::Ref<engine::Text> _scoreText;
    engine::Vector2 _deltaMove{};
    float _time{1};
    float _fadeTime{0.5f};

    void PlayUpScoreAnimation(int score);
    // Tweens the text's opacity from its current one to `to`, on this object.
    void FadeTo(engine::Text* target, float to, float time, float delay, std::function<void()> callback);

protected:
    void Start() override;
};
