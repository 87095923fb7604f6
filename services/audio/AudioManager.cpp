/*
 * Plays music on one source and effects on a pool, through static calls that look up the
 * registered manager. SwapMusic stores the next piece and FadeMusic starts CrossFade, which lowers
 * the volume to zero, changes the clip and raises the volume again. FadeMusicVolume runs a
 * separate routine that moves only the volume. The mute switches are kept in the preferences, and
 * mainVolume holds the level to return to after a mute or a fade-out.
 */
#include "services/audio/AudioManager.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"

#include <algorithm>
#include <cmath>

using platform::PlayerPrefs;

namespace {

// Set by the first manager enabled; until then instance() gives null, so the static calls test it
// before use.
engine::Ref<AudioManager> s_instance;

// A stored switch is on unless it holds exactly "True"; without the key it keeps its value.
void ReadSwitch(const char* key, bool& value)
{
    // The preference says muted and the field says enabled, so the comparison is negated: a stored
    // "True" makes value false.
    if (PlayerPrefs::HasKey(key))
        value = PlayerPrefs::GetString(key) != "True";
}

void WriteSwitch(const char* key, bool mute)
{
    PlayerPrefs::SetString(key, mute ? "True" : "False");
    PlayerPrefs::Save();
}

} // namespace

AudioManager* AudioManager::instance()
{
    return s_instance.Get();
}

bool AudioManager::MusicEnabled()
{
    auto* manager = instance();
    return manager && manager->enableMusic;
}

bool AudioManager::SFXEnalbe()
{
    auto* manager = instance();
    return manager && manager->enableSFX;
}

void AudioManager::Awake()
{
    ReadSwitch(kMuteMusicKey, enableMusic);
    ReadSwitch(kMuteSFXKey, enableSFX);
}

void AudioManager::OnEnable()
{
    if (s_instance) {
        engine::Debug::LogError("There is already an audio manager in the scene!", this);
        return;
    }
    // Registered before the SwapMusic call below, which reaches the manager through instance() and
    // would otherwise return without playing anything.
    s_instance = this;
    if (musicSource)
        return;
    musicSource = gameObject()->AddComponent<engine::AudioSource>();
    if (defaultMusic)
        SwapMusic(defaultMusic, 0.5f, 0.5f);
}

void AudioManager::SwapMusic(std::shared_ptr<AudioObject> nextSong, std::optional<float> fadeIn,
                             std::optional<float> fadeOut, std::optional<float> newVolume)
{
    auto* manager = instance();
    if (!manager || nextSong == manager->currentMusic)
        return;
    manager->nextMusic = nextSong;
    // An explicit fade wins over the song's own, and fabs makes a negative time positive: -0.5
    // fades over 0.5. A null song is accepted while music plays and fades to silence.
    const float in = std::fabs(fadeIn ? *fadeIn : (nextSong ? nextSong->fadeInTime : 0.0f));
    const float out =
        std::fabs(fadeOut ? *fadeOut : (manager->currentMusic ? manager->currentMusic->fadeOutTime : 0.0f));
    const float volume =
        std::clamp(newVolume ? *newVolume : (nextSong ? nextSong->defaultVolume : 1.0f), 0.0f, 1.0f);
    manager->FadeMusic(in, out, volume);
}

void AudioManager::FadeMusic(float fadeIn, float fadeOut, float volume)
{
    if (currentFadeRoutine)
        StopCoroutine(currentFadeRoutine);
    currentFadeRoutine = {};
    auto handle = StartCoroutine(CrossFade(fadeIn, fadeOut, volume));
    // A routine that finished inside the call has already cleared the handle.
    if (_crossFadeRunning)
        currentFadeRoutine = handle;
}

// Fade times are seconds per full unit of volume: with fadeOut 2 and a volume of 0.5, silence
// comes after about 1 second.
engine::Routine AudioManager::CrossFade(float fadeIn, float fadeOut, float volume)
{
    _crossFadeRunning = true;
    // Keeps the divisions below away from zero. With a fade of 0, a frame of 0.016 seconds gives a
    // step of 160, which the clamp cuts, so the volume arrives in one step.
    fadeIn = std::max(fadeIn, 0.0001f);
    fadeOut = std::max(fadeOut, 0.0001f);
    while (musicSource && musicSource->volume() > 0) {
        musicSource->SetVolume(
            std::clamp(musicSource->volume() - engine::Time::deltaTime() / fadeOut, 0.0f, 1.0f));
        co_yield engine::NextFrame{};
    }
    currentMusic = nextMusic;
    auto* source = musicSource.Get();
    // With no next piece the fade-out was the whole job. The flag and handle are cleared at this
    // exit too, so FadeMusic does not hold on to a finished routine.
    if (!currentMusic || !source) {
        _crossFadeRunning = false;
        currentFadeRoutine = {};
        co_return;
    }
    source->SetClip(currentMusic->audioClip);
    source->SetLoop(currentMusic->loop);
    source->Play();
    // Recorded even with music off: the clip then plays at volume 0, the loop below is skipped,
    // and MuteAudio(false) can bring it up to this level.
    mainVolume = volume;
    const float target = enableMusic ? volume : 0.0f;
    while (musicSource && musicSource->volume() < target) {
        musicSource->SetVolume(
            std::clamp(musicSource->volume() + engine::Time::deltaTime() / fadeIn, 0.0f, 1.0f));
        co_yield engine::NextFrame{};
    }
    _crossFadeRunning = false;
    currentFadeRoutine = {};
}

