/*
 * Shows an audio source's recent level as a row of bars that scrolls by one bar per frame. Awake
 * records the bars' initial heights, Begin flattens them and sets the source, Update feeds them
 * while it plays, and End puts the recorded heights back.
 */
#include "training/widgets/Equalizer.h"

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void Equalizer::Awake()
{
    initialHeights.clear();
    for (const auto& bar : bars)
        initialHeights.push_back(bar ? bar->preferredHeight() : 0);
}

void Equalizer::Begin(engine::AudioSource* audioSource)
{
    _source = audioSource;
    for (const auto& bar : bars)
        if (auto* b = bar.Get())
            b->SetPreferredHeight(0);
}

void Equalizer::End()
{
    _source = nullptr;
    for (size_t i = 0; i < bars.size() && i < initialHeights.size(); ++i)
        if (auto* b = bars[i].Get())
            b->SetPreferredHeight(initialHeights[i]);
}

void Equalizer::Update()
{
    auto* source = _source.Get();
    if (!source || !source->isPlaying() || bars.empty())
        return;
    source->GetOutputData(samples, 0);
    // From 0, so that negative samples never count.
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, s);
    // Runs from left to right so that each bar takes its neighbour's height before that neighbour
    // is overwritten: 10, 20, 30 becomes 20, 30, 30, and then the last gets the new peak.
    for (size_t i = 0; i + 1 < bars.size(); ++i)
        if (auto* bar = bars[i].Get())
            if (auto* next = bars[i + 1].Get())
                bar->SetPreferredHeight(next->preferredHeight());
    const float height = barParent ? barParent->sizeDelta().y : 0;
    if (auto* last = bars.back().Get())
        last->SetPreferredHeight(std::clamp(height * peak, 0.0f, std::max(height, 0.0f)));
}
