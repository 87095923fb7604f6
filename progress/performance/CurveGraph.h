#pragma once

#include "engine/Color.h"

// The colour scale of the older bar graph, by percentage.
struct CurveGraph {
    static constexpr float RankStandard = 50;
    static constexpr float RankPercent = 100;

    engine::Color GreenColor{engine::Color::green()};
    engine::Color YellowColor{1, 0.8f, 0, 1};
    engine::Color OrangeColor{1, 0.5f, 0, 1};
    engine::Color RedColor{engine::Color::red()};
    float GreenRank{80};
    float YellowRank{60};
    float OrangeRank{40};
    float DelayDrawGarph{0};

    // Below the orange rank red, below the yellow rank orange, below the green rank yellow, else green.
    engine::Color OnGetGraphColor(float percent) const
    {
        if (percent < OrangeRank)
            return RedColor;
        if (percent < YellowRank)
            return OrangeColor;
        if (percent < GreenRank)
            return YellowColor;
        return GreenColor;
    }
};
