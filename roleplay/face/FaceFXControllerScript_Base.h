#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/animation/AnimatedFields.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioSource.h"
#include "roleplay/face/MorphTargetManager.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace roleplay {

// Plays a speaking character's face animation in step with the line's audio: the clip's sampling
// time follows the audio's play position, and the sampled channels become additive bone poses and
// blend-shape weights. Needs the legacy clip player and an audio source on its object. Subclasses
// declare their channels (float fields the clips write), their pose clips and their morph mapping.
class FaceFXControllerScript_Base : public engine::Component, public engine::IAnimatedFields {
public:
    enum class play_state_enum { READY = 0, PRE_AUDIO = 1, AUDIO_SYNC = 2, POST_AUDIO = 3 };

    static constexpr int FACEFX_REFERENCEPOSE_LAYER = 7;
    static constexpr int FACEFX_ANIMATION_LAYER = 9;
    static constexpr int FACEFX_BONEPOSE_LAYER = 10;
    static constexpr const char* kReferencePoseClip = "facefx_loop_anim";

    // A pose clip and the channel that weights it; a blend shape and the channel that drives it.
    struct PoseDrive {
        const char* clip;
        const char* channel;
    };
    struct MorphDrive {
        const char* shape;
        const char* channel;
        bool weighted; // times faceFXWeight
    };

    ~FaceFXControllerScript_Base() override;

    // Maps a wanted pose weight to the normalised time at which a two-key pose clip shows it.
    static const engine::AnimationCurve& inverse_hermite();

    virtual std::vector<std::string> GetBonePoseArrayList() const { return {}; }
    std::vector<std::string> GetMorphArrayList() const { return {}; }
    virtual void playPoseAnims() {}
    virtual void playMorphAnims() {}
    // Stops the line: the audio stops, the zeroed channels reach the face at once.
    virtual void Skip();
    virtual void ResetValues() {}

    // Starts the play sequence: at once up to its first wait, PRE_AUDIO one frame later. An empty
    // name plays the audio only.
    void PlayAnim(const std::string& animName, std::shared_ptr<engine::AudioClip> animAudio);
    void StopAnim();
    void Pause();
    void Resume();
    void playPoseAnim(const std::string& animName, float val);
    void PlayAudioFunction();
    int GetPlayState() const { return static_cast<int>(play_state); }
    // The length of the current face animation's clip.
    float StateTime() const;
    float ElapsedTime() const { return anim_eval_time; }

    void initalizeController();
    void initializeAnims();
    bool initializeAnim(const std::string& name);
    void initializeMorphs();
    void detectAndFixDeactivatedSceneObject();

    // A channel field by name; none when the class has no such channel.
    float* Channel(std::string_view name);

    engine::Ref<engine::Animation> animationComponent;
    engine::Ref<engine::AudioSource> audioComponent;
    bool bIsInitialized{false};
    float audio_start_time{0};
    float ScaleFactor{1};
    std::string EVENT_TRACK_NAME{"_eventtrack"};
    float faceFXWeight{1};
    std::shared_ptr<engine::AudioClip> audio_clip;
    std::string animation_name;
    play_state_enum play_state{play_state_enum::READY};
    float anim_eval_time{0};
    MorphTargetManager morphManager;
    bool paused{false};

protected:
    // Subclasses name their channels (a list that lives as long as the process); every value
    // starts at 0. Their `animatedFields` is `MakeFieldTable` of the same list.
    explicit FaceFXControllerScript_Base(const std::vector<std::string>& channelNames);
    // A table of `channelNames` and "audio_start_time", built once per class.
    static engine::FloatFieldTable MakeFieldTable(const std::vector<std::string>& channelNames);
    float ChannelValue(size_t index) const { return _channels[index]; }
    void SetChannelValue(size_t index, float v) { _channels[index] = v; }
    size_t ChannelIndex(std::string_view name) const;
    const std::vector<std::string>& channelNames() const { return *_channelNames; }

    void DrivePoses(std::span<const PoseDrive> drives);
    void DriveMorphs(std::span<const MorphDrive> drives);
    void ZeroChannels(std::span<const MorphDrive> drives);

    void Start() override;
    void Update() override;

private:
    engine::Routine PlaySequence(std::string animName, std::shared_ptr<engine::AudioClip> animAudio);

    const std::vector<std::string>* _channelNames;
    std::vector<float> _channels;
};

} // namespace roleplay
