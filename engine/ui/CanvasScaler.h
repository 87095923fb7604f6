#pragma once

#include "engine/Component.h"
#include "engine/Vector2.h"

namespace engine {

// Scales a root canvas so that a reference resolution fits the screen, matching width (0),
// height (1) or a mix.
class CanvasScaler : public Component {
public:
    Vector2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 r);
    float matchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m);

    float ComputeScaleFactor() const;

private:
    void Refit();

    Vector2 _referenceResolution{1080, 1920};
    float _match{0};
};

} // namespace engine
