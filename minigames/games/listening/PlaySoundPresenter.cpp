/*
 * Loads a question's clip, plays it and keeps the buttons locked until it ends. SetModelForPopup
 * stores the question, then UpdateInfoToPopup starts the load, and Update polls the request
 * through CheckLoad. Once the clip is ready PlayAudio runs a second time, now to play it, and
 * Update watches the sample position for the end. The popup has to be active before it is filled,
 * because OnEnable resets the picture, the source and the watch.
 */
#include "minigames/games/listening/PlaySoundPresenter.h"

#include "engine/Debug.h"
#include "model/records/QnAListening.h"
#include "services/audio/AudioManager.h"

void PlaySoundPresenter::OnEnable()
{
    engine::Debug::Log("Play Sound Presenter Enable", this);
    if (auto* replay = _replayButton.Get())
        _replayBinding = replay->clicked().Connect([this] { OnReplayButtonClicked(); });
    if (auto* next = _continueButton.Get())
        _continueBinding = next->clicked().Connect([this] { OnContinueButtonClicked(); });
    if (auto* talking = _voiceAnimation.Get())
        talking->SetActive(false);
    if (auto* avatar = _avatarImage.Get())
        avatar->gameObject()->SetActive(false);
    if (auto* source = _audioSource.Get())
        source->Stop();
    EndWatch();
}

void PlaySoundPresenter::OnDisable()
{
    engine::Debug::Log("Play Sound Presenter Disable", this);
    _replayBinding.Disconnect();
    _continueBinding.Disconnect();
    // Dropping the request keeps a late load from starting the clip after the popup was closed.
    _request.reset();
    EndWatch();
    // Hidden while the clip still plays: the music must not stay paused.
    if (auto* source = _audioSource.Get())
        source->Stop();
    ResumeMusic();
}

void PlaySoundPresenter::SetModelForPopup(std::shared_ptr<QnAListening> question,
                                          std::function<void()> onContinue)
{
    _currentQA = std::move(question);
    _onContinueCallback = std::move(onContinue);
}

void PlaySoundPresenter::UpdateInfoToPopup()
{
    // Cleared first, or PlayAudio would play the previous question's clip instead of loading this
    // one.
    _clip.reset();
    PlayAudio();
    FillContentForPopup();
}

void PlaySoundPresenter::PlayAudio()
{
    if (!_currentQA)
        return;
    // Two passes: without a clip this only starts the load, and CheckLoad calls again once the
    // clip is there. Replay finds the clip set and skips the load.
    if (_clip) {
        if (auto* source = _audioSource.Get()) {
            source->SetClip(_clip);
            source->Play();
        }
        PauseMusic();
        PlayVoiceAnimation();
        return;
    }
    auto audio = _currentQA->GetContextAudio();
    GetAudio("file://" + (audio ? audio->filePath : std::string()));
}

void PlaySoundPresenter::GetAudio(const std::string& url)
{
    // Both buttons stay locked through the load as well as the playback.
    SetButtonsInteractable(false);
    _request = engine::AudioClipRequest::Get(url);
}

void PlaySoundPresenter::Update()
{
    CheckLoad();
    if (!_watching)
        return;
    auto* source = _audioSource.Get();
    const int position = source ? source->timeSamples() : 0;
    const int length = _clip ? _clip->samples() : 0;
    // Still playing while the position is below the length and has not gone back. With 48000
    // samples, 1000 then 1500 goes on, while 1500 then 0 counts as the end. The >= matters: a
    // paused clip repeats its position and must not be taken as finished.
    if (position < length && position >= _previousSample) {
        _previousSample = position;
        return;
    }
    EndWatch();
    if (auto* talking = _voiceAnimation.Get())
        talking->SetActive(false);
    SetButtonsInteractable(true);
    ResumeMusic();
    _previousSample = position;
}

void PlaySoundPresenter::CheckLoad()
{
    if (!_request || !_request->isDone())
        return;
    // Taken out of the member first, so a finished or failed request is not handled again; only a
    // clip still loading is put back.
    auto request = std::move(_request);
    _request.reset();
    if (!request->error().empty() || !request->clip()) {
        engine::Debug::LogError(kLoadFailedLog + request->url(), this);
        SetButtonsInteractable(true);
        return;
    }
    if (request->clip()->loadState() != engine::AudioDataLoadState::Loaded) {
        // Not ready yet: look again next frame.
        _request = std::move(request);
        return;
    }
    _clip = request->clip();
    PlayAudio();
}

void PlaySoundPresenter::FillContentForPopup()
{
    auto* avatar = _avatarImage.Get();
    if (!avatar || !_currentQA)
        return;
    auto picture = _currentQA->GetContextAvatar();
    // Without a picture the sprite is cleared, so the last speaker's face does not stay.
    avatar->SetSprite(picture ? picture->Sprite() : nullptr);
    avatar->gameObject()->SetActive(true);
}

void PlaySoundPresenter::PlayVoiceAnimation()
{
    EndWatch();
    if (auto* talking = _voiceAnimation.Get())
        talking->SetActive(true);
    SetButtonsInteractable(false);
    auto* source = _audioSource.Get();
    // Starts from the present position, so a value left over from an earlier playback cannot look
    // like a step back.
    _previousSample = source ? source->timeSamples() : 0;
    _watching = true;
}

void PlaySoundPresenter::OnReplayButtonClicked()
{
    SetButtonsInteractable(false);
    if (_clip)
        PlayAudio();
}

void PlaySoundPresenter::OnContinueButtonClicked()
{
    SetButtonsInteractable(false);
    // A copy is called, so the callback may replace the stored one while it runs.
    auto next = _onContinueCallback;
    if (next)
        next();
}

bool PlaySoundPresenter::InsideClip() const
{
    auto* source = _audioSource.Get();
    if (!source || !_clip)
        return false;
    const int position = source->timeSamples();
    // Position 0 counts as outside, so a clip not yet started is neither paused nor resumed: of
    // 48000 samples, 1 to 48000 are inside.
    return position > 0 && position <= _clip->samples();
}

void PlaySoundPresenter::OnGamePaused()
{
    if (!InsideClip())
        return;
    _audioSource->Pause();
    if (auto* talking = _voiceAnimation.Get())
        talking->SetActive(false);
}

void PlaySoundPresenter::OnGameResume()
{
    if (!InsideClip())
        return;
    _audioSource->UnPause();
    if (auto* talking = _voiceAnimation.Get())
        talking->SetActive(true);
}

void PlaySoundPresenter::SetButtonsInteractable(bool on)
{
    if (auto* replay = _replayButton.Get())
        replay->SetInteractable(on);
    if (auto* next = _continueButton.Get())
        next->SetInteractable(on);
    if (auto* hint = _readyHint.Get())
        hint->SetActive(on);
}

void PlaySoundPresenter::EndWatch()
{
    _watching = false;
}

void PlaySoundPresenter::PauseMusic()
{
    auto* manager = AudioManager::instance();
    auto* music = manager ? manager->GetMusicSource() : nullptr;
    // Only music that was playing is paused and remembered, so ResumeMusic does not start music
    // that something else had stopped.
    if (!music || !music->isPlaying() || _musicPaused)
        return;
    music->Pause();
    _musicPaused = true;
}

void PlaySoundPresenter::ResumeMusic()
{
    if (!_musicPaused)
        return;
    _musicPaused = false;
    auto* manager = AudioManager::instance();
    if (auto* music = manager ? manager->GetMusicSource() : nullptr)
        music->UnPause();
}
