#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/tween/BindMethod.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "training/ports/SlideTransition.h"

#include <optional>

// The slide an episode card runs on the screen's shared episode content when it is selected or
// left: the content and the card's game list come to the front, then the content slides in from
// its width while fading in, or out while fading out. Both episode cards run it; the tweens call
// the card's own step methods, which hand back to this.
class EpisodeSlide {
public:
    static constexpr float kSlideSeconds = 0.5f;

    void Attach(engine::RectTransform* content, engine::RectTransform* header);

    // Slides with the card's game list; `card` owns the tweens and has the four step methods.
    template <class Card> void Run(Card* card, engine::GameObject* gameList, SlideTransition transition)
    {
        using engine::tween::BindMethod;
        using engine::tween::Tween;
        const auto motion = Begin(gameList, transition);
        if (!motion)
            return;
        engine::tween::TweenOptions options;
        options.time = kSlideSeconds;
        options.ease = engine::tween::EaseType::OutQuart;
        Tween::Value<float>(card, motion->fromX, motion->toX, options,
                            BindMethod(card, &Card::OnUpdateEpisodeContentTranslate),
                            BindMethod(card, &Card::OnCompleteEpisodeContentTranslate));
        Tween::Value<float>(card, motion->fromAlpha, motion->toAlpha, options,
                            BindMethod(card, &Card::OnUpdateEpisodeContentAlpha),
                            BindMethod(card, &Card::OnCompleteEpisodeContentAlpha));
    }

    // The game list to the back and hidden, without animation.
    void DeselectImmediately();

    // The steps of the two tweens.
    void Translate(float x);
    void CompleteTranslate();
    void SetAlpha(float alpha);
    void CompleteAlpha();

    // Between the start of an animated slide and the end of its fade.
    bool IsSliding() const { return _isSliding; }
    engine::RectTransform* content() const { return _content.Get(); }
    engine::RectTransform* header() const { return _header.Get(); }
    engine::GameObject* gameList() const { return _gameList.Get(); }

private:
    struct Motion {
        float fromX;
        float toX;
        float fromAlpha;
        float toAlpha;
    };
    // Everything but the tweens; none when the transition does not animate.
    std::optional<Motion> Begin(engine::GameObject* gameList, SlideTransition transition);
    void ShowGameList(bool beShown);

    engine::Ref<engine::RectTransform> _content;
    engine::Ref<engine::RectTransform> _header;
    engine::Ref<engine::CanvasGroup> _contentGroup;
    engine::Ref<engine::GameObject> _gameList;
    bool _beTransitionIn{true};
    float _destinationHorizontal{0};
    float _destinationAlpha{1};
    bool _isSliding{false};
};
