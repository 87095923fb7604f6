/*
 * Runs a face animation against its audio and turns the sampled channel values into poses and
 * blend-shape weights. PlayAnim starts a coroutine that prepares the clip and, one frame later,
 * sets PRE_AUDIO; from then on Update moves the state through AUDIO_SYNC and POST_AUDIO back to
 * READY. The clip itself stands still at speed 0, and Update places it at anim_eval_time. The clip
 * writes the channels through the field table, and the subclass hooks pass them on by way of
 * DrivePoses and DriveMorphs. Initialisation must come first, so both Start and the coroutine
 * ensure it.
 */
#include "roleplay/face/FaceFXControllerScript_Base.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace roleplay {

FaceFXControllerScript_Base::FaceFXControllerScript_Base(const std::vector<std::string>& channelNames)
    : _channelNames(&channelNames), _channels(channelNames.size(), 0.0f)
{}

FaceFXControllerScript_Base::~FaceFXControllerScript_Base() = default;

const engine::AnimationCurve& FaceFXControllerScript_Base::inverse_hermite()
{
    // Built once for the process: keys at h(t) = 3t^2 - 2t^3 with value t, t stepped by 0.01 in
    // single precision while t <= 1.
    static const engine::AnimationCurve curve = [] {
        engine::AnimationCurve hermite({{0, 0, 0, 0}, {1, 1, 0, 0}});
        engine::AnimationCurve inverse;
        // The arguments are swapped on purpose: the eased value becomes the key's time. For t =
        // 0.25, h is 0.1875 - 0.03125 = 0.15625, so asking the curve for weight 0.15625 gives
        // about 0.25.
        for (float t = 0; t <= 1; t += 0.01f)
            inverse.AddKey(hermite.Evaluate(t), t);
        return inverse;
    }();
    return curve;
}

engine::FloatFieldTable
FaceFXControllerScript_Base::MakeFieldTable(const std::vector<std::string>& channelNames)
{
    engine::FloatFieldTable table;
    table.Add("audio_start_time", &FaceFXControllerScript_Base::audio_start_time);
    // An accessor captures the position, not an object, so one table serves all instances of a
    // class. The component passed in must be a controller whose channel list has the same order.
    for (size_t i = 0; i < channelNames.size(); ++i)
        table.AddAccessor(channelNames[i], [i](engine::Component& c) {
            return &static_cast<FaceFXControllerScript_Base&>(c)._channels[i];
        });
    return table;
}

size_t FaceFXControllerScript_Base::ChannelIndex(std::string_view name) const
{
    for (size_t i = 0; i < _channelNames->size(); ++i)
        if ((*_channelNames)[i] == name)
            return i;
    // The list's size stands for "not found"; callers must compare before using it as an index, as
    // Channel does.
    return _channelNames->size();
}

float* FaceFXControllerScript_Base::Channel(std::string_view name)
{
    size_t i = ChannelIndex(name);
    return i < _channels.size() ? &_channels[i] : nullptr;
}

// A drive whose channel the class lacks is skipped, so its clip keeps its last pose.
void FaceFXControllerScript_Base::DrivePoses(std::span<const PoseDrive> drives)
{
    for (const auto& d : drives)
        if (const float* v = Channel(d.channel))
            playPoseAnim(d.clip, *v);
}

void FaceFXControllerScript_Base::DriveMorphs(std::span<const MorphDrive> drives)
{
    // With a channel at 0.8 and faceFXWeight at 0.5, a weighted drive sends 0.4 and an unweighted
    // one 0.8.
    for (const auto& d : drives)
        if (const float* v = Channel(d.channel))
            morphManager.SetMorphValue(d.shape, d.weighted ? *v * faceFXWeight : *v);
}

// Clears the stored values only; the face changes when the drives are next applied.
void FaceFXControllerScript_Base::ZeroChannels(std::span<const MorphDrive> drives)
{
    for (const auto& d : drives)
        if (float* v = Channel(d.channel))
            *v = 0;
}

void FaceFXControllerScript_Base::Start()
{
    if (!bIsInitialized)
        initalizeController();
}

