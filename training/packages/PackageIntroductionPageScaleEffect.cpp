/*
 * Sets a page's scale anew on every frame from its horizontal distance to a centre line.
 */
#include "training/packages/PackageIntroductionPageScaleEffect.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

void PackageIntroductionPageScaleEffect::Start()
{
    _rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    if (!_rectTransform)
        engine::Debug::LogError("Item need have Rect transform", this);
}

void PackageIntroductionPageScaleEffect::Update()
{
    // A zero or negative distance switches the effect off and avoids dividing by zero.
    if (_distance <= 0)
        return;
    // With _distance 650, a page 325 units away gives 0.5, which UpdateScale turns into 0.95
    // between 0.9 and 1.
    const float away = std::abs(transform()->position().x - _distanceThreshold) / _distance;
    UpdateScale(1 - std::clamp(away, 0.0f, 1.0f));
}

void PackageIntroductionPageScaleEffect::UpdateScale(float normalize)
{
    const float t = std::clamp(normalize, 0.0f, 1.0f);
    transform()->SetLocalScale(
        {_scaleMin.x + (_scaleMax.x - _scaleMin.x) * t, _scaleMin.y + (_scaleMax.y - _scaleMin.y) * t, 0});
}
