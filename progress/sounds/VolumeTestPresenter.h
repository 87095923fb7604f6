#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rx/Subscription.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
} // namespace engine

// The sound check: its button plays the test clip, from the start, with an animation that shows
// until the clip ends. It plays its own source whatever the sound-effect switch says.
class VolumeTestPresenter : public engine::Component {
public:
    engine::Ref<engine::Button> _checkButton;
    engine::Ref<engine::Animator> _soundAnimator;
    engine::Ref<engine::AudioSource> _audioSource;

    void OnCheckConditionButtonClicked();
    void HandlePlayTestSound() {}
    bool IsWatching() const { return _watching; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopWatching();

    engine::rx::Subscription _soundObservable;
    bool _watching{false};
    engine::rx::Subscription _clicks;
};
