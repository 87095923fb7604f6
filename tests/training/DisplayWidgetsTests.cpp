/*
 * Drives four display widgets through real engine objects: an equalizer, a curved text label, a
 * layout group that gives its children the same place, and a component that lowers the
 * anti-aliasing of a camera's texture. Each test starts from the fixture's new driver and canvas,
 * builds its objects, sets their public values and reads heights, sizes or vertices back. The
 * equalizer and the label work as frames pass, so driver steps stand between a change and its
 * check. The group is rebuilt by a direct call, and the optimizer has done its work once its
 * object is active.
 */
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "tests/engine/UiScene.h"
#include "training/widgets/CurvedText2.h"
#include "training/widgets/Equalizer.h"
#include "training/widgets/RenderTextureOptimizer.h"
#include "training/widgets/StaticLayoutGroup.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct DisplayWidgets : ::testing::Test {
    // Declared before the canvas, because members are initialised in this order and the canvas is
    // then made with the driver already there.
    engine::testing::TestDriver driver;
    engine::GameObject* canvas{uitest::MakeCanvas()};
};

// A constant signal of 0.5 (and -0.9, which never counts) on a looping clip.
std::shared_ptr<engine::AudioClip> HalfLevel()
{
    auto clip = engine::AudioClip::Create("half", 4410, 1, 44100);
    std::vector<float> data(4410);
    // Even samples hold -0.9, larger in magnitude than 0.5, so a meter that took absolute values
    // would not arrive at the 50 expected of the bars.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = i % 2 ? 0.5f : -0.9f;
    clip->SetData(data, 0);
    return clip;
}

TEST_F(DisplayWidgets, TheEqualizerScrollsThePeakInFromTheRightAndPausingHoldsIt)
{
    auto* area = uitest::MakeRect("Bars", canvas, 0, 0, 200, 100);
    // Inactive while it is put together, so the bars, their parent and the source are in place
    // when the equalizer first becomes active.
    area->SetActive(false);
    auto* eq = area->AddComponent<Equalizer>();
    eq->barParent = uitest::RT(area);
    for (int i = 0; i < 5; ++i) {
        auto* bar = uitest::MakeRect("Bar" + std::to_string(i), area, 0, 0, 10, 10)
                        ->AddComponent<engine::LayoutElement>();
        bar->SetPreferredHeight(30);
        eq->bars.emplace_back(bar);
    }
    auto* source = area->AddComponent<engine::AudioSource>();
    source->SetClip(HalfLevel());
    source->SetLoop(true);
    area->SetActive(true);
    eq->Begin(source);
    // Begin clears the bars although each was given 30; that 30 has to be remembered for End.
    EXPECT_EQ(eq->bars[0]->preferredHeight(), 0);
    source->Play();
    driver.Step();
    EXPECT_FLOAT_EQ(eq->bars[4]->preferredHeight(), 50);
    EXPECT_FLOAT_EQ(eq->bars[3]->preferredHeight(), 0);
    // One step has filled bar 4 alone; four more carry the peak through bars 3, 2, 1 and 0.
    driver.Steps(4);
    for (const auto& bar : eq->bars)
        EXPECT_FLOAT_EQ(bar->preferredHeight(), 50);

    // The 7 is a marker: one more scroll would overwrite it in bar 4 and move it on to bar 3,
    // which must still read 50.
    eq->bars[4]->SetPreferredHeight(7);
    source->Pause();
    driver.Steps(3);
    EXPECT_FLOAT_EQ(eq->bars[4]->preferredHeight(), 7) << "a paused source leaves the bars";
    EXPECT_FLOAT_EQ(eq->bars[3]->preferredHeight(), 50);
    eq->End();
    EXPECT_FLOAT_EQ(eq->bars[2]->preferredHeight(), 30) << "End gives the recorded heights back";
}