// The component references have to be fetched before initializeAnims, which looks its clips up
// through them. The inverse curve is requested here so that it is built now and not during the
// first pose.
void FaceFXControllerScript_Base::initalizeController()
{
    bIsInitialized = true;
    engine::Debug::Log("Initializing FaceFX Controller.");
    play_state = play_state_enum::READY;
    animationComponent = engine::Ref<engine::Animation>(GetComponent<engine::Animation>());
    audioComponent = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    inverse_hermite();
    initializeAnims();
    initializeMorphs();
    engine::Animation* player = animationComponent.Get();
    if (engine::AnimationState* loop = player ? player->state(kReferencePoseClip) : nullptr) {
        loop->SetLayer(FACEFX_REFERENCEPOSE_LAYER);
        loop->SetWrapMode(engine::WrapMode::ClampForever);
        player->Play(kReferencePoseClip);
    } else {
        engine::Debug::LogError("No facefx_loop_anim animation found for " + gameObject()->name() +
                                ".  Did you forget to import a FaceFX XML file?");
    }
}

void FaceFXControllerScript_Base::initializeAnims()
{
    for (const auto& name : GetBonePoseArrayList())
        initializeAnim(name);
}

// Prepares a pose clip to be a still, additive layer at full weight: its speed is 0, and its
// strength comes from the time playPoseAnim picks. Returns false for a clip the player does not
// have, which initializeAnims passes over.
bool FaceFXControllerScript_Base::initializeAnim(const std::string& name)
{
    engine::Animation* player = animationComponent.Get();
    engine::AnimationState* s = player ? player->state(name) : nullptr;
    if (!s)
        return false;
    s->SetLayer(FACEFX_BONEPOSE_LAYER);
    s->SetBlendMode(engine::AnimationBlendMode::Additive);
    s->SetWrapMode(engine::WrapMode::ClampForever);
    s->SetEnabled(true);
    s->SetWeight(1);
    s->SetNormalizedSpeed(0);
    return true;
}

void FaceFXControllerScript_Base::initializeMorphs()
{
    // Starting from an empty manager keeps a repeated initialisation from registering the same
    // shapes twice.
    morphManager = MorphTargetManager();
    for (auto* smr : GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
        const auto& mesh = smr->sharedMesh();
        for (int i = 0; mesh && i < mesh->blendShapeCount(); ++i)
            morphManager.AddMorphTarget(mesh->GetBlendShapeName(i), smr, i);
    }
}

void FaceFXControllerScript_Base::PlayAnim(const std::string& animName,
                                           std::shared_ptr<engine::AudioClip> animAudio)
{
    StartCoroutine(PlaySequence(animName, std::move(animAudio)));
}

// The times are reset before the clip starts, since audio_start_time is itself a field the clip
// can write. An unknown clip ends the sequence before any audio plays.
engine::Routine FaceFXControllerScript_Base::PlaySequence(std::string animName,
                                                          std::shared_ptr<engine::AudioClip> animAudio)
{
    if (!bIsInitialized)
        initalizeController();
    anim_eval_time = 0;
    audio_start_time = 0;
    if (!animAudio)
        engine::Debug::Log("Audio is null!");
    animation_name = animName;
    audio_clip = std::move(animAudio);
    if (animName.empty()) {
        engine::Debug::Log("No animation passed into PlayAnim.  Playing audio.");
        PlayAudioFunction();
        co_return;
    }
    engine::Animation* player = animationComponent.Get();
    engine::AnimationState* s = player ? player->state(animName) : nullptr;
    if (!s) {
        engine::Debug::Log("The animation " + animName + " does not exist on " + gameObject()->name() + ".");
        co_return;
    }
    engine::Debug::Log("playing anim " + animName);
    s->SetSpeed(0);
    s->SetTime(0);
    s->SetLayer(FACEFX_ANIMATION_LAYER);
    player->Play(animName);
    if (player->state(animName + EVENT_TRACK_NAME))
        player->Play(animName + EVENT_TRACK_NAME);
    // Waiting a frame gives the player a chance to sample the clip at time 0 before Update
    // compares against audio_start_time.
    co_yield engine::NextFrame{};
    play_state = play_state_enum::PRE_AUDIO;
}

// A source that is already playing keeps its current clip, so call StopAnim first to replace a
// running line.
void FaceFXControllerScript_Base::PlayAudioFunction()
{
    engine::AudioSource* audio = audioComponent.Get();
    if (!audio)
        return;
    if (audio->isPlaying()) {
        engine::Debug::Log("Audio is already playing!");
        return;
    }
    audio->SetClip(audio_clip);
    audio->Play();
}

