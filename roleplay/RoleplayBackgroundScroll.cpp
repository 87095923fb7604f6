/*
 * Works out two end positions for a picture from its width, tweens the anchored x between them and
 * reports the finish through OnConversationStart. OnScroll places the picture through UpdateInfo,
 * reads that position back as the start, then lets the tween call OnScrollTo and finally
 * OnFinishedMove. Both component references come from Awake, so a scroll has to follow it.
 */
#include "roleplay/RoleplayBackgroundScroll.h"

#include "engine/GameObject.h"
#include "engine/tween/BindMethod.h"
#include "engine/tween/Tween.h"

using engine::tween::BindMethod;

void RoleplayBackgroundScroll::Awake()
{
    _backgroundImage = GetComponent<engine::Image>();
    _rectTransform = GetComponent<engine::RectTransform>();
}

float RoleplayBackgroundScroll::Width() const
{
    auto* rect = _rectTransform.Get();
    return rect ? rect->rect().width : kScreenWidth;
}

void RoleplayBackgroundScroll::UpdateInfo(std::shared_ptr<engine::Sprite> sprite, MoveDirection dir)
{
    auto* image = _backgroundImage.Get();
    if (image && sprite)
        image->SetSprite(std::move(sprite));
    // The native size has to be taken before Width is read below, or the start would be computed
    // from the previous picture's width.
    if (image)
        image->SetNativeSize();
    if (auto* rect = _rectTransform.Get()) {
        auto position = rect->anchoredPosition();
        // A 2160 wide picture starts at 1080 - 2160 = -1080 for RightToLeft and ends at 0;
        // LeftToRight runs the other way.
        position.x = dir == MoveDirection::RightToLeft ? kScreenWidth - Width() : 0;
        rect->SetAnchoredPosition(position);
    }
}

void RoleplayBackgroundScroll::OnScroll(std::shared_ptr<engine::Sprite> sprite, MoveDirection dir)
{
    _isFinished = false;
    UpdateInfo(std::move(sprite), dir);
    auto* rect = _rectTransform.Get();
    const float from = rect ? rect->anchoredPosition().x : 0;
    const float to = dir == MoveDirection::RightToLeft ? 0 : kScreenWidth - Width();
    engine::tween::TweenOptions options;
    options.time = kScrollSeconds;
    options.delay = kScrollDelaySeconds;
    options.ease = engine::tween::EaseType::Linear;
    engine::tween::Tween::Value<float>(this, from, to, options,
                                       BindMethod(this, &RoleplayBackgroundScroll::OnScrollTo),
                                       BindMethod(this, &RoleplayBackgroundScroll::OnFinishedMove));
}

void RoleplayBackgroundScroll::OnScrollTo(float value)
{
    if (auto* rect = _rectTransform.Get()) {
        auto position = rect->anchoredPosition();
        position.x = value;
        rect->SetAnchoredPosition(position);
    }
}

void RoleplayBackgroundScroll::OnFinishedMove()
{
    _isFinished = true;
    OnConversationStart.Invoke();
}