TEST_F(DisplayWidgets, ACurvedLabelFloorsItsRadiusAndSpansItsArc)
{
    auto* go = uitest::MakeRect("Curved", canvas, 0, 0, 100, 40);
    auto* label = go->AddComponent<CurvedText2>();
    label->wrapAngle = 180;
    driver.Step();
    // 157.08 is 50 times pi, the arc that 180 degrees cut from a circle of radius 50.
    EXPECT_NEAR(uitest::RT(go)->sizeDelta().x, 157.08f, 0.01f);
    EXPECT_FLOAT_EQ(uitest::RT(go)->sizeDelta().y, 40);

    label->radius = 0;
    driver.Step();
    EXPECT_FLOAT_EQ(label->radius, 0.001f);
    EXPECT_TRUE(std::isfinite(label->circumference()));
    EXPECT_NEAR(label->circumference(), 0.001f * 6.2831855f * 100, 1e-5);

    // Each vertex of the plain text mesh moves onto the circle: angle 360 x / circumference,
    // distance y + R from the centre, which lies R below the origin.
    label->radius = 1;
    label->wrapAngle = 360;
    driver.Step();
    label->SetText("ab");
    auto* plainGo = uitest::MakeRect("Plain", canvas, 0, 0, 100, 40);
    // Both labels need the same rectangle, as their meshes are compared vertex by vertex under the
    // same index.
    uitest::RT(plainGo)->SetSizeDelta(uitest::RT(go)->sizeDelta());
    auto* plain = plainGo->AddComponent<engine::Text>();
    plain->SetText("ab");
    const auto flat = plain->GenerateMesh();
    const auto bent = label->GenerateMesh();
    ASSERT_EQ(flat.size(), bent.size());
    ASSERT_FALSE(flat.empty());
    // Radius 1 counts as 100 units, so the circumference is about 628.32. A vertex at x = 157.08
    // then has an angle of a quarter turn and lands at (y + 100, -100).
    const float r = 100;
    const float around = label->circumference();
    for (size_t i = 0; i < flat.size(); ++i) {
        const float a = 6.2831855f * flat[i].position.x / around;
        EXPECT_NEAR(bent[i].position.x, std::sin(a) * (flat[i].position.y + r), 1e-3) << i;
        EXPECT_NEAR(bent[i].position.y, std::cos(a) * (flat[i].position.y + r) - r, 1e-3) << i;
        EXPECT_EQ(bent[i].position.z, 0);
    }
}

TEST_F(DisplayWidgets, AStaticGroupReportsItsWidestChildPlusPaddingAndStacksChildren)
{
    auto* go = uitest::MakeRect("Group", canvas, 0, 0, 300, 120);
    auto* group = go->AddComponent<StaticLayoutGroup>();
    group->SetPadding({10, 10, 5, 5});
    auto* a = uitest::MakeRect("A", go, 0, 0, 50, 50);
    a->AddComponent<engine::LayoutElement>()->SetPreferredWidth(200);
    auto* b = uitest::MakeRect("B", go, 0, 0, 50, 50);
    b->AddComponent<engine::LayoutElement>()->SetPreferredWidth(120);
    group->Rebuild();
    // The widest child wants 200, and the left and right padding add 10 each.
    EXPECT_FLOAT_EQ(group->preferredWidth(), 220);
    EXPECT_FLOAT_EQ(group->flexibleWidth(), -1);
    for (auto* child : {a, b}) {
        // The group's 300 by 120 less its padding leaves 280 by 110. Both children get the whole
        // of it, hence the equal positions below.
        EXPECT_FLOAT_EQ(uitest::RT(child)->rect().width, 280);
        EXPECT_FLOAT_EQ(uitest::RT(child)->rect().height, 110);
    }
    EXPECT_EQ(uitest::RT(a)->anchoredPosition(), uitest::RT(b)->anchoredPosition());
}

TEST_F(DisplayWidgets, TheOptimizerSetsOneSampleAndACameraWithoutTargetStaysAsItIs)
{
    auto* with = engine::GameObject::Create("WithTarget");
    // Kept inactive until the camera has its texture, so the optimizer finds the target when the
    // object is activated.
    with->SetActive(false);
    auto texture = std::make_shared<engine::RenderTexture>(256, 256);
    texture->SetAntiAliasing(4);
    with->AddComponent<engine::Camera>()->SetTargetTexture(texture);
    with->AddComponent<RenderTextureOptimizer>();
    with->SetActive(true);
    EXPECT_EQ(texture->antiAliasing(), 1);

    auto* without = engine::GameObject::Create("WithoutTarget");
    auto* camera = without->AddComponent<engine::Camera>();
    without->AddComponent<RenderTextureOptimizer>();
    EXPECT_EQ(camera->targetTexture(), nullptr);
}

} // namespace
