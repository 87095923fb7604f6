/*
 * Draws a half-red screen through the test driver, saves it with the screenshot command and reads
 * the file back to compare pixels. The command returns an empty string on success and the error
 * text otherwise, and reports size and path through its second argument. The same call then gets
 * bad arguments and a path in a folder that does not exist.
 */
#include "app/console/ScreenshotCommand.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/files/File.h"
#include "tests/platform/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;

TEST(ScreenshotCommand, WritesTheDrawnScreenAsAPngOrNothingAtAll)
{
    engine::testing::TestDriver driver;
    auto* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    auto* red = GameObject::CreateWith<RectTransform>("Red", canvas->transform());
    // Anchors up to half the height with no extra size make the image fill rows 0 to 959 of 1920.
    static_cast<RectTransform*>(red->transform())->SetAnchors({0, 0}, {1, 0.5f});
    static_cast<RectTransform*>(red->transform())->SetSizeDelta({0, 0});
    red->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    TempDir dir;

    std::string written;
    const std::string path = dir.path() + "/Main.PNG";
    ASSERT_EQ(ScreenshotCommand::Run({path}, written), "");
    EXPECT_EQ(written, "1080 x 1920 to " + path);
    auto bytes = platform::File::ReadAllBytes(path);
    ASSERT_TRUE(bytes);
    Texture2D picture(1, 1);
    ASSERT_TRUE(picture.LoadImage(*bytes));
    EXPECT_EQ(picture.width(), 1080);
    EXPECT_EQ(picture.height(), 1920);
    EXPECT_EQ(picture.GetPixel(10, 10), (Color{1, 0, 0, 1})); // the lower half
    // The upper half: nothing drawn there.
    EXPECT_EQ(Color32::From(picture.GetPixel(10, 1900)), Color32::From(engine::Renderer::kBackdrop));

    // No argument, another extension, an extension without a name, and two names.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {dir.path() + "/shot.jpg"}, {".png"}, {"a.png", "b.png"}})
        EXPECT_EQ(ScreenshotCommand::Run(args, written), "usage: screenshot FILE.png");
    const std::string missing = dir.path() + "/no/such/folder/shot.png";
    // Searching backwards from position 0 matches a prefix only, so the reason after the path may
    // vary.
    EXPECT_EQ(ScreenshotCommand::Run({missing}, written).rfind("cannot write " + missing, 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/no"));
}
