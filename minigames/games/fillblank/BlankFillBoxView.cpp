/*
 * Fades the two borders of a blank between their normal and highlighted colours and keeps
 * IsHighlighted in step, so callers can tell which look was asked for last.
 */
#include "minigames/games/fillblank/BlankFillBoxView.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "foundation/ViewUtility.h"

void BlankFillBoxView::PlayNormalEffect(float time)
{
    // Both fades run on this object, so stopping its tweens first keeps an unfinished effect from
    // competing.
    engine::tween::Tween::Stop(gameObject());
    ViewUtility::ColorTo(_normalBolder.Target.Get(), gameObject(), _normalBolder.NormalColor, time);
    ViewUtility::ColorTo(_highlightBolder.Target.Get(), gameObject(), _highlightBolder.NormalColor, time);
    IsHighlighted = false;
}

void BlankFillBoxView::PlayHighlightEffect(float time)
{
    engine::tween::Tween::Stop(gameObject());
    ViewUtility::ColorTo(_normalBolder.Target.Get(), gameObject(), _normalBolder.HighlightColor, time);
    ViewUtility::ColorTo(_highlightBolder.Target.Get(), gameObject(), _highlightBolder.HighlightColor, time);
    IsHighlighted = true;
}
