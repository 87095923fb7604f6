#pragma once

// A count-down that stops at 0; a new alarm is ringing.
class Alarm {
public:
    Alarm() = default;

    float Time() const { return time; }
    void SetTime(float value) { time = value > 0 ? value : 0; }
    bool IsRinging() const { return time == 0; }
    // A negative step means the frame's scaled time step.
    void Update(float deltaTime = -1);

private:
    float time{0};
};
