/*
 * Turns a card's horizontal position into two opacities on each update. Start finds the shadow and
 * the fade group on the card's own object unless they were wired up, and remembers the shadow's
 * colour; Update then applies the two static functions, which share Closeness.
 */
#include "progress/badges/BadgeItemDetailScrollFX.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

#include <algorithm>
#include <cmath>

namespace {

// 1 at the threshold, falling evenly to 0 at the distance and below 0 beyond it. With threshold
// 540 and distance 1080, x = 1080 gives 0.5, hence a card opacity of 0.9 and a shadow opacity of
// 0.5. A distance of zero or less avoids the division and counts only an exact hit.
float Closeness(float x, float threshold, float distance)
{
    return distance > 0 ? 1 - std::fabs(x - threshold) / distance : (x == threshold ? 1.0f : 0.0f);
}

} // namespace

float BadgeItemDetailScrollFX::GroupAlphaAt(float x, float threshold, float distance)
{
    return 0.8f + 0.2f * std::clamp(Closeness(x, threshold, distance), 0.0f, 1.0f);
}

float BadgeItemDetailScrollFX::ShadowAlphaAt(float x, float threshold, float distance)
{
    return std::max(Closeness(x, threshold, distance), 0.0f);
}

void BadgeItemDetailScrollFX::Start()
{
    if (!_scrollFX)
        _scrollFX = engine::Ref<engine::Shadow>(gameObject()->GetComponent<engine::Shadow>());
    if (!_fadeGroup)
        _fadeGroup = engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    // Read once, before Update starts to overwrite the alpha, so that later frames begin from the
    // original colour.
    if (auto* shadow = _scrollFX.Get())
        _shadowColor = shadow->effectColor();
    _thisRect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    _started = true;
}

void BadgeItemDetailScrollFX::Update()
{
    if (!_started || !_thisRect)
        return;
    const float x = transform()->position().x;
    if (auto* group = _fadeGroup.Get())
        group->SetAlpha(GroupAlphaAt(x, _threshold, _distance));
    if (auto* shadow = _scrollFX.Get())
        shadow->SetEffectColor(_shadowColor.WithAlpha(ShadowAlphaAt(x, _threshold, _distance)));
}
