/*
 * Checks curve evaluation and the clip player built on it, then the order of work within a frame
 * and blend shape weights. The helpers build small clips from flat-tangent curves, whose values
 * follow Smoothstep, so expected results can be computed directly. The player tests add clips as
 * named states, set layer, wrap mode, weight or time on them, step the driver, and read the result
 * from a component field or a transform.
 */
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/animation/AnimatedFields.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/TestDriver.h"
#include "engine/tween/Tween.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;

namespace {

// A cubic Hermite segment from 0 to 1 with zero slope at both ends is exactly this polynomial. For
// example, t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
float Smoothstep(float t)
{
    return 3 * t * t - 2 * t * t * t;
}

// Samples Smoothstep and stores each point with the axes swapped, so evaluating the curve at a
// weight gives the time at which Smoothstep reaches it.
AnimationCurve InverseSmoothstep()
{
    AnimationCurve c;
    // The float steps add up to just under 1 after 100 additions, which lets the last key in and
    // makes 101. A sum rounded above 1 would lose it.
    for (float t = 0; t <= 1; t += 0.01f)
        c.AddKey(Smoothstep(t), t);
    return c;
}

// A component with two animated fields, for float bindings.
class Mouth : public Component, public IAnimatedFields {
public:
    float open{0};
    float wide{0};
    std::string_view animatedTypeName() const override { return "Mouth"; }
    const FloatFieldTable& animatedFields() const override
    {
        // Built once and shared by every Mouth, since it holds member pointers and not addresses
        // inside one object. A field that isn't added here can't be driven by a clip.
        static const FloatFieldTable table =
            FloatFieldTable().Add("open", &Mouth::open).Add("wide", &Mouth::wide);
        return table;
    }
};

std::shared_ptr<AnimationClip> TwoKeyClip(const std::string& path, const std::string& type,
                                          const std::string& property, float v0, float v1, float end = 1)
{
    auto clip = std::make_shared<AnimationClip>();
    // A key is time, value, incoming slope and outgoing slope. The zero slopes make the value ease
    // from v0 to v1 along Smoothstep, stretched over the clip's length.
    clip->SetCurve(path, type, property, AnimationCurve({{0, v0, 0, 0}, {end, v1, 0, 0}}));
    return clip;
}

// Position x and rotation about z of one bone, as a pose clip from `from` to `to` degrees.
std::shared_ptr<AnimationClip> BoneClip(float x0, float x1, float deg0, float deg1)
{
    auto clip = std::make_shared<AnimationClip>();
    // A turn about z alone leaves the quaternion's x and y at 0, so curves for z and w are enough.
    Quaternion q0 = Quaternion::Euler(0, 0, deg0), q1 = Quaternion::Euler(0, 0, deg1);
    auto key2 = [](float a, float b) { return AnimationCurve({{0, a, 0, 0}, {1, b, 0, 0}}); };
    clip->SetCurve("Head", CurveBinding::kTransform, "localPosition.x", key2(x0, x1));
    // z and w are interpolated separately, so between the keys the pair is not exactly of unit
    // length.
    clip->SetCurve("Head", CurveBinding::kTransform, "localRotation.z", key2(q0.z, q1.z));
    clip->SetCurve("Head", CurveBinding::kTransform, "localRotation.w", key2(q0.w, q1.w));
    return clip;
}

// For a turn by a about z, z is sin(a/2) and w is cos(a/2), hence the doubled arctangent. Only
// their ratio counts, so a quaternion that isn't normalised gives the same angle. It holds only
// for turns about z.
float ZDegrees(const Quaternion& q)
{
    return 2 * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
}

} // namespace

