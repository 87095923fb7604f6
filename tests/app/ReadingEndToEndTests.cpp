// The reading material through the device console, as the pilot trainee uses it.
#include "tests/app/FoundationTraineeScript.h"

namespace {

// The output between the n-th "scene " picture (from 0) and the next one.
std::string Picture(const std::string& output, int n)
{
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = output.find("scene Main", i == 0 ? 0 : at + 1);
        if (at == std::string::npos)
            return {};
    }
    return output.substr(at, output.find("scene Main", at + 1) - at);
}

} // namespace

TEST_F(VoxlaBinary, ThePilotTraineeReadsAGuidelineAndComesBackToTheMarkedList)
{
    devserver::DevServer server;
    server.Start(0);
    auto backend = devserver::LocalBackend::Install(server, {});
    std::string configFile = LocalBackendConfig(server, *backend);
    std::string script =
        Write("reading.txt", "wait-until all 60\n"
                             // The first visit's hint, closing by itself.
                             "tap \"Training\"\n"
                             "wait-until text \"Read the guidelines of Season One before you start.\" 20\n"
                             "wait 5\n"
                             "screen\n"
                             "tap \"Guidelines\"\n"
                             "wait-until text \"Opening guide\" 10\n"
                             "screen\n"
                             "tap \"Opening guide\"\n"
                             "wait-until text \"Close\" 10\n"
                             "wait 0.6\n"
                             "screen\n"
                             "pdf\n"
                             "pdf 2\n"
                             "screen\n"
                             "back\n"
                             "wait 0.5\n"
                             "screen\n"
                             "quit\n");
    RunResult run = RunScript(configFile, script);
    server.Stop();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;

    EXPECT_EQ(Picture(run.output, 0).find("Read the guidelines of"), std::string::npos)
        << "the hint closed by itself";
    // The list: the module's name and its two guidelines, none viewed yet.
    const std::string list = Picture(run.output, 1);
    EXPECT_NE(list.find("\"Season One\""), std::string::npos) << list;
    EXPECT_NE(list.find("button \"Opening guide\""), std::string::npos) << list;
    EXPECT_NE(list.find("button \"Closing guide\""), std::string::npos) << list;
    EXPECT_EQ(list.find("\"viewed\""), std::string::npos) << list;
    // The viewer above the list, with its page line and its close button.
    const std::string viewer = Picture(run.output, 2);
    EXPECT_NE(viewer.find("target \"pdf pdf1_opening.pdf page 1 of 3\""), std::string::npos) << viewer;
    EXPECT_NE(viewer.find("button \"Close\""), std::string::npos) << viewer;
    EXPECT_NE(viewer.find("page 1 of 3\nOpening guide\nGreet the customer."), std::string::npos) << viewer;
    // The second page asked for by number is printed and becomes the page shown.
    EXPECT_NE(viewer.find("page 2 of 3\nAsk first\nAsk what brought them in."), std::string::npos) << viewer;
    const std::string second = Picture(run.output, 3);
    EXPECT_NE(second.find("target \"pdf pdf1_opening.pdf page 2 of 3\""), std::string::npos) << second;
    // Back on the list, the guideline read now carries its mark, and the viewer is gone.
    const std::string back = Picture(run.output, 4);
    EXPECT_EQ(back.find("target \"pdf "), std::string::npos) << back;
    auto row = back.find("button \"Opening guide\"");
    ASSERT_NE(row, std::string::npos) << back;
    EXPECT_NE(back.find("\"viewed\"", row), std::string::npos) << back;
    EXPECT_EQ(back.find("\"viewed\"", back.find("button \"Closing guide\"")), std::string::npos) << back;
    // The PDF was fetched once, the thumbnails and the view states read.
    EXPECT_EQ(server.Requests("GET", "/sp/pdf1/h12/opening.pdf").size(), 1u);
}

class BriefsScript : public FoundationTraineeScript {};

TEST_F(BriefsScript, TheFoundationTraineeOpensTheModulesBriefFromTheFirstVisitsHint)
{
    Play("briefs.txt", std::string(kToFoundationsOne) +
                           // The hint names the module; its button opens this company's briefs.
                           "wait-until text \"开始之前，请阅读 Foundations One 的指南。\" 20\n"
                           // Once the progress has loaded and the indicator has gone.
                           "wait 1.5\n"
                           "tap \"打开指南\"\n"
                           "wait-until text \"Module brief\" 10\n"
                           "tap \"Module brief\"\n"
                           "wait-until text \"Close\" 10\n"
                           "wait 0.6\n"
                           "screen\n"
                           "pdf\n"
                           "back\n"
                           "wait 0.5\n"
                           "screen\n"
                           "quit\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
    const std::string viewer = Picture(run.output, 0);
    EXPECT_NE(viewer.find("Briefs"), std::string::npos) << viewer;
    EXPECT_NE(viewer.find("target \"pdf brief20_brief.pdf page 1 of 1\""), std::string::npos) << viewer;
    EXPECT_TRUE(Shows("page 1 of 1\nModule brief\nRead before you play.")) << run.output;
    const std::string back = Picture(run.output, 1);
    EXPECT_EQ(back.find("target \"pdf "), std::string::npos) << back;
    EXPECT_NE(back.find("button \"Module brief\""), std::string::npos) << back;
}