void FaceFXControllerScript_Base::StopAnim()
{
    if (engine::AudioSource* audio = audioComponent.Get())
        audio->Stop();
    play_state = play_state_enum::READY;
}

// StopAnim leaves the state at READY, where Update returns early, so the reset values must be
// pushed to the face here. The reset has to precede the two drive calls.
void FaceFXControllerScript_Base::Skip()
{
    StopAnim();
    ResetValues();
    playPoseAnims();
    playMorphAnims();
}

void FaceFXControllerScript_Base::Pause()
{
    if (engine::Animation* player = animationComponent.Get())
        for (const auto& s : player->states())
            s->SetSpeed(0);
    if (engine::AudioSource* audio = audioComponent.Get())
        audio->Pause();
    paused = true;
}

void FaceFXControllerScript_Base::Resume()
{
    if (engine::Animation* player = animationComponent.Get())
        for (const auto& s : player->states())
            s->SetSpeed(1);
    if (engine::AudioSource* audio = audioComponent.Get())
        audio->UnPause();
    paused = false;
}

// The value is a wanted pose weight, converted into a clip time by the inverse curve. Without that
// step the clip's easing would distort it: a weight of 0.15625 belongs at time 0.25, not 0.15625.
void FaceFXControllerScript_Base::playPoseAnim(const std::string& animName, float val)
{
    engine::Animation* player = animationComponent.Get();
    if (engine::AnimationState* s = player ? player->state(animName) : nullptr) {
        s->SetNormalizedTime(inverse_hermite().Evaluate(val));
        s->SetNormalizedSpeed(0);
    }
}

float FaceFXControllerScript_Base::StateTime() const
{
    engine::Animation* player = animationComponent.Get();
    engine::AnimationState* s = player ? player->state(animation_name) : nullptr;
    return s ? s->length() : 0;
}

// Advances the clock by frame time, then lets the audio override it while sound is playing. The
// order matters: without audio, or after it ends, the frame-time value simply stands and the
// animation runs on to its end.
void FaceFXControllerScript_Base::Update()
{
    engine::Animation* player = animationComponent.Get();
    engine::AnimationState* s = player ? player->state(animation_name) : nullptr;
    if (play_state == play_state_enum::READY || !s)
        return;
    if (!paused)
        anim_eval_time += engine::Time::deltaTime();
    engine::AudioSource* audio = audioComponent.Get();
    // The clip's own time is the one set by an earlier Update. The state moves on at once, so the
    // block below runs in the same call; if the source did not start, it goes straight to
    // POST_AUDIO.
    if (play_state == play_state_enum::PRE_AUDIO && s->time() >= audio_start_time) {
        PlayAudioFunction();
        play_state = play_state_enum::AUDIO_SYNC;
    }
    if (play_state == play_state_enum::AUDIO_SYNC) {
        if (audio && audio->isPlaying()) {
            if (audio->clip() && audio->time() < audio->clip()->length())
                anim_eval_time = audio->time() + audio_start_time;
        } else {
            play_state = play_state_enum::POST_AUDIO;
        }
    }
    const float length = s->length();
    // There is no return here, so the poses and morphs are driven once more in the update that
    // ends the line.
    if (play_state == play_state_enum::POST_AUDIO && anim_eval_time >= length)
        play_state = play_state_enum::READY;
    if (anim_eval_time <= length)
        s->SetTime(anim_eval_time);
    detectAndFixDeactivatedSceneObject();
    playPoseAnims();
    playMorphAnims();
}

// The reference clip is clamped forever, so finding it not playing is taken as a sign that
// playback was interrupted. It is restarted and the pose clips are enabled again, before Update
// drives them in the same call.
void FaceFXControllerScript_Base::detectAndFixDeactivatedSceneObject()
{
    engine::Animation* player = animationComponent.Get();
    if (!player || player->IsPlaying(kReferencePoseClip))
        return;
    if (engine::AnimationState* loop = player->state(kReferencePoseClip)) {
        loop->SetLayer(FACEFX_REFERENCEPOSE_LAYER);
        loop->SetWrapMode(engine::WrapMode::ClampForever);
        player->Play(kReferencePoseClip);
    }
    for (const auto& name : GetBonePoseArrayList())
        if (engine::AnimationState* pose = player->state(name)) {
            pose->SetEnabled(true);
            pose->SetWeight(1);
        }
}

} // namespace roleplay
