/*
 * Checks how scores become line points, markers and labels, and how far a chart line is drawn. The
 * fixture wires a GameChartItemPresenter to hand-made UI objects under one canvas; a test then
 * calls Construct, and activates the object where the drawing itself matters. Time moves through
 * the driver, so a line grows during Run.
 */
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"
#include "tests/engine/UiScene.h"
#include "training/summary/ChartPresenter.h"
#include "training/summary/GameChartItemPresenter.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector2;

struct SummaryChart : ::testing::Test {
    engine::testing::TestDriver driver;
    engine::GameObject* canvas{uitest::MakeCanvas()};
    engine::Prefab marker{
        [](engine::Transform* at) { return uitest::MakeRect("Marker", at->gameObject(), 0, 0, 10, 10); }};

    GameChartItemPresenter* Item(std::shared_ptr<engine::Sprite> templateIcon)
    {
        auto* go = uitest::MakeRect("Item", canvas, 0, 0, 1000, 600);
        // Inactive before the presenter is added, so that it does not start with unset fields; the
        // test activates it after Construct.
        go->SetActive(false);
        auto* item = go->AddComponent<GameChartItemPresenter>();
        item->_gameIcon = uitest::MakeImage("Icon", go, 0, 0, 50, 50);
        item->_gameIcon->SetSprite(std::move(templateIcon));
        item->_gameName = uitest::MakeRect("Name", go, 0, 0, 100, 50)->AddComponent<engine::Text>();
        item->_highScoreText = uitest::MakeRect("Best", go, 0, 0, 100, 50)->AddComponent<engine::Text>();
        item->_highScoreText->SetText("Best: ");
        item->_chart = uitest::MakeRect("Line", go, 0, 0, 1000, 400)->AddComponent<engine::UILineRenderer>();
        item->_circleGroup = uitest::MakeRect("Markers", go, 0, 0, 1000, 400);
        item->_circle = marker;
        // Two icons cover ids 0 and 1. Id 1 takes the second, while id 7 has no entry and leaves
        // the template's sprite.
        item->_gameIcons = {std::make_shared<engine::Sprite>(), std::make_shared<engine::Sprite>()};
        return item;
    }
    void Run(float seconds) { driver.Advance(seconds); }
};

TEST_F(SummaryChart, OneScoreDrawsOneFlatSegmentWithOneMarker)
{
    auto* item = Item(nullptr);
    item->Construct({1, "Only once", {5000}}, 10000);
    item->gameObject()->SetActive(true);
    Run(2);
    const int step = engine::Screen::height() / 13;
    // 5000 of 10000 is half the chart's height of 400, so y is 200. The lone score is held from x
    // 0 to the first column.
    ASSERT_EQ(item->Points(), (std::vector<Vector2>{{0, 200}, {static_cast<float>(step), 200}}));
    EXPECT_EQ(item->MarkerCount(), 1);
    EXPECT_EQ(item->_chart->points().back(), (Vector2{static_cast<float>(step), 200}));
    EXPECT_EQ(item->_highScoreText->text(), "Best: 5000");
    EXPECT_EQ(item->_gameIcon->sprite(), item->_gameIcons[1]);
}

TEST_F(SummaryChart, AnIdBeyondTheIconsKeepsTheTemplatesIconAndLongSeriesKeepTheirFirstTwelve)
{
    auto icon = std::make_shared<engine::Sprite>();
    auto* item = Item(icon);
    // Fifteen scores exceed the 12 columns. The leading zero shows that the best score is the
    // maximum, 100, and not the first entry.
    std::vector<int32_t> scores(15, 100);
    scores[0] = 0;
    item->Construct({7, "Many", scores}, 1000);
    EXPECT_EQ(item->_gameIcon->sprite(), icon);
    EXPECT_EQ(item->Points().size(), 13u) << "x 0 and the 12 columns";
    EXPECT_EQ(item->_highScoreText->text(), "Best: 100");

    auto* none = Item(nullptr);
    none->Construct({0, "None", {0, 0}}, 1000);
    EXPECT_EQ(none->_highScoreText->text(), "Best: 0");
}

TEST_F(SummaryChart, TheSimpleChartLeavesItsLastSegmentUndrawn)
{
    auto* go = uitest::MakeRect("Chart", canvas, 0, 0, 500, 500);
    go->SetActive(false);
    auto* chart = go->AddComponent<ChartPresenter>();
    chart->_line = uitest::MakeRect("Line", go, 0, 0, 500, 500)->AddComponent<engine::UILineRenderer>();
    chart->_points = {{0, 0}, {100, 50}, {200, 20}};
    chart->_drawLineSpeed = 0.5f;
    go->SetActive(true);
    Run(3);
    // Three points make two segments; one is started, so the line ends at the second point.
    EXPECT_EQ(chart->SegmentsStarted(), 1);
    EXPECT_EQ(chart->_line->points().back(), (Vector2{100, 50}));
}

} // namespace
