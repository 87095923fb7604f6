#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/ui/RectTransform.h"

// Grows its own rectangle by the difference to another rectangle's size, with extra width for
// an icon beside a label.
class ResizeByReferencedRectTransform : public engine::Component {
public:
    engine::Ref<engine::RectTransform> _referencedRectTransform;
    bool _referenceWidth{false};
    bool _referenceHeight{false};

    // Extra width 117 (room for the icon) or 0. Pass a float for the other form.
    void ForceUpdateSize(bool attachedIcon);
    void ForceUpdateSize(float allign);

    engine::Vector2 _sizeDeltaOffset{};
    float _currentDeltaWidth{117};

private:
    void Resize(float extraWidth);
};
