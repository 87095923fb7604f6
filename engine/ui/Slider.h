#pragma once

#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between a minimum and a maximum, set by code or by pressing and dragging along the
// rectangle (left to right). The fill rectangle's right anchor follows the normalised value.
class Slider : public Selectable, public IDragHandler {
public:
    float minValue() const { return _min; }
    void SetMinValue(float v);
    float maxValue() const { return _max; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);
    float value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    RectTransform* fillRect() const { return _fill.Get(); }
    void SetFillRect(RectTransform* r);

    EditorEvent<float>& onValueChanged() { return _onValueChanged; }
    Signal<float>& valueChanged() { return _valueChanged; }

    void OnPointerDown(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;

private:
    void Set(float v, bool notify);
    void FromPointer(const PointerEventData&);
    void UpdateVisuals();

    float _min{0};
    float _max{1};
    bool _wholeNumbers{false};
    float _value{0};
    Ref<RectTransform> _fill;
    EditorEvent<float> _onValueChanged;
    Signal<float> _valueChanged;
};

} // namespace engine
