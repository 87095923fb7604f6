#include "foundation/Fsm.h"

#include "engine/Time.h"

void Fsm::Update()
{
    Update(engine::Time::deltaTime());
}

void Fsm::Update(float deltaTime)
{
    if (sleepTime > 0) {
        sleepTime -= deltaTime;
        if (sleepTime > 0)
            return;
        sleepTime = 0;
    }
    // The update that ends a sleep counts the alarm down by its whole step.
    if (alarmTime > 0)
        alarmTime -= deltaTime;
    IsAlarmed = alarmTime <= 0;

    if (!(execProg == prevExecProg) && prevExitProg)
        prevExitProg();
    // Read again: the exit routine may have switched state.
    if (FsmState prog = execProg)
        prog();
    prevExecProg = execProg;
    prevExitProg = exitProg;
}
