#pragma once

#include "engine/Component.h"

// Keeps a smoothed frame time for a frame-rate readout, on real time so a paused or slowed game
// still reads true.
class FPSDisplay : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kSmoothing = 0.1f;

    float deltaTime{0};

protected:
    void Start() override;
    void Update() override;
};
