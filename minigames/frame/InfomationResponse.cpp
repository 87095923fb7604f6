/*
 * Recolours an answer tile by running one routine over its seven colour groups. Each public effect
 * only names which colour of a group to use, and Play applies that choice to every group's target.
 * Start ties the caption and picture to their groups, so effects reach them through Target like
 * the other parts.
 */
#include "minigames/frame/InfomationResponse.h"

#include "engine/tween/Tween.h"
#include "foundation/ViewUtility.h"

void InfomationResponse::Start()
{
    if (auto* text = _contentText.Get())
        _textContentColor.Target = text;
    if (auto* photo = _photoContent.Get())
        _photoContentColor.Target = photo;
    // Runs after the targets are set, so the opening fade includes caption and picture.
    if (_playNormalOnStart)
        PlayNormalEffect(0.2f);
}

std::array<ResponseGraphicColor*, 7> InfomationResponse::EffectOrder()
{
    return {&_shadowColor,     &_highlightBolderStrokeColor, &_normalBolderColor, &_highlightBolderColor,
            &_backgroundColor, &_photoContentColor,          &_textContentColor};
}

// The pick is a pointer to member: given GoodColor, group->*pick reads the GoodColor of each group
// in turn.
void InfomationResponse::Play(Pick pick, float time)
{
    engine::tween::Tween::Stop(gameObject());
    for (auto* group : EffectOrder())
        ColorTo(group->Target.Get(), group->*pick, time);
}

void InfomationResponse::PlayNormalEffect(float time)
{
    Play(&ResponseGraphicColor::NormalColor, time);
}

void InfomationResponse::PlaySelectEffect(float time)
{
    Play(&ResponseGraphicColor::SelectedColor, time);
}

void InfomationResponse::PlayGoodEffect(float time)
{
    Play(&ResponseGraphicColor::GoodColor, time);
}

void InfomationResponse::PlayBadEffect(float time)
{
    Play(&ResponseGraphicColor::BadColor, time);
}

void InfomationResponse::PlayDisableEffect(float time)
{
    Play(&ResponseGraphicColor::DisableColor, time);
}

void InfomationResponse::ColorTo(engine::Graphic* target, const engine::Color& to, float time)
{
    ViewUtility::ColorTo(target, gameObject(), to, time);
}
