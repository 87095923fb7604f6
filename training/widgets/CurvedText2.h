#pragma once

#include "engine/ui/Text.h"

// A text label bent round a circle: its baseline runs clockwise along a circle of radius
// `radius` times `scaleFactor` whose top touches the label's origin, and the label is as wide as
// the arc of `wrapAngle` degrees.
class CurvedText2 : public engine::Text {
public:
    float radius{0.5f};
    float wrapAngle{360};
    float scaleFactor{100};

    // Radius times 2 pi times the scale factor, recomputed when either changed.
    float circumference() const;

protected:
    void Update() override;
    void BuildQuads(engine::VertexHelper& vh) const override;

private:
    mutable float _radius{-1};
    mutable float _scaleFactor{-1};
    mutable float _circumference{-1};
};
