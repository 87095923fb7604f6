/*
 * Draws a line segment by segment, each tween starting the next when it ends. Start begins the
 * chain in OnDrawNextLine; every tween value goes to OnDrawLine, which lengthens the line and
 * marks the chart points it meets.
 */
#include "training/summary/ChartPresenter.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILineRenderer.h"
#include "training/summary/ChartLine.h"

void ChartPresenter::Start()
{
    OnDrawNextLine();
}

void ChartPresenter::OnDrawNextLine()
{
    // Stops one segment early: the last segment of the points is not drawn.
    if (count >= static_cast<int>(_points.size()) - 2)
        return;
    // With five points, segments start at counts 0, 1 and 2, so the line ends at the fourth point.
    const auto from = _points[static_cast<size_t>(count)];
    const auto to = _points[static_cast<size_t>(count + 1)];
    ++count;
    // Despite its name, _drawLineSpeed is the duration of one segment: a larger value draws more
    // slowly.
    OnRenderLine(from, to, _drawLineSpeed);
}

void ChartPresenter::OnRenderLine(engine::Vector2 from, engine::Vector2 to, float duration)
{
    engine::Ref<ChartPresenter> self(this);
    ChartLine::Animate(
        this, from, to, duration,
        [self](const engine::Vector2& p) {
            if (auto* chart = self.Get())
                chart->OnDrawLine(p);
        },
        [self] {
            if (auto* chart = self.Get())
                chart->OnDrawNextLine();
        });
}

void ChartPresenter::OnDrawLine(const engine::Vector2& point)
{
    // Values of all segments collect here, since SetPoints is given the whole path each time.
    pointsTmp.push_back(point);
    if (auto* line = _line.Get())
        line->SetPoints(pointsTmp);
    if (ChartLine::IsMarkedPoint(_points, point))
        OnDrawCircle(point);
}

void ChartPresenter::OnDrawCircle(const engine::Vector2& point)
{
    ChartLine::PlaceMarker(_circle, _circleGroup.Get(), point);
}
