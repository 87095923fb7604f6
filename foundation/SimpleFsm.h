/*
 * Runs one replaceable state callable per update.
 */
#pragma once

#include "foundation/FsmState.h"

// The state runner without timers or exit routines.
class SimpleFsm {
public:
    explicit SimpleFsm(FsmState state = {}) : State(state) {}

    SimpleFsm& On(FsmState state)
    {
        State = state;
        return *this;
    }
    SimpleFsm& Off()
    {
        State = {};
        return *this;
    }
    void Update()
    {
        // Runs a copy, so a state that calls On or Off does not replace the callable while it is
        // executing.
        if (FsmState s = State)
            s();
    }

    FsmState State;
};
