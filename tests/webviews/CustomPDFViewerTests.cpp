// The full-screen PDF viewer: its fades, the multi-touch it holds on while shown, and what it does
// with a file it cannot show.
#include "devserver/MediaMaker.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "platform/pdf/PdfView.h"
#include "webviews/CustomPDFViewer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Builds the viewer by hand, with its page, close button and message, under a driver whose data
// folder is a temporary directory. Tests write PDFs there, open them through the panel and move
// time on with the driver, then read alpha, active state and the count of finished fade-outs.
class PdfViewerPanel : public ::testing::Test {
protected:
    PdfViewerPanel()
    {
        std::filesystem::create_directories(dataFolder);
        // The driver takes the info in its constructor, so the folder path has to be filled in
        // first.
        info.persistentDataPath = dataFolder.string();
        driver = std::make_unique<engine::testing::TestDriver>(info);
        auto* root = engine::GameObject::CreateWith<engine::RectTransform>("PDFViewer");
        // The root stays inactive while its parts are wired; Open activates it once the button and
        // message are in place.
        root->SetActive(false);
        root->AddComponent<engine::CanvasGroup>();
        viewer = root->AddComponent<CustomPDFViewer>();
        auto* page = engine::GameObject::CreateWith<engine::RectTransform>("PdfPage", root->transform());
        page->AddComponent<platform::pdf::PdfView>();
        auto* close =
            engine::GameObject::CreateWith<engine::RectTransform>("PDFCloseButton", root->transform());
        viewer->_button = close->AddComponent<engine::Button>();
        auto* message =
            engine::GameObject::CreateWith<engine::RectTransform>("CannotBeOpened", root->transform());
        message->SetActive(false);
        viewer->_cannotBeOpenedMessage = message;
        // Active state is recorded inside the callback because afterwards it is too late to tell
        // whether the event came before or after the panel was switched off.
        viewer->OnFadeOutFinished.AddListener([this] {
            ++fadeOutsFinished;
            activeAtFadeOutEnd = viewer->gameObject()->activeSelf();
        });
    }
    ~PdfViewerPanel() override
    {
        // Reset by hand so that the driver is gone before its data folder is deleted. Left to
        // member destruction, it would go only after this body had removed the folder.
        driver.reset();
        std::filesystem::remove_all(dataFolder);
    }

    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the path is returned. Writing the same name again replaces the file.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        auto path = dataFolder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // The page count is part of the file name, so Guide(1) and Guide(3) are separate files and can
    // be opened one after the other.
    std::string Guide(int pages)
    {
        std::vector<devserver::MediaMaker::PdfPage> made;
        for (int p = 1; p <= pages; ++p)
            made.push_back({"Page " + std::to_string(p), {"A line."}});
        return Write("guide" + std::to_string(pages) + ".pdf", devserver::MediaMaker::Pdf(made));
    }
    // Activation comes first because the panel is inactive at the start and again after each
    // finished fade-out.
    void Open(const std::string& path)
    {
        viewer->gameObject()->SetActive(true);
        viewer->ShowPdf(path, nullptr);
    }
    float Alpha() const { return viewer->GetComponent<engine::CanvasGroup>()->alpha(); }
    bool Shown() const { return viewer->gameObject()->activeSelf(); }

    // The process id keeps test processes running at the same time out of each other's folders.
    std::filesystem::path dataFolder{std::filesystem::temp_directory_path() /
                                     ("voxla-pdf-viewer-" + std::to_string(::getpid()))};
    engine::ApplicationInfo info;
    std::unique_ptr<engine::testing::TestDriver> driver;
    CustomPDFViewer* viewer{nullptr};
    int fadeOutsFinished{0};
    bool activeAtFadeOutEnd{false};
};

} // namespace

TEST_F(PdfViewerPanel, MultiTouchThatWasOffComesBackOffOnlyOnceTheFadeOutHasEnded)
{
    // Both starting values are tried because the viewer has to restore what it found; with false
    // alone, simply switching multi-touch off would pass as well.
    for (bool before : {false, true}) {
        SCOPED_TRACE(before ? "on before" : "off before");
        engine::Application::SetMultiTouchEnabled(before);
        Open(Guide(2));
        EXPECT_TRUE(engine::Application::multiTouchEnabled()) << "pinch zoom while the document shows";
        driver->Advance(0.7);
        EXPECT_FLOAT_EQ(Alpha(), 1);
        EXPECT_EQ(viewer->View()->pageCount(), 2);

        viewer->HidePdf();
        driver->Advance(CustomPDFViewer::kFadeOutSeconds / 2);
        EXPECT_TRUE(Shown());
        EXPECT_TRUE(engine::Application::multiTouchEnabled()) << "still fading out";
        // Together with the half before it, this makes one and a half fade lengths, which is well
        // past the end.
        driver->Advance(CustomPDFViewer::kFadeOutSeconds);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(engine::Application::multiTouchEnabled(), before);
        EXPECT_TRUE(activeAtFadeOutEnd) << "the event comes before the panel goes";
    }
    EXPECT_EQ(fadeOutsFinished, 2);
}

