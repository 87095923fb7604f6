/*
 * Plays a test clip on a button click and shows an animation for as long as the clip sounds. Each
 * click starts a per-frame watch on the audio source, and the watch hides the animation and ends
 * itself once playback stops. Enabling resets all of this before it listens for clicks.
 */
#include "progress/sounds/VolumeTestPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/rx/FrameStreams.h"
#include "engine/ui/Button.h"

void VolumeTestPresenter::OnEnable()
{
    // A watch can outlast a disable, which drops just the click subscription, so it is ended here.
    StopWatching();
    if (auto* source = _audioSource.Get())
        source->Stop();
    if (auto* animator = _soundAnimator.Get())
        animator->gameObject()->SetActive(false);
    if (auto* button = _checkButton.Get())
        _clicks = button->OnClickAsObservable().TakeUntilDisable(this).Subscribe(
            [this](const engine::rx::Unit&) { OnCheckConditionButtonClicked(); });
}

void VolumeTestPresenter::OnDisable()
{
    _clicks.Dispose();
}

void VolumeTestPresenter::OnCheckConditionButtonClicked()
{
    engine::Debug::Log("[VolumeTestPresenter] OnCheckConditionButtonClicked");
    // Clicking again mid-clip replaces the earlier watch, so two never run side by side.
    StopWatching();
    auto* source = _audioSource.Get();
    if (!source)
        return;
    if (source->isPlaying())
        source->Stop();
    source->Play();
    if (auto* animator = _soundAnimator.Get()) {
        if (!animator->gameObject()->activeSelf())
            animator->gameObject()->SetActive(true);
        animator->Play("PlayEffect");
    }
    // The frame callback holds a Ref rather than `this`, and does nothing once the component is
    // gone.
    engine::Ref<VolumeTestPresenter> self{this};
    _soundObservable = engine::rx::EveryUpdate().TakeUntilDestroy(this).Subscribe([self](const int64_t&) {
        auto* page = self.Get();
        if (!page)
            return;
        auto* playing = page->_audioSource.Get();
        if (playing && playing->isPlaying())
            return;
        if (auto* animator = page->_soundAnimator.Get())
            animator->gameObject()->SetActive(false);
        page->StopWatching();
    });
    _watching = true;
}

void VolumeTestPresenter::StopWatching()
{
    _soundObservable.Dispose();
    _soundObservable = {};
    _watching = false;
}
