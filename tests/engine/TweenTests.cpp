/*
 * Checks tweens frame by frame: the easing curves, exact end values, delays, loops, pausing,
 * stopping, and targets that are missing or destroyed. The TweenTest fixture holds a driver that
 * steps 0.1 s at a time, one target object and a journal. Record and Done make the callbacks that
 * append each value and each completion to that journal, so its order is the order of the calls.
 * Tweens advance as the driver steps, except that a time of zero finishes inside the call that
 * starts it.
 */
#include "engine/Lifetime.h"
#include "engine/Transform.h"
#include "engine/testing/TestDriver.h"
#include "engine/tween/BindMethod.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::tween;
using engine::testing::TestDriver;

namespace {

struct TweenTest : ::testing::Test {
    // Must stay the first member: members are initialised in order of declaration, and go is
    // created in the engine that this driver runs.
    TestDriver driver{{}, 0.1};
    GameObject* go{GameObject::Create("panel")};
    std::vector<std::string> journal;

    // Values are stored as std::to_string text, six decimals, so expectations have to be built
    // with the same call.
    std::function<void(const float&)> Record()
    {
        return [this](const float& v) { journal.push_back(std::to_string(v)); };
    }
    std::function<void()> Done(std::string what = "done")
    {
        // The name is captured by copy, because the callback outlives this call; the journal is
        // reached through the fixture, which outlives the test body.
        return [this, what] { journal.push_back(what); };
    }
};

} // namespace

TEST(TweenEase, EndsAreExactAndCurvesHaveTheirShape)
{
    // Walks the enum by number up to InOutBounce, so a type added after that one would not be
    // covered.
    for (int i = 0; i <= static_cast<int>(EaseType::InOutBounce); ++i) {
        auto type = static_cast<EaseType>(i);
        EXPECT_EQ(Ease(type, 0), 0.0f) << i;
        EXPECT_EQ(Ease(type, 1), 1.0f) << i;
    }
    struct Case {
        EaseType type;
        float t, expected;
    };
    // Worked values at t = 0.5: InQuad is 0.5² = 0.25, OutQuad 1 - 0.5² = 0.75, InCubic 0.5³ =
    // 0.125 and OutExpo 1 - 2^-5. OutBounce first touches 1 at t = 1 / 2.75.
    for (Case c : {Case{EaseType::Linear, 0.3f, 0.3f}, Case{EaseType::InQuad, 0.5f, 0.25f},
                   Case{EaseType::OutQuad, 0.5f, 0.75f}, Case{EaseType::InOutSine, 0.5f, 0.5f},
                   Case{EaseType::InCubic, 0.5f, 0.125f}, Case{EaseType::OutExpo, 0.5f, 1 - 1.0f / 32},
                   Case{EaseType::OutBounce, 1 / 2.75f, 1.0f}})
        EXPECT_NEAR(Ease(c.type, c.t), c.expected, 1e-5f) << static_cast<int>(c.type);
    EXPECT_GT(Ease(EaseType::OutBack, 0.7f), 1.0f); // overshoots
    EXPECT_LT(Ease(EaseType::InBack, 0.2f), 0.0f);  // pulls back first
    EXPECT_GT(Ease(EaseType::OutElastic, 0.1f), 1.0f);
}

TEST_F(TweenTest, LastStepGivesTheExactEndThenCompletion)
{
    Tween::Value<float>(go, 0, 10, {.time = 1}, Record(), Done());
    driver.Steps(9);
    ASSERT_EQ(journal.size(), 9u);
    EXPECT_NE(journal.back(), std::to_string(10.0f)); // default ease is still short of the end
    driver.Step();
    driver.Steps(3);
    // Nine values on the way, the exact end in the tenth frame and one completion make 11; the
    // three extra steps must add nothing.
    EXPECT_EQ(journal.size(), 11u);
    EXPECT_EQ(journal[9], std::to_string(10.0f));
    EXPECT_EQ(journal[10], "done");
}