void AudioManager::FadeMusicVolume(float from, float to, float time)
{
    if (musicVolumeFadeRoutine)
        StopCoroutine(musicVolumeFadeRoutine);
    musicVolumeFadeRoutine = {};
    auto handle = StartCoroutine(VolumeFade(from, to, time));
    if (_volumeFadeRunning)
        musicVolumeFadeRoutine = handle;
}

engine::Routine AudioManager::VolumeFade(float from, float to, float time)
{
    _volumeFadeRunning = true;
    float t = 0;
    // From 0 to 0.8 over 2 seconds, the volume is 0.2 when t is 0.5. A time of 0 makes one pass
    // with progress 1, and a negative time skips the loop.
    while (t <= time) {
        const float progress = time > 0 ? std::min(1.0f, t / time) : 1.0f;
        if (auto* source = musicSource.Get())
            source->SetVolume(from + (to - from) * progress);
        co_yield engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    // The last pass can fall short of the full time, so the exact end value is set here.
    if (auto* source = musicSource.Get())
        source->SetVolume(to);
    _volumeFadeRunning = false;
    musicVolumeFadeRoutine = {};
}

void AudioManager::FadeMusicOut(float time)
{
    FadeMusicOutTo(time, 0);
}

void AudioManager::FadeMusicOutTo(float time, float to)
{
    auto* manager = instance();
    if (!manager)
        return;
    auto* source = manager->GetMusicSource();
    manager->FadeMusicVolume(source ? source->volume() : 0.0f, to, time);
}

void AudioManager::FadeMusicIn(float time)
{
    FadeMusicInFrom(time, 0);
}

void AudioManager::FadeMusicInFrom(float time, float from)
{
    if (auto* manager = instance())
        manager->FadeMusicVolume(from, manager->mainVolume, time);
}

bool AudioManager::GetSFXSource(engine::AudioSource*& source)
{
    source = nullptr;
    // Idle sources are reused first, and one is added only while the pool is below maxSFXSources.
    // With the default of 10 and ten playing, the result is false and source stays null.
    for (auto& pooled : SFXSources)
        if (auto* s = pooled.Get(); s && !s->isPlaying()) {
            source = s;
            return true;
        }
    if (static_cast<int>(SFXSources.size()) >= maxSFXSources)
        return false;
    source = gameObject()->AddComponent<engine::AudioSource>();
    SFXSources.emplace_back(source);
    return true;
}

engine::AudioSource* AudioManager::PlaySFX(const std::shared_ptr<AudioObject>& SFX, bool)
{
    auto* manager = instance();
    if (!manager || !manager->enableSFX || !SFX)
        return nullptr;
    engine::AudioSource* source = nullptr;
    if (!manager->GetSFXSource(source))
        return nullptr;
    // A pooled source still carries the settings of its previous effect, so they are set anew. It
    // can be reused once it stops playing, so a caller that keeps the pointer may later find
    // another effect on it.
    source->SetClip(SFX->audioClip);
    source->SetVolume(SFX->defaultVolume);
    source->SetLoop(SFX->loop);
    source->SetPitch(SFX->defaultPitch);
    source->SetPriority(SFX->defaultPriority);
    source->SetTime(0);
    source->Play();
    return source;
}

void AudioManager::MuteAudio(bool mute)
{
    // Stored even without a manager, so the choice is there for the next Awake to read.
    WriteSwitch(kMuteMusicKey, mute);
    auto* manager = instance();
    if (!manager)
        return;
    const bool wasOn = manager->enableMusic;
    manager->enableMusic = !mute;
    auto* source = manager->GetMusicSource();
    if (!source)
        return;
    // Muting at 0.7 records 0.7 in mainVolume and sets 0; a second mute finds wasOn false and
    // leaves 0.7 alone; unmuting restores it.
    if (mute) {
        // Only a playing volume is worth returning to: muting twice must not lose it.
        if (wasOn)
            manager->mainVolume = source->volume();
        source->SetVolume(0);
    } else {
        source->SetVolume(manager->mainVolume);
    }
}

void AudioManager::MuteSFX(bool mute)
{
    WriteSwitch(kMuteSFXKey, mute);
    auto* manager = instance();
    if (!manager)
        return;
    for (auto& pooled : manager->SFXSources)
        if (auto* s = pooled.Get())
            s->Stop();
    manager->enableSFX = !mute;
}
