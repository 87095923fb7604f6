/*
 * Checks camera measurements and the screen-filling quad, then takes a small texture through PNG
 * encoding, a file and two ways of making a sprite. Failed loads are expected to come back as null
 * pointers, so callers have to test the result before using it.
 */
#include "engine/render/Camera.h"
#include "engine/testing/TestDriver.h"
#include "foundation/CameraHelper.h"
#include "foundation/IMGSprite.h"
#include "foundation/TextureHelper.h"
#include "platform/files/File.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;

TEST(CameraHelper, SizesAndTheFullScreenQuad)
{
    ApplicationInfo info;
    info.screenWidth = 1920;
    info.screenHeight = 1080;
    TestDriver driver(info);
    auto* camera = GameObject::Create("Cam")->AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    camera->SetAspect(2);
    // Height is twice the orthographic size, 2 * 5 = 10. Width multiplies that by the aspect, 10 *
    // 2 = 20, while the orthographic width uses the size alone, 5 * 2 = 10.
    EXPECT_FLOAT_EQ(CameraHelper::GetHeight(*camera), 10);
    EXPECT_FLOAT_EQ(CameraHelper::GetWidth(*camera), 20);
    EXPECT_FLOAT_EQ(CameraHelper::GetOrthographicWidth(*camera), 10);
    Mesh mesh = CameraHelper::GetMesh(*camera);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // The half width follows the 1920 by 1080 screen, not the aspect of 2 set above: 5 * 1920 /
    // 1080 = 8.888889.
    EXPECT_NEAR(mesh.vertices[3].x, 8.888889f, 1e-5);
    EXPECT_EQ(mesh.vertices[0], (Vector3{-mesh.vertices[3].x, -5, 0}));
    EXPECT_EQ(mesh.uv[1], (Vector2{0, 1}));
    EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 3, 2, 1}));
}

TEST(TextureHelper, PixelsFilesAndSprites)
{
    platform::testing::TestDevice t;
    auto pixel = TextureHelper::GetTransparentPixel();
    EXPECT_EQ(pixel->width(), 1);
    EXPECT_EQ(pixel->GetPixel(0, 0), Color::clear());

    Texture2D picture(3, 2);
    // The marked pixel sits in a corner of a picture that is not square, so swapped axes or
    // flipped rows would show after loading.
    picture.SetPixel(2, 1, Color::red());
    std::string path = (t.folder() / "pic.png").string();
    ASSERT_TRUE(TextureHelper::Save(picture, path));
    auto loaded = TextureHelper::Load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->GetPixel(2, 1), Color::red());
    EXPECT_EQ(TextureHelper::Load((t.folder() / "missing.png").string()), nullptr);

    auto bytes = picture.EncodeToPNG();
    auto sprite = TextureHelper::ToSprite(bytes);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->texture()->wrapMode(), TextureWrapMode::Clamp);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100);
    const uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_EQ(TextureHelper::ToSprite(junk), nullptr);

    auto fromFile = IMGSprite::Instance().LoadNewSprite(path, 50);
    ASSERT_TRUE(fromFile);
    // LoadNewSprite puts the pivot at the corner, unlike ToSprite, which centres it.
    EXPECT_EQ(fromFile->pivot(), (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(fromFile->rect().width, 3);
    ASSERT_TRUE(platform::File::WriteAllBytes(path, junk));
    EXPECT_EQ(IMGSprite::Instance().LoadNewSprite(path, 50), nullptr);
}
