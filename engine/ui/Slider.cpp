/*
 * Keeps a number within a range and shows it as a fill. Code and pointer input both end in Set,
 * which limits the value, moves the fill and then notifies; pointer positions reach it as a
 * fraction of the rectangle's width.
 */
#include "engine/ui/Slider.h"

#include "engine/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetMinValue(float v)
{
    _min = v;
    Set(_value, true);
}

void Slider::SetMaxValue(float v)
{
    _max = v;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool v)
{
    _wholeNumbers = v;
    Set(_value, true);
}

void Slider::SetValue(float v)
{
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v)
{
    Set(v, false);
}

float Slider::normalizedValue() const
{
    // An empty range reads as 0 instead of dividing by zero.
    return _max == _min ? 0 : (_value - _min) / (_max - _min);
}

void Slider::SetNormalizedValue(float v)
{
    SetValue(_min + (_max - _min) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* r)
{
    _fill = r;
    UpdateVisuals();
}

void Slider::Set(float v, bool notify)
{
    // Ordering the bounds first lets the minimum exceed the maximum, which std::clamp does not
    // accept.
    float lo = std::min(_min, _max), hi = std::max(_min, _max);
    v = std::clamp(v, lo, hi);
    if (_wholeNumbers)
        v = std::round(v);
    if (v == _value)
        return;
    _value = v;
    UpdateVisuals();
    if (!notify)
        return;
    // A listener of the first event may destroy this slider; the reference then reads null and the
    // member signal is not touched.
    Ref<Slider> self(this);
    _onValueChanged.Invoke(v);
    if (self)
        _valueChanged.Emit(v);
}

void Slider::UpdateVisuals()
{
    if (auto* f = _fill.Get()) {
        f->SetAnchorMin({0, f->anchorMin().y});
        f->SetAnchorMax({normalizedValue(), f->anchorMax().y});
    }
}

void Slider::FromPointer(const PointerEventData& d)
{
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt || !IsInteractable())
        return;
    Vector3 local = rt->InverseTransformPoint({d.position.x, d.position.y, 0});
    Rect r = rt->rect();
    // With xMin -100 and width 200, local x 50 gives 0.75.
    if (r.width > 0)
        SetNormalizedValue((local.x - r.xMin()) / r.width);
}

void Slider::OnPointerDown(PointerEventData& d)
{
    Selectable::OnPointerDown(d);
    FromPointer(d);
}

void Slider::OnDrag(PointerEventData& d)
{
    FromPointer(d);
}

} // namespace engine
