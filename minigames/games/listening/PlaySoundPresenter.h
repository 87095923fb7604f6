#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipRequest.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <functional>
#include <memory>
#include <string>

struct QnAListening;

// The listening game's audio popup: the speaker's picture, the round's clip spoken by it, Replay
// and Continue. Both buttons wait until the clip has played to its end; the music rests while it
// plays. A clip that cannot be loaded frees both buttons, so the trainee can go on.
class PlaySoundPresenter : public engine::Component {
public:
    static constexpr const char* kLoadFailedLog = "Can not load audio from path: ";

    engine::Ref<engine::Image> _avatarImage;
    engine::Ref<engine::Button> _replayButton;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::GameObject> _voiceAnimation;
    engine::Ref<engine::AudioSource> _audioSource;
    // Shown while Replay and Continue take taps, so the wait for the clip's end can be seen.
    engine::Ref<engine::GameObject> _readyHint;

    void SetModelForPopup(std::shared_ptr<QnAListening> question, std::function<void()> onContinue);
    void UpdateInfoToPopup();
    void PlayAudio();
    void FillContentForPopup();
    void PlayVoiceAnimation();
    void GetAudio(const std::string& url);
    void OnReplayButtonClicked();
    void OnContinueButtonClicked();
    void OnGamePaused();
    void OnGameResume();

    bool IsWatching() const { return _watching; }
    const std::shared_ptr<engine::AudioClip>& Clip() const { return _clip; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetButtonsInteractable(bool on);
    void EndWatch();
    void PauseMusic();
    void ResumeMusic();
    bool InsideClip() const;
    void CheckLoad();

    int _previousSample{0};
    std::function<void()> _onContinueCallback;
    std::shared_ptr<QnAListening> _currentQA;
    std::shared_ptr<engine::AudioClip> _clip;
    std::shared_ptr<engine::AudioClipRequest> _request;
    bool _watching{false};
    bool _musicPaused{false};
    engine::Connection _replayBinding;
    engine::Connection _continueBinding;
};
