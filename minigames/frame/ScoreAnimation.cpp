/*
 * Plays the pop of a gained score over the score number. Each call makes its own copy of the
 * template, runs scale and move tweens on it together, then fades its text through FadeTo. The end
 * of the fade shows the score number again and destroys the copy.
 */
#include "minigames/frame/ScoreAnimation.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"

using engine::tween::EaseType;
using engine::tween::Tween;
using engine::tween::TweenOptions;

void ScoreAnimation::Start()
{
    // A text assigned beforehand wins over the search by child name.
    if (_scoreText)
        return;
    for (size_t i = 0; i < gameObject()->childCount(); ++i)
        if (auto* child = gameObject()->child(i); child->name() == "ScoreNumber")
            _scoreText = child->GetComponent<engine::Text>();
}

void ScoreAnimation::PlayUpScoreAnimation(int score)
{
    if (!_scoreTextPrefab)
        return;
    auto* copy = engine::Instantiate(_scoreTextPrefab, transform());
    if (!copy)
        return;
    copy->SetActive(true);
    copy->transform()->SetLocalPosition({0, 0, 0});
    copy->transform()->SetLocalRotation(engine::Quaternion::identity());
    // Starts at nothing so that the scale tween below has something to grow from.
    copy->transform()->SetLocalScale({0, 0, 0});
    auto* text = copy->GetComponentInChildren<engine::Text>(true);
    if (text)
        text->SetText("+" + std::to_string(score));
    if (auto* number = _scoreText.Get())
        number->SetEnabled(false);
    TweenOptions pop;
    pop.time = _time;
    pop.ease = EaseType::InOutElastic;
    Tween::ScaleTo(copy, {1, 1, 1}, pop);
    Tween::MoveBy(copy, {_deltaMove.x, _deltaMove.y, 0}, pop);
    // The callback runs after the tweens, when either object may be gone, so it holds references
    // and checks each one separately.
    engine::Ref<engine::GameObject> copyRef{copy};
    engine::Ref<ScoreAnimation> self{this};
    // The pop's length serves as the fade's delay, so the fade starts as the pop ends: with the
    // defaults, 1 s of pop and 0.5 s of fade make 1.5 s.
    FadeTo(text, 0, _fadeTime, _time, [self, copyRef] {
        if (auto* me = self.Get())
            if (auto* number = me->_scoreText.Get())
                number->SetEnabled(true);
        if (auto* go = copyRef.Get())
            engine::Destroy(go);
    });
}

void ScoreAnimation::FadeTo(engine::Text* target, float to, float time, float delay,
                            std::function<void()> callback)
{
    if (!target)
        return;
    engine::Ref<engine::Text> ref{target};
    TweenOptions options;
    options.time = time;
    options.delay = delay;
    options.ease = EaseType::Linear;
    Tween::Value<float>(
        this, target->color().a, to, options,
        [ref](const float& alpha) {
            // Only the alpha is replaced; the colour is read again at each step, so a change of
            // hue during the fade is kept.
            if (auto* t = ref.Get())
                t->SetColor(t->color().WithAlpha(alpha));
        },
        std::move(callback));
}