TEST_F(PdfViewerPanel, CloseDuringTheFadeInFadesOutFromWhereItWas)
{
    engine::Application::SetMultiTouchEnabled(false);
    Open(Guide(1));
    driver->Advance(CustomPDFViewer::kFadeInSeconds / 2);
    const float halfway = Alpha();
    // A value strictly between 0 and 1 is needed here: had the fade-in already reached 1, the
    // later check against a jump to full could not fail.
    ASSERT_GT(halfway, 0);
    ASSERT_LT(halfway, 1);
    viewer->HidePdf();
    driver->Step();
    EXPECT_LE(Alpha(), halfway) << "no jump back to full";
    driver->Advance(CustomPDFViewer::kFadeOutSeconds + 0.1);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(engine::Application::multiTouchEnabled());
    EXPECT_EQ(fadeOutsFinished, 1);
}

TEST_F(PdfViewerPanel, ASecondDocumentWhileShownReplacesTheFirst)
{
    Open(Guide(1));
    driver->Advance(0.7);
    // ShowPdf is called directly since the panel is already active. The replacement must not pass
    // through a close, which is why the fade-out count stays at 0.
    viewer->ShowPdf(Guide(3), nullptr);
    driver->Advance(0.7);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(viewer->View()->pageCount(), 3);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_EQ(fadeOutsFinished, 0);
}

TEST_F(PdfViewerPanel, AFileItCannotShowSaysSoUntilClosedAndGivesMultiTouchBack)
{
    // This is a proper PDF placed beside the data folder, not in it, so its refusal comes from its
    // location and not from its content.
    const auto outside =
        std::filesystem::temp_directory_path() / ("voxla-outside-" + std::to_string(::getpid()));
    std::ofstream(outside, std::ios::binary) << devserver::MediaMaker::Pdf("Elsewhere", {});
    struct Case {
        std::string name, path, error;
    };
    // The first four fail for different reasons but log the same text, while the file outside the
    // folder has its own. The pageless file has a catalogue and a page tree with a count of 0, and
    // the missing one is never written.
    const std::vector<Case> cases = {
        {"damaged", Write("damaged.pdf", "%PDF-1.4\nnot really a document"), "cannot be opened"},
        {"empty", Write("empty.pdf", ""), "cannot be opened"},
        {"without pages",
         Write("pageless.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                               "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
                               "trailer << /Root 1 0 R >>\n%%EOF\n"),
         "cannot be opened"},
        {"missing", (dataFolder / "missing.pdf").string(), "cannot be opened"},
        {"outside the data folder", outside.string(), "data folder only"}};
    engine::Application::SetMultiTouchEnabled(false);
    int closes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps an earlier case's error from satisfying this one's
        // check.
        engine::LogCapture logs;
        Open(c.path);
        driver->Advance(0.6);
        EXPECT_TRUE(Shown());
        EXPECT_TRUE(viewer->ShowsCannotBeOpened());
        EXPECT_FLOAT_EQ(Alpha(), 1);
        EXPECT_EQ(viewer->View()->pageCount(), 0);
        EXPECT_TRUE(logs.Contains(engine::LogType::Error, c.error));
        // No fade-out may have finished since the last close: the message stays up until the user
        // closes it. The check after the click then expects exactly one more.
        EXPECT_EQ(fadeOutsFinished, closes);

        // Closing goes through the button's click event, so the wiring from button to viewer is
        // tested along with the fade-out.
        viewer->ExitButton()->onClick().Invoke();
        driver->Advance(0.3);
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(viewer->ShowsCannotBeOpened());
        EXPECT_FALSE(engine::Application::multiTouchEnabled());
        EXPECT_EQ(fadeOutsFinished, ++closes);
    }
    // A document that opens after one that did not shows no message.
    Open(Guide(1));
    driver->Advance(0.6);
    EXPECT_EQ(viewer->View()->pageCount(), 1);
    EXPECT_FALSE(viewer->ShowsCannotBeOpened());
    // The fixture removes only its data folder, and this file lies outside it.
    std::filesystem::remove(outside);
}
