/*
 * Shows one game's scores as an animated line with its icon, name and best score. Construct turns
 * the scores into points, and Start sets the grid lines and draws, so Construct has to run first.
 * From there each finished segment starts the next until the points run out.
 */
#include "training/summary/GameChartItemPresenter.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"
#include "training/summary/ChartLine.h"

#include <algorithm>

void GameChartItemPresenter::Construct(const ChartGameData& game, int total)
{
    // An ID outside the icon list keeps the icon already shown.
    if (game.ID >= 0 && static_cast<size_t>(game.ID) < _gameIcons.size())
        if (auto* icon = _gameIcon.Get())
            icon->SetSprite(_gameIcons[static_cast<size_t>(game.ID)]);
    if (auto* name = _gameName.Get())
        name->SetText(game.Name);
    totalScore = total;
    // Starting from 0 makes an empty series show 0 as its best score.
    int best = 0;
    for (int score : game.Scores)
        best = std::max(best, score);
    if (auto* high = _highScoreText.Get())
        high->SetText(high->text() + std::to_string(best));
    // Integer division drops the remainder: with 13 columns a height of 1334 gives a step of 102,
    // and the last column lies at 1224.
    const int step = engine::Screen::height() / numOfCol;
    for (int k = 0; k < numOfCol; ++k)
        posXs[static_cast<size_t>(k)] = k * step;
    points.clear();
    if (game.Scores.empty())
        return;
    auto* chart = _chart.Get();
    auto* rect = chart ? dynamic_cast<engine::RectTransform*>(chart->transform()) : nullptr;
    chartHeight = rect ? rect->rect().height : 0;
    // Scales a score to the chart's height: 30 of 40 at height 200 gives 150. A total of zero puts
    // the point on the base line instead of dividing by it.
    auto y = [&](int score) {
        return total != 0 ? chartHeight * static_cast<float>(score) / static_cast<float>(total) : 0.0f;
    };
    // The first score is used twice, here at x 0 and again at column 1, so the line opens with a
    // level stretch and 12 scores make 13 points.
    points.push_back({0, y(game.Scores[0])});
    // The 13 columns hold 12 scores: of a longer series the first 12 are drawn.
    const size_t drawn = std::min(game.Scores.size(), static_cast<size_t>(numOfCol - 1));
    for (size_t i = 0; i < drawn; ++i)
        points.push_back({static_cast<float>(posXs[i + 1]), y(game.Scores[i])});
    engine::Debug::Log("points. count =    " + std::to_string(points.size()));
}

void GameChartItemPresenter::Start()
{
    for (size_t k = 0; k < _columns.size() && k + 2 < posXs.size(); ++k)
        if (auto* column = _columns[k].Get()) {
            const float x = static_cast<float>(posXs[k + 2]);
            column->SetPoints({{x, 0}, {x, kGridLineHeight}});
        }
    OnDrawChart();
}

void GameChartItemPresenter::OnDrawChart()
{
    OnDrawNextLine();
}

void GameChartItemPresenter::OnDrawNextLine()
{
    // The size is cast before subtracting: with no points the limit is -1 and nothing is drawn,
    // whereas an unsigned size would wrap to a huge number.
    if (count >= static_cast<int>(points.size()) - 1)
        return;
    const auto from = points[static_cast<size_t>(count)];
    const auto to = points[static_cast<size_t>(count + 1)];
    ++count;
    OnRenderLine(from, to, _drawChartSpeed);
}

void GameChartItemPresenter::OnRenderLine(engine::Vector2 from, engine::Vector2 to, float duration)
{
    engine::Ref<GameChartItemPresenter> self(this);
    ChartLine::Animate(
        this, from, to, duration,
        [self](const engine::Vector2& p) {
            if (auto* item = self.Get())
                item->OnDrawShortLine(p);
        },
        [self] {
            if (auto* item = self.Get())
                item->OnDrawNextLine();
        });
}

void GameChartItemPresenter::OnDrawShortLine(const engine::Vector2& point)
{
    pointsTmp.push_back(point);
    if (auto* chart = _chart.Get())
        chart->SetPoints(pointsTmp);
    // Only values equal to a chart point get a marker; those in between merely extend the line.
    if (ChartLine::IsMarkedPoint(points, point))
        OnDrawCircle(point);
}

void GameChartItemPresenter::OnDrawCircle(const engine::Vector2& point)
{
    // Counts the request, even if PlaceMarker has no group or prefab to place it with.
    ++_markers;
    ChartLine::PlaceMarker(_circle, _circleGroup.Get(), point);
}