TEST_F(TweenTest, EndValuesAreExactForAnyRange)
{
    // Ranges where adding the full difference to the start can miss the end. From 1e6 to 0.7 the
    // float difference rounds to -999999.3125, which would give 0.6875, so the last step has to
    // deliver the end value itself.
    for (auto [from, to] : {std::pair{0.1f, 0.3f}, std::pair{-7.7f, 1e-3f}, std::pair{1e6f, 0.7f}}) {
        float last = 0;
        Tween::Value<float>(go, from, to, {.time = 0.3f, .ease = EaseType::InOutBack},
                            [&](const float& v) { last = v; });
        driver.Steps(3);
        EXPECT_EQ(last, to);
    }
    Vector2 v2;
    Tween::Value<Vector2>(go, {0.1f, 0.2f}, {0.3f, 0.7f}, {.time = 0.3f}, [&](const Vector2& v) { v2 = v; });
    driver.Steps(3);
    EXPECT_EQ(v2, (Vector2{0.3f, 0.7f}));
}

TEST_F(TweenTest, DelayIsHonouredAndStartValueReadAfterIt)
{
    go->transform()->SetPosition({1, 0, 0});
    // The delay fills frames 1 to 5 and the move frames 6 to 10, at 2 units a frame.
    Tween::MoveBy(go, {10, 0, 0}, {.time = 0.5f, .delay = 0.5f, .ease = EaseType::Linear}, Done());
    driver.Steps(4);
    go->transform()->SetPosition({2, 0, 0}); // moved before the delay ends: the tween starts from here
    driver.Step();
    EXPECT_FLOAT_EQ(go->transform()->position().x, 2);
    driver.Steps(2);
    // Two frames into the move: 2 + 10 * 0.4 = 6. Had the start been read when the tween was
    // created, the end would be 11 instead of 12.
    EXPECT_NEAR(go->transform()->position().x, 6, 1e-4);
    EXPECT_TRUE(journal.empty());
    driver.Steps(3);
    EXPECT_EQ(go->transform()->position().x, 12.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"done"}));
}

TEST_F(TweenTest, TransformTweens)
{
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({100, 0, 0});
    auto* child = GameObject::Create("child", parent->transform());
    auto* local = GameObject::Create("local", parent->transform());
    TweenOptions quick{.time = 0.2f, .ease = EaseType::OutQuart};
    // MoveTo aims at a world position, so under a parent at x = 100 the child ends at local x =
    // -100. MoveToLocal aims at a local one, which puts the other object at world x = 103.
    Tween::MoveTo(child, {0, 50, 0}, quick);
    Tween::MoveToLocal(local, {3, 4, 5}, quick);
    Tween::ScaleTo(go, {2, 2, 2}, {.time = 0.2f, .ease = EaseType::InOutElastic});
    driver.Steps(2);
    EXPECT_EQ(child->transform()->position(), (Vector3{0, 50, 0}));
    EXPECT_EQ(local->transform()->localPosition(), (Vector3{3, 4, 5}));
    EXPECT_EQ(local->transform()->position(), (Vector3{103, 4, 5}));
    EXPECT_EQ(go->transform()->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, ADestroyedTargetsTweenIsSilent)
{
    auto* owner = GameObject::Create("owner");
    Tween::Value<float>(owner, 0, 1, {.time = 1}, Record(), Done());
    driver.Steps(3);
    Destroy(owner);
    driver.Step(); // destroyed at this frame's end
    // Counted only after the frame in which the owner goes, since its tween may still report a
    // value during that frame.
    size_t seen = journal.size();
    driver.Steps(20);
    EXPECT_EQ(journal.size(), seen);
    EXPECT_EQ(Tween::Count(go), 0u);
}

TEST_F(TweenTest, StopEndsEveryTweenOnThatObjectOnly)
{
    auto* other = GameObject::Create("other");
    Tween::Value<float>(go, 0, 1, {.time = 1}, Record(), Done("go"));
    // An empty update callback is allowed; the tween still counts towards its object and would
    // still complete.
    Tween::Value<Color>(go, Color::white(), Color::clear(), {.time = 1}, {}, Done("go colour"));
    Tween::Value<float>(other, 0, 1, {.time = 0.5f}, {}, Done("other"));
    EXPECT_EQ(Tween::Count(go), 2u);
    driver.Steps(2);
    journal.clear();
    Tween::Stop(go->transform()); // a component names its object
    driver.Steps(10);
    // Stopping does not call the completion: neither "go" nor "go colour" appears, while the other
    // object's tween finishes at 0.5 s as usual.
    EXPECT_EQ(journal, (std::vector<std::string>{"other"}));
    EXPECT_EQ(Tween::Count(go), 0u);
}

TEST_F(TweenTest, ZeroTimeSetsTheEndAtOnceAndAMissingTargetDoesNothing)
{
    Color seen{};
    Tween::Value<Color>(
        go, Color::black(), Color{0.5f, 0.25f, 1, 1}, {.time = 0}, [&](const Color& c) { seen = c; }, Done());
    // No step has run yet, so both the end value and the completion came from within the call, and
    // no tween is left on the object.
    EXPECT_EQ(seen, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(journal, (std::vector<std::string>{"done"}));
    EXPECT_EQ(Tween::Count(go), 0u);

    // A null target still yields a usable handle, one that is not running. Neither callback is
    // ever called, so the journal keeps just the "done" from above.
    auto handle = Tween::Value<float>(nullptr, 0, 1, {.time = 1}, Record(), Done("missing"));
    EXPECT_FALSE(handle.IsRunning());
    driver.Steps(12);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(TweenTest, PausedWhileInactiveOrPausedAndPingPongCompletesEachHalf)
{
    std::vector<float> values;
    Tween::Value<float>(
        go, 0, 1, {.time = 0.2f, .ease = EaseType::Linear, .loop = LoopType::PingPong},
        [&](const float& v) { values.push_back(v); }, Done("half"));
    // Each half lasts 0.2 s, two frames: the values go 0.5, 1, 0.5, 0, and the completion runs at
    // both turning points although the loop goes on.
    driver.Steps(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"half", "half"}));
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[1], 1.0f);
    EXPECT_EQ(values[3], 0.0f);

    go->SetActive(false);
    driver.Steps(3);
    // Paused while the object is still inactive. The two conditions are independent: activating
    // the object does not lift the pause, so no value arrives until Resume.
    Tween::Pause(go);
    go->SetActive(true);
    driver.Steps(3);
    EXPECT_EQ(values.size(), 4u);
    Tween::Resume(go);
    driver.Step();
    EXPECT_EQ(values.size(), 5u);
}

