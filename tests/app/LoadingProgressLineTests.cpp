/*
 * Pins down the exact characters the progress line writes to a stream. The constructor's flag
 * picks the form: false gives whole lines for a script, true gives a line redrawn after a carriage
 * return. Samples go in through Update one after another, and what is written depends on the
 * sample before, so their order in each test matters.
 */
#include "app/console/LoadingProgressLine.h"

#include <gtest/gtest.h>
#include <limits>
#include <sstream>

using Sample = LoadingProgressLine::Sample;

TEST(LoadingProgressLine, AScriptGetsANewLineOnlyWhenTheBarMovesByACell)
{
    std::ostringstream out;
    {
        // The inner block destroys the line before the output is compared, so anything written at
        // destruction would count too.
        LoadingProgressLine line(out, false);
        // The bar has 20 cells: 0.01 is 0.2 of a cell and still draws none, 0.04 is 0.8 and draws
        // the first, and 0.52 is 10.4, the same ten cells as 0.5.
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
    // The end of a download draws the full bar and closes the line, so the next active sample
    // starts a fresh one.
    line.Update({false, 1.0f});
    line.Update({true, 0.1f});
    // End closes the line where it stands, at 10%, without drawing a full bar.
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
    // Not-a-number adds no line after the 0% one.
    line.Update({true, std::numeric_limits<float>::quiet_NaN()});
    line.Update({true, 7.0f});
    EXPECT_EQ(out.str(), "module download [--------------------] 0%\n"
                         "module download [####################] 100%\n");
}

TEST(LoadingProgressLine, EachWaitEndsOnceWhenItStopsOrTheNextTakesItsPlace)
{
    using W = LoadingProgressLine::Sample;
    // With the last field false the wait shows "..." and "done" instead of a bar.
    const W signIn{true, 0, "sign-in", false};
    const W load{true, 0, "essential data load", false};
    std::ostringstream script;
    {
        LoadingProgressLine line(script, false);
        // The repeated signIn writes nothing, load ends signIn by taking its place, and the empty
        // sample ends load. The last empty sample finds nothing left to end.
        for (const W& w : {signIn, signIn, load, W{}, W{true, 0.5f}, W{false, 1.0f}, W{}})
            line.Update(w);
    }
    EXPECT_EQ(script.str(), "sign-in ...\n"
                            "sign-in done\n"
                            "essential data load ...\n"
                            "essential data load done\n"
                            "module download [##########----------] 50%\n"
                            "module download [####################] 100%\n");

    std::ostringstream terminal;
    LoadingProgressLine line(terminal, true);
    EXPECT_TRUE(line.Update(signIn));
    EXPECT_FALSE(line.Update(signIn)) << "nothing new, nothing written";
    // One call writes both the end of the sign-in and the first bar.
    EXPECT_TRUE(line.Update(W{true, 0.25f}));
    line.End();
    EXPECT_EQ(terminal.str(), "\rsign-in ...\rsign-in done\n\rmodule download [#####---------------] 25%\n");
}
