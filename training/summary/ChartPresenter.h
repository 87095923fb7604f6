#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

#include <vector>

namespace engine {
class GameObject;
class UILineRenderer;
} // namespace engine

// A single animated line chart over points set in the scene; its last segment is not drawn.
class ChartPresenter : public engine::Component {
public:
    engine::Ref<engine::UILineRenderer> _line;
    engine::Ref<engine::GameObject> _circleGroup;
    engine::Prefab _circle;
    std::vector<engine::Vector2> _points;
    float _drawLineSpeed{1};

    void OnDrawLine(const engine::Vector2& point);
    void OnDrawNextLine();
    void OnRenderLine(engine::Vector2 from, engine::Vector2 to, float duration);
    void OnDrawCircle(const engine::Vector2& point);

    int SegmentsStarted() const { return count; }

protected:
    void Start() override;

private:
    std::vector<engine::Vector2> pointsTmp;
    int count{0};
};
