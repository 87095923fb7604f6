#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/render/Sprite.h"
#include "model/ChartGameData.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
class UILineRenderer;
} // namespace engine

// One game of the training summary: its icon, name and best score, and a line chart of its
// scores that grows segment by segment with a marker at the end of each.
class GameChartItemPresenter : public engine::Component {
public:
    static constexpr int numOfCol = 13;
    static constexpr float kGridLineHeight = 460;

    engine::Ref<engine::Image> _gameIcon;
    engine::Ref<engine::Text> _gameName;
    // Its text in the scene is the label the best score is appended to.
    engine::Ref<engine::Text> _highScoreText;
    engine::Ref<engine::UILineRenderer> _chart;
    std::vector<engine::Ref<engine::UILineRenderer>> _columns;
    std::vector<std::shared_ptr<engine::Sprite>> _gameIcons;
    float _drawChartSpeed{1};
    engine::Ref<engine::GameObject> _circleGroup;
    engine::Prefab _circle;

    void Construct(const ChartGameData& game, int total);
    void OnDrawChart();
    void OnDrawNextLine();
    void OnDrawShortLine(const engine::Vector2& point);
    void OnDrawCircle(const engine::Vector2& point);
    void OnRenderLine(engine::Vector2 from, engine::Vector2 to, float duration);

    const std::vector<engine::Vector2>& Points() const { return points; }
    int MarkerCount() const { return _markers; }

protected:
    void Start() override;

private:
    std::array<int, numOfCol> posXs{};
    std::vector<engine::Vector2> points;
    std::vector<engine::Vector2> pointsTmp;
    int count{0};
    float chartHeight{0};
    int totalScore{0};
    int _markers{0};
};
