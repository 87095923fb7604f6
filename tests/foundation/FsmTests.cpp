#include "engine/testing/TestDriver.h"
#include "foundation/Alarm.h"
#include "foundation/Fsm.h"
#include "foundation/SimpleFsm.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A quiz screen's states; each notes its call.
struct Screen {
    std::vector<std::string> calls;
    Fsm* fsm{nullptr};
    bool failInB{false};

    void A() { calls.push_back("A"); }
    void EA() { calls.push_back("EA"); }
    void B()
    {
        calls.push_back("B");
        if (failInB)
            throw std::runtime_error("B failed");
    }
    void EB() { calls.push_back("EB"); }
    void SwitchToB()
    {
        calls.push_back("S");
        fsm->On(FsmState(this, &Screen::B), FsmState(this, &Screen::EB));
    }
    void ExitSwitchingToB()
    {
        calls.push_back("X");
        fsm->On(FsmState(this, &Screen::B));
    }

    FsmState a() { return {this, &Screen::A}; }
    FsmState ea() { return {this, &Screen::EA}; }
    FsmState b() { return {this, &Screen::B}; }
    FsmState eb() { return {this, &Screen::EB}; }
};

using Calls = std::vector<std::string>;

} // namespace

TEST(FsmState, EqualWhenSameMethodOfSameObject)
{
    Screen one, two;
    EXPECT_EQ(FsmState(&one, &Screen::A), FsmState(&one, &Screen::A)); // made separately
    EXPECT_FALSE(FsmState(&one, &Screen::A) == FsmState(&one, &Screen::B));
    EXPECT_FALSE(FsmState(&one, &Screen::A) == FsmState(&two, &Screen::A));
    EXPECT_FALSE(FsmState(&one, &Screen::A) == FsmState{});
    EXPECT_EQ(FsmState{}, FsmState{});
    EXPECT_FALSE(FsmState{});
}

TEST(Fsm, StateChanges)
{
    Screen s;
    Fsm fsm(s.a());
    s.fsm = &fsm;

    fsm.Update(0.1f); // the constructor's routine, no exit routine
    EXPECT_EQ(s.calls, (Calls{"A"}));

    fsm.On(s.a(), s.ea()); // same routine: only the exit routine changes
    fsm.Update(0.1f);
    fsm.On(s.b(), s.eb()); // switched from outside: EA, then B
    fsm.Update(0.1f);
    EXPECT_EQ(s.calls, (Calls{"A", "A", "EA", "B"}));

    s.calls.clear();
    fsm.On({&s, &Screen::SwitchToB}, s.ea()); // exit EB runs; the routine switches to B itself
    fsm.Update(0.1f);
    fsm.Update(0.1f); // B first runs now, and EA never runs
    EXPECT_EQ(s.calls, (Calls{"EB", "S", "B"}));
}

TEST(Fsm, OffRunsTheExitRoutineAndKeepsIt)
{
    Screen s;
    Fsm fsm;
    s.fsm = &fsm;
    fsm.On(s.a(), s.ea());
    fsm.Update(0.1f);
    fsm.Off();
    fsm.Update(0.1f);    // EA after Off
    fsm.Update(0.1f);    // nothing on
    fsm.SetState(s.b()); // Off left EA in place: it runs once more
    fsm.Update(0.1f);
    EXPECT_EQ(s.calls, (Calls{"A", "EA", "EA", "B"}));

    s.calls.clear();
    fsm.SetState(s.a()); // writing State cleared B's exit routine: none runs
    fsm.Update(0.1f);
    EXPECT_EQ(s.calls, (Calls{"A"}));
}

TEST(Fsm, ExitRoutineMaySwitchState)
{
    Screen s;
    Fsm fsm;
    s.fsm = &fsm;
    fsm.On(s.a(), {&s, &Screen::ExitSwitchingToB});
    fsm.Update(0.1f);
    fsm.On(s.eb()); // the exit routine replaces this with B, which runs in the same update
    fsm.Update(0.1f);
    EXPECT_EQ(s.calls, (Calls{"A", "X", "B"}));
}

TEST(Fsm, SleepAndAlarm)
{
    Screen s;
    Fsm fsm;
    fsm.Update(0.3f);           // no routine: only the timers
    EXPECT_TRUE(fsm.IsAlarmed); // an alarm never set reads as rung

    fsm.AlarmOn(0.5f);
    EXPECT_TRUE(fsm.IsAlarmOn());
    fsm.Update(0.3f);
    EXPECT_FALSE(fsm.IsAlarmed);
    fsm.Update(0.3f);
    EXPECT_TRUE(fsm.IsAlarmed);
    EXPECT_NEAR(fsm.alarmTime, -0.1f, 1e-6f);
    fsm.Update(0.3f);
    EXPECT_NEAR(fsm.alarmTime, -0.1f, 1e-6f);
    EXPECT_TRUE(fsm.IsAlarmOff());

    fsm.On(s.a()).SleepOn(1);
    fsm.Update(0.4f);
    fsm.Update(0.4f);
    EXPECT_TRUE(s.calls.empty());
    fsm.Update(0.4f);
    EXPECT_EQ(s.calls, (Calls{"A"}));
    EXPECT_EQ(fsm.sleepTime, 0.0f);
}

TEST(Fsm, AFailingRoutineLeavesTheRememberedStateSoTheChangeIsSeenAgain)
{
    Screen s;
    Fsm fsm;
    s.fsm = &fsm;
    fsm.On(s.a(), s.ea());
    fsm.Update(0.1f);
    s.failInB = true;
    fsm.On(s.b());
    EXPECT_THROW(fsm.Update(0.1f), std::runtime_error);
    s.failInB = false;
    fsm.Update(0.1f);
    EXPECT_EQ(s.calls, (Calls{"A", "EA", "B", "EA", "B"}));
}

TEST(Fsm, UpdateWithoutStepUsesTheFramesScaledTime)
{
    engine::testing::TestDriver driver({}, 0.25);
    Fsm fsm;
    fsm.AlarmOn(0.5f);
    driver.Step();
    fsm.Update();
    EXPECT_FLOAT_EQ(fsm.alarmTime, 0.25f);
}

TEST(SimpleFsmAndAlarm, Basics)
{
    Screen s;
    SimpleFsm simple(s.a());
    simple.Update();
    simple.On(s.b()).Update();
    simple.Off().Update();
    EXPECT_EQ(s.calls, (Calls{"A", "B"}));

    engine::testing::TestDriver driver({}, 0.5);
    Alarm alarm;
    EXPECT_TRUE(alarm.IsRinging());
    alarm.SetTime(-3);
    EXPECT_EQ(alarm.Time(), 0.0f);
    alarm.SetTime(1.2f);
    EXPECT_FALSE(alarm.IsRinging());
    driver.Step();
    alarm.Update(-1); // the frame's step
    EXPECT_FLOAT_EQ(alarm.Time(), 0.7f);
    alarm.Update(5);
    EXPECT_EQ(alarm.Time(), 0.0f);
    EXPECT_TRUE(alarm.IsRinging());
}
