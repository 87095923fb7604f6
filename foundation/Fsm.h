#pragma once

#include "foundation/FsmState.h"

// Runs one state routine per Update: when the state changed since the last completed update it
// first runs the previous state's exit routine. Keeps a sleep timer (updates only count it down)
// and an alarm timer. Main loop only.
class Fsm {
public:
    explicit Fsm(FsmState prog = {}) : execProg(prog) {}

    FsmState State() const { return execProg; }
    // Sets the routine and clears the exit routine.
    void SetState(FsmState prog)
    {
        execProg = prog;
        exitProg = {};
    }

    Fsm& On(FsmState prog, FsmState exit = {})
    {
        execProg = prog;
        exitProg = exit;
        return *this;
    }
    // Leaves the exit routine in place, so it runs on the next update.
    Fsm& Off()
    {
        execProg = {};
        return *this;
    }

    bool IsAlarmOn() const { return alarmTime > 0; }
    bool IsAlarmOff() const { return alarmTime <= 0; }
    Fsm& AlarmOn(float seconds)
    {
        alarmTime = seconds;
        return *this;
    }
    Fsm& AlarmOff()
    {
        alarmTime = 0;
        return *this;
    }
    Fsm& SleepOn(float seconds)
    {
        sleepTime = seconds;
        return *this;
    }
    Fsm& SleepOff()
    {
        sleepTime = 0;
        return *this;
    }

    // One step on the frame's scaled time step.
    void Update();
    // Sleep, alarm, exit routine on a state change, the routine, then remember the state. A throw
    // from a routine leaves the remembered state as it was, so the next update sees the change again.
    void Update(float deltaTime);

    float sleepTime{0};
    float alarmTime{0};
    bool IsAlarmed{false};
    FsmState execProg;
    FsmState exitProg;
    FsmState prevExecProg;
    FsmState prevExitProg;
};
