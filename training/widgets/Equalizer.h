#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <array>
#include <vector>

namespace engine {
class AudioSource;
class LayoutElement;
class RectTransform;
} // namespace engine

// Level bars that follow an audio source: each frame the bars move one place to the left and the
// last takes the output's peak, as a share of the bar area's height.
class Equalizer : public engine::Component {
public:
    std::vector<engine::Ref<engine::LayoutElement>> bars;
    engine::Ref<engine::RectTransform> barParent;

    void Begin(engine::AudioSource* audioSource);
    void End();

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::AudioSource> _source;
    std::array<float, 64> samples{};
    std::vector<float> initialHeights;
};
