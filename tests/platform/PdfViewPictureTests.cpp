#include "devserver/MediaMaker.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "platform/pdf/PdfView.h"

#include <gtest/gtest.h>

using namespace engine;
using platform::pdf::PdfView;

namespace {

RectTransform* Area(const char* name, Transform* parent, Vector2 size)
{
    auto* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    return rt;
}

} // namespace

// The shown page is rendered into the view's picture, fitted into the picture's parent with the
// page's shape, within the pixel bound however large the view; a page turn renders the new page,
// and a view without a document shows no picture (nor a stand-in box).
TEST(PdfViewPicture, TheShownPageIsRenderedFittedAndBoundedAndGoesWithItsDocument)
{
    engine::testing::TestDriver driver;
    auto* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    auto* view = canvas->AddComponent<PdfView>();
    const std::string pages =
        devserver::MediaMaker::Pdf({{"Opening guide", {"Greet the customer."}}, {"Ask first", {}}});

    struct Case {
        Vector2 room;
        Vector2 shown; // A4 (595 x 842 points) fitted whole
    } cases[] = {{{1000, 2000}, {1000, 1000 * 842.0f / 595}},
                 {{1000, 1000}, {1000 * 595.0f / 842, 1000}},
                 {{4000, 8000}, {4000, 4000 * 842.0f / 595}}};
    for (const Case& c : cases) {
        auto* room = Area("Room", canvas->transform(), c.room);
        auto* picture = Area("Picture", room, {10, 10})->gameObject()->AddComponent<RawImage>();
        view->pagePicture = picture;
        view->LoadDocumentFromBuffer({pages.begin(), pages.end()});
        ASSERT_TRUE(picture->enabled());
        ASSERT_NE(picture->texture(), nullptr);
        const Rect shown = static_cast<RectTransform*>(picture->transform())->rect();
        EXPECT_NEAR(shown.width, c.shown.x, 1) << c.room.x;
        EXPECT_NEAR(shown.height, c.shown.y, 1) << c.room.x;
        const auto& texture = *picture->texture();
        EXPECT_LE(texture.width() * texture.height(), PdfView::kMaxPagePixels);
        EXPECT_NEAR(static_cast<float>(texture.width()) / texture.height(), 595.0f / 842, 0.01f);
        // Ink (the heading) on the white page, top rows first in the page, last in the texture.
        bool ink = false;
        for (int x = 0; x < texture.width() && !ink; ++x)
            for (int y = texture.height() * 3 / 4; y < texture.height() && !ink; ++y)
                ink = texture.GetPixel(x, y).r < 0.5f;
        EXPECT_TRUE(ink) << c.room.x;
        EXPECT_EQ(texture.GetPixel(1, 1), Color::white());

        auto first = picture->texture();
        ASSERT_TRUE(view->ShowPage(1));
        EXPECT_NE(picture->texture(), first) << "the turned page is rendered anew";
        view->Unload();
        EXPECT_FALSE(picture->enabled());
        EXPECT_EQ(picture->texture(), nullptr);
        DestroyImmediate(room->gameObject());
    }
}
