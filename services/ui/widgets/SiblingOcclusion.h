#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <vector>

// Views that share a place and are switched by drawing order (the one drawn last covers the
// others). Nothing is drawn here, so the covered view is made transparent through its canvas
// group, and the screen picture and hit-testing see what a person would.
class SiblingOcclusion : public engine::Component {
public:
    // The views that cover this one while they are active and drawn after it.
    std::vector<engine::Ref<engine::GameObject>> _occluders;

    bool IsCovered() const;

protected:
    void Awake() override;
    void LateUpdate() override;
};
