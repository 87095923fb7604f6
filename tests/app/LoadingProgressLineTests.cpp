#include "app/console/LoadingProgressLine.h"

#include <gtest/gtest.h>
#include <limits>
#include <sstream>

using Sample = LoadingProgressLine::Sample;

TEST(LoadingProgressLine, AScriptGetsANewLineOnlyWhenTheBarMovesByACell)
{
    std::ostringstream out;
    {
        LoadingProgressLine line(out, false);
        for (float f : {0.0f, 0.01f, 0.04f, 0.05f, 0.5f, 0.52f})
            line.Update({true, f});
        line.Update({false, 1.0f});
        line.Update({false, 1.0f});
    }
    EXPECT_EQ(out.str(), "module download [--------------------] 0%\n"
                         "module download [#-------------------] 4%\n"
                         "module download [##########----------] 50%\n"
                         "module download [####################] 100%\n")
        << "the end shows once";
}

TEST(LoadingProgressLine, ATerminalLineIsRedrawnInPlaceAndEndedWhenTheDownloadEnds)
{
    std::ostringstream out;
    LoadingProgressLine line(out, true);
    line.Update({false, 0});
    EXPECT_EQ(out.str(), "") << "nothing loading, nothing shown";
    line.Update({true, 0.25f});
    line.Update({true, 0.25f});
    line.Update({true, 0.5f});
    line.Update({false, 1.0f});
    line.Update({true, 0.1f});
    line.End();
    EXPECT_EQ(out.str(), "\rmodule download [#####---------------] 25%"
                         "\rmodule download [##########----------] 50%"
                         "\rmodule download [####################] 100%\n"
                         "\rmodule download [##------------------] 10%\n");
}

TEST(LoadingProgressLine, OutOfRangeFractionsAreClamped)
{
    std::ostringstream out;
    LoadingProgressLine line(out, false);
    line.Update({true, -3.0f});
    line.Update({true, std::numeric_limits<float>::quiet_NaN()});
    line.Update({true, 7.0f});
    EXPECT_EQ(out.str(), "module download [--------------------] 0%\n"
                         "module download [####################] 100%\n");
}