TEST_F(TweenTest, HandleStopsOneTweenAndCallbacksMayStartOthers)
{
    auto first = Tween::Value<float>(go, 0, 1, {.time = 1}, Record(), Done());
    driver.Step();
    first.Stop();
    EXPECT_FALSE(first.IsRunning());
    // Starts a new tween from inside a completion callback, while the tweens are being advanced,
    // so starting one must not disturb that pass.
    Tween::Value<float>(go, 0, 1, {.time = 0.1f}, {}, [&] {
        journal.push_back("chained");
        Tween::Value<float>(go, 0, 1, {.time = 0.1f}, {}, Done("second"));
    });
    driver.Steps(3);
    // The first tween left just its value at 0.1 s; after Stop it adds neither values nor "done".
    EXPECT_EQ(journal,
              (std::vector<std::string>{std::to_string(Ease(kDefaultEase, 0.1f)), "chained", "second"}));
}

namespace {
struct Splash : Component {
    std::vector<std::string> calls;
    void OnUpdateLogoFade(float v) { calls.push_back(std::to_string(v)); }
    void OnCompleteLogoFade() { calls.push_back("complete"); }
};
} // namespace

TEST_F(TweenTest, CallbacksBoundToAComponentsMethods)
{
    auto* splash = go->AddComponent<Splash>();
    // BindMethod turns a component and a member function into a plain callback, with or without an
    // argument to match the method.
    Tween::Value<float>(go, 0, 1, {.time = 0.1f}, BindMethod(splash, &Splash::OnUpdateLogoFade),
                        BindMethod(splash, &Splash::OnCompleteLogoFade));
    driver.Step();
    EXPECT_EQ(splash->calls, (std::vector<std::string>{std::to_string(1.0f), "complete"}));

    // The component goes while its object (the tween's target) stays: the calls stop.
    auto* other = GameObject::Create("other");
    auto* gone = other->AddComponent<Splash>();
    int after = 0;
    Tween::Value<float>(other, 0, 1, {.time = 1},
                        [&, bound = BindMethod(gone, &Splash::OnUpdateLogoFade)](const float& v) {
                            bound(v);
                            ++after;
                        });
    // Removes the component only. The tween's target is the object, so the tween goes on and calls
    // `bound` after its component has gone.
    Destroy(gone);
    driver.Steps(2);
    // Both updates reached the line after bound(v), so calling it for a destroyed component
    // returns quietly and leaves the tween running.
    EXPECT_EQ(after, 2);
}
