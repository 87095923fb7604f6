#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/audio/AudioSource.h"
#include "services/audio/AudioObject.h"

#include <memory>
#include <optional>
#include <vector>

// Plays the music on one source, cross-fading from piece to piece, and effects on a small pool of
// sources. Music and effects each have a switch kept in the preferences. The static operations
// act on the registered manager and do nothing without one.
class AudioManager : public engine::Component {
public:
    static AudioManager* instance();

    static bool MusicEnabled();
    static bool SFXEnalbe();

    // The fades and volume default to the song's own (and the current music's fade-out).
    static void SwapMusic(std::shared_ptr<AudioObject> nextSong, std::optional<float> fadeIn = std::nullopt,
                          std::optional<float> fadeOut = std::nullopt,
                          std::optional<float> newVolume = std::nullopt);
    // The source playing the effect; none without a manager, with effects off, without a sound,
    // or when every pooled source is busy and the pool is full. `isAutoRelease` is not used.
    static engine::AudioSource* PlaySFX(const std::shared_ptr<AudioObject>& SFX, bool isAutoRelease = false);
    static void MuteAudio(bool mute);
    static void MuteSFX(bool mute);
    static void FadeMusicOut(float time);
    static void FadeMusicOutTo(float time, float to);
    static void FadeMusicIn(float time);
    static void FadeMusicInFrom(float time, float from);

    void FadeMusic(float fadeIn, float fadeOut, float volume);
    void FadeMusicVolume(float from, float to, float time);
    bool GetSFXSource(engine::AudioSource*& source);
    engine::AudioSource* GetMusicSource() const { return musicSource.Get(); }

    engine::Ref<engine::AudioSource> musicSource;
    std::shared_ptr<AudioObject> currentMusic;
    std::shared_ptr<AudioObject> nextMusic;
    std::vector<engine::Ref<engine::AudioSource>> SFXSources;
    bool enableMusic{true};
    bool enableSFX{true};
    std::shared_ptr<AudioObject> defaultMusic;
    float mainVolume{1};
    int maxSFXSources{10};
    engine::RoutineHandle currentFadeRoutine;
    engine::RoutineHandle musicVolumeFadeRoutine;

    static constexpr const char* kMuteMusicKey = "muteMusic";
    static constexpr const char* kMuteSFXKey = "muteSFX";

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine CrossFade(float fadeIn, float fadeOut, float volume);
    engine::Routine VolumeFade(float from, float to, float time);

    // Whether each routine is still between its start and its end (a routine can end inside
    // the call that starts it).
    bool _crossFadeRunning{false};
    bool _volumeFadeRunning{false};
};
