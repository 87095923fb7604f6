#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {
class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;
} // namespace engine

// The expand effect of an earlier episode card: the shared episode content slides in from the
// screen's right edge over the card, which then grows to its parent's size (its top edge rising to
// the parent's top, its height to the parent's), while its character icon flies to its end place
// and grows; then the card fades out and is destroyed. Drawn above everything (sort order 999);
// the blocker catches touches while it runs.
class ExpandFX : public engine::Component {
public:
    static constexpr int kSortOrder = 999;
    static constexpr float kIconEndScale = 3.5f;
    static constexpr float kFadeDelaySeconds = 0.25f;
    static constexpr float kFadeSeconds = 0.5f;

    engine::Vector2 _iconCharacterDestPosition{250, 786};

    // Stops the card taking part (its button, layout element and card component) and starts the
    // slide of the content.
    void Construct(engine::RectTransform* episodePanel, engine::RectTransform* episodeHeader,
                   engine::GameObject* episodeGameList, float duration, engine::CanvasGroup* preventTouch);
    void PlayEffectSlide(float duration);
    void PlayEffect(float duration);

    // Tween steps, called by name.
    void OnUpdateEpisodeContentTranslate(float x);
    void OnUpdateExpandTop(float inset);
    void OnUpdateExpandBottom(float height);
    void OnUpdateIconTranslate(const engine::Vector2& position);
    void OnIconTranslateComplete();
    void OnUpdateIconScale(const engine::Vector2& scale);
    void OnUpdateFadeOutExpandFX(float alpha);
    void OnCompleteFadeOutExpandFX();

    engine::RectTransform* EpisodeIcon() const { return _episodeIconRect.Get(); }
    engine::CanvasGroup* OwnGroup() const { return _canvasGroup.Get(); }
    engine::Canvas* OwnCanvas() const { return _canvas.Get(); }

private:
    void BringPartsForward();
    // The card's top edge `_topInset` below its parent's top, `_height` tall.
    void PlaceCard();

    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::GameObject> _episodeIcon;
    engine::Ref<engine::RectTransform> _episodeIconRect;
    engine::Ref<engine::RectTransform> _episodeContent;
    engine::Ref<engine::RectTransform> _episodeHeader;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::CanvasGroup> _blocker;
    engine::Ref<engine::RectTransform> _episodeGameList;
    float _topInset{0};
    float _height{0};
};