TEST(AnimationCurve, HermiteBetweenKeysHeldOutsideAndAutomaticTangents)
{
    AnimationCurve c({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 1);
    for (float t : {0.1f, 0.25f, 0.5f, 0.8f})
        EXPECT_NEAR(c.Evaluate(t), Smoothstep(t), 1e-6);

    AnimationCurve a;
    a.AddKey(0, 0);
    a.AddKey(2, 4);
    a.AddKey(1, 1); // inserted between: the neighbours are smoothed again
    ASSERT_EQ(a.length(), 3);
    // With only (0, 0) and (2, 4) the slope was 2 at both ends. The key inserted between them
    // changes the first to 1 and the last to 3, so its neighbours have to be recomputed along with
    // it.
    EXPECT_FLOAT_EQ(a.keys()[0].outTangent, 1); // one-sided towards (1, 1)
    EXPECT_FLOAT_EQ(a.keys()[1].inTangent, 2);  // (4 - 0) / (2 - 0)
    EXPECT_FLOAT_EQ(a.keys()[1].outTangent, 2);
    EXPECT_FLOAT_EQ(a.keys()[2].inTangent, 3); // one-sided from (1, 1)
    // A key with given tangents keeps them.
    a.AddKey(Keyframe{3, 4, 7, 7});
    EXPECT_FLOAT_EQ(a.keys()[3].inTangent, 7);
}

TEST(AnimationCurve, InverseSmoothstepMapsAWeightToItsTime)
{
    AnimationCurve inverse = InverseSmoothstep();
    EXPECT_EQ(inverse.length(), 101);
    // The inverse is infinitely steep at 0 and 1, where its time is least exact. Smoothstep is
    // flat there, so the test compares the weight after the round trip instead of the time.
    for (float w : {0.0f, 0.05f, 0.25f, 0.5f, 0.75f, 0.97f, 1.0f})
        EXPECT_NEAR(Smoothstep(inverse.Evaluate(w)), w, 2e-3) << w;
}

TEST(LegacyClipPlayer, WrapModesAndStates)
{
    TestDriver driver;
    auto* go = GameObject::Create("Character");
    auto* mouth = go->AddComponent<Mouth>();
    auto* player = go->AddComponent<Animation>();
    auto* once = player->AddClip(TwoKeyClip("", "Mouth", "open", 0, 1), "once");
    auto* clamp = player->AddClip(TwoKeyClip("", "Mouth", "wide", 0, 1), "clamp");
    // This state has its own layer and its own field, so both clips can play side by side.
    clamp->SetWrapMode(WrapMode::ClampForever);
    clamp->SetLayer(1);
    EXPECT_EQ(player->GetClipCount(), 2);
    EXPECT_FALSE(player->Play("missing"));
    ASSERT_TRUE(player->Play("once"));
    ASSERT_TRUE(player->Play("clamp"));
    EXPECT_FLOAT_EQ(once->length(), 1);
    driver.Advance(0.5);
    // The expected value comes from the state's own time, because whole frames need not add up to
    // exactly 0.5 s.
    EXPECT_NEAR(mouth->open, Smoothstep(once->time()), 1e-4);
    driver.Advance(0.7);
    // At about 1.2 s the 1 s clip is over. The default wrap mode ends it, while ClampForever keeps
    // playing, holds the last value and lets its time run on past the end.
    EXPECT_FALSE(player->IsPlaying("once"));
    EXPECT_TRUE(player->IsPlaying("clamp"));
    EXPECT_FLOAT_EQ(mouth->wide, 1);
    EXPECT_GT(clamp->normalizedTime(), 1);

    // Normalised time and speed are time and speed over the length.
    auto* longer = player->AddClip(TwoKeyClip("", "Mouth", "open", 0, 1, 2), "longer");
    // A quarter of the 2 s length is 0.5 s.
    longer->SetNormalizedTime(0.25f);
    EXPECT_FLOAT_EQ(longer->time(), 0.5f);
    longer->SetNormalizedSpeed(0);
    EXPECT_FLOAT_EQ(longer->speed(), 0);
    // Adding under an existing name replaces the state.
    player->AddClip(TwoKeyClip("", "Mouth", "open", 0, 1, 3), "longer");
    // Looked up by name again, because the pointer in longer belongs to the state just replaced.
    // The new state starts at time 0, not at the 0.5 set before, and the clip count does not grow.
    EXPECT_FLOAT_EQ(player->state("longer")->length(), 3);
    EXPECT_FLOAT_EQ(player->state("longer")->time(), 0);
    EXPECT_EQ(player->GetClipCount(), 3);

    // Deactivating the object stops every state; activating it again restarts none.
    go->SetActive(false);
    go->SetActive(true);
    for (const auto& s : player->states())
        EXPECT_FALSE(s->enabled()) << s->name();
}

TEST(LegacyClipPlayer, FloatBindingsWriteRegisteredFieldsOnly)
{
    TestDriver driver;
    auto* go = GameObject::Create("Character");
    auto* mouth = go->AddComponent<Mouth>();
    auto* player = go->AddComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>();
    clip->SetCurve("", "Mouth", "open", AnimationCurve::Constant(0, 1, 0.6f));
    clip->SetCurve("", "Mouth", "jaw", AnimationCurve::Constant(0, 1, 0.9f));   // no such field
    clip->SetCurve("", "Tongue", "open", AnimationCurve::Constant(0, 1, 0.9f)); // no such class
    clip->SetCurve("", CurveBinding::kTransform, "localFoo.x", AnimationCurve::Constant(0, 1, 5));
    // A clip accepts bindings that match nothing. They are skipped when it is applied, without
    // disturbing the valid one beside them.
    EXPECT_EQ(clip->bindings().size(), 4u);
    auto* s = player->AddClip(clip, "line");
    s->SetSpeed(0);
    player->Play("line");
    driver.Step();
    EXPECT_FLOAT_EQ(mouth->open, 0.6f);
    EXPECT_FLOAT_EQ(mouth->wide, 0);
    EXPECT_EQ(go->transform()->localPosition(), Vector3{});
}

TEST(LegacyClipPlayer, AdditivePoseAddsTheWeightedDeltaOnTopOfTheReference)
{
    TestDriver driver;
    auto* go = GameObject::Create("Character");
    auto* head = GameObject::Create("Head", go->transform());
    // A rest position unlike any value in the clips, so an axis that no curve drives can be
    // recognised.
    head->transform()->SetLocalPosition({9, 9, 9});
    auto* player = go->AddComponent<Animation>();
    // The reference loop holds x = 1, 10 degrees; the pose goes from there to x = 3, 50 degrees.
    auto* reference = player->AddClip(BoneClip(1, 1, 10, 10), "reference");
    // The reference lies on a lower layer than the pose, so the pose has something to add to.
    reference->SetLayer(7);
    reference->SetWrapMode(WrapMode::ClampForever);
    player->Play("reference");
    auto* pose = player->AddClip(BoneClip(1, 3, 10, 50), "pose");
    pose->SetLayer(10);
    pose->SetBlendMode(AnimationBlendMode::Additive);
    pose->SetWrapMode(WrapMode::ClampForever);
    // Enabling the state is enough for it to be applied, without Play. At speed 0 its time moves
    // only when the test sets it.
    pose->SetEnabled(true);
    pose->SetNormalizedSpeed(0);

    AnimationCurve inverse = InverseSmoothstep();
    for (float w : {0.0f, 0.5f, 1.0f}) {
        // The clip eases in and out, so the time is taken from the inverse curve to make the
        // result linear in w. At w = 0.5 the clip reads x = 2, which is 1 more than its start, and
        // adding that to the reference's 1 gives 2. Adding the whole value would give 3.
        pose->SetNormalizedTime(inverse.Evaluate(w));
        driver.Step();
        EXPECT_NEAR(head->transform()->localPosition().x, 1 + w * 2, 1e-2) << w;
        EXPECT_NEAR(ZDegrees(head->transform()->localRotation()), 10 + w * 40, 0.5) << w;
        // An undriven axis keeps its rest value.
        EXPECT_FLOAT_EQ(head->transform()->localPosition().y, 9);
    }
    // Half the weight of the state halves what it adds.
    pose->SetNormalizedTime(1);
    // At its end the pose adds 2; half of that on top of the reference's 1 gives 2.
    pose->SetWeight(0.5f);
    driver.Step();
    EXPECT_NEAR(head->transform()->localPosition().x, 2, 1e-3);
}

TEST(LegacyClipPlayer, HigherLayerWinsByItsWeight)
{
    TestDriver driver;
    auto* go = GameObject::Create("Character");
    auto* mouth = go->AddComponent<Mouth>();
    auto* player = go->AddComponent<Animation>();
    auto* low = player->AddClip(TwoKeyClip("", "Mouth", "open", 0.2f, 0.2f), "low");
    auto* high = player->AddClip(TwoKeyClip("", "Mouth", "open", 1, 1), "high");
    low->SetWrapMode(WrapMode::ClampForever);
    high->SetWrapMode(WrapMode::ClampForever);
    high->SetLayer(2);
    player->Play("low");
    player->Play("high");
    driver.Step();
    // At full weight the higher layer hides the 0.2 below it completely.
    EXPECT_FLOAT_EQ(mouth->open, 1);
    high->SetWeight(0.5f);
    // Cleared so that the result can only come from the two clips: 0.5 * 1 + 0.5 * 0.2 = 0.6.
    mouth->open = 0;
    driver.Step();
    EXPECT_NEAR(mouth->open, 0.6f, 1e-5);
}

TEST(FrameOrder, AudioFirstThenUpdateTweensAnimationAndLateUpdate)
{
    class Reader : public Component {
    public:
        std::vector<std::string>* trace{};
        AudioSource* audio{};
        // Starts at a time no clip can have, so an Update that never ran would show.
        float seen{-1};

    protected:
        void Update() override
        {
            seen = audio->time();
            trace->push_back("Update");
        }
        void LateUpdate() override { trace->push_back("LateUpdate"); }
    };
    TestDriver driver;
    std::vector<std::string> trace;
    auto t = driver.engine().AddFrameHook(FramePhase::Tweens, [&] { trace.push_back("Tweens"); });
    auto a = driver.engine().AddFrameHook(FramePhase::Animation, [&] { trace.push_back("Animation"); });
    auto* go = GameObject::Create("Speaker");
    auto* reader = go->AddComponent<Reader>(); // made first, yet updated after the audio
    auto* audio = go->AddComponent<AudioSource>();
    reader->trace = &trace;
    reader->audio = audio;
    // One second of audio, so the 0.1 s step stays well inside the clip.
    audio->SetClip(AudioClip::Create("line", 44100, 1, 44100));
    audio->Play();
    driver.Step(0.1);
    // Audio has no entry in the trace; its place is proved here. Had it advanced after Update, the
    // reader would have seen 0.
    EXPECT_NEAR(reader->seen, 0.1f, 1e-6);
    EXPECT_EQ(trace, (std::vector<std::string>{"Update", "Tweens", "Animation", "LateUpdate"}));
}

TEST(SkinnedMeshRenderer, BlendShapesByIndexWithWeightsFrom0To100)
{
    TestDriver driver;
    auto mesh = std::make_shared<Mesh>();
    // A shape's place in this list is its index.
    mesh->blendShapeNames = {"open", "BrowRaise"};
    auto* smr = GameObject::Create("Face")->AddComponent<SkinnedMeshRenderer>();
    smr->SetSharedMesh(mesh);
    EXPECT_EQ(smr->sharedMesh()->blendShapeCount(), 2);
    EXPECT_EQ(smr->sharedMesh()->GetBlendShapeName(1), "BrowRaise");
    EXPECT_EQ(smr->sharedMesh()->GetBlendShapeIndex("wide"), -1);
    smr->SetBlendShapeWeight(0, 42);
    // Weights above 100 are cut to 100.
    smr->SetBlendShapeWeight(1, 250);
    // The mesh has two shapes, so index 7 is ignored when written and reads as 0.
    smr->SetBlendShapeWeight(7, 10);
    EXPECT_FLOAT_EQ(smr->GetBlendShapeWeight(0), 42);
    EXPECT_FLOAT_EQ(smr->GetBlendShapeWeight(1), 100);
    EXPECT_FLOAT_EQ(smr->GetBlendShapeWeight(7), 0);
}
