/*
 * Runs the face controllers frame by frame at a fixed step and checks what reaches the mesh, the
 * bones and the audio source. A line with audio goes from READY through PRE_AUDIO and AUDIO_SYNC,
 * then POST_AUDIO if the clip outlasts the audio, and back to READY. Clips write channels on the
 * controller, playMorphAnims turns channels into blend shape weights, and pose channels set the
 * weight of additive bone clips. PlayAnim itself leaves the state at READY, so the tests step the
 * driver before they check a line's progress.
 */
#include "FaceFixtures.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/TestDriver.h"
#include "roleplay/face/Bones_FaceFXControllerScript_Setup.h"
#include "roleplay/face/Morph_Brivet.h"
#include "roleplay/face/Morph_FaceFXControllerScript_Setup.h"

#include <gtest/gtest.h>

using namespace roleplay;
using namespace facetest;
using engine::LogType;
using engine::testing::TestDriver;
using State = FaceFXControllerScript_Base::play_state_enum;

namespace {

// Frame time of the fixture's driver, so that frame counts in the tests convert to seconds: 12
// frames are 0.2 s.
constexpr double kStep = 1.0 / 60.0;

// One channel at 16000 samples a second, created by sample count: 0.5 s gives 8000 samples, and a
// fraction of a sample is cut off.
std::shared_ptr<engine::AudioClip> Audio(float seconds)
{
    return engine::AudioClip::Create("line", static_cast<int>(seconds * 16000), 1, 16000);
}

// A 1.0 s face animation: the mouth opens over the line; the audio starts `lead` s in.
std::shared_ptr<engine::AnimationClip> Line(float lead = 0)
{
    // Built by hand in the form the XML import produces, with the channels at the empty path and
    // kTAG as their type. The lead is a constant curve, so sampling it at any time in the clip
    // gives the same value.
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetCurve("", RoleplayCharacterV2::kTAG, "open",
                   engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}));
    clip->SetCurve("", RoleplayCharacterV2::kTAG, "audio_start_time",
                   engine::AnimationCurve::Constant(0, 1, lead));
    return clip;
}

int OpenShape(engine::SkinnedMeshRenderer& smr)
{
    return smr.sharedMesh()->GetBlendShapeIndex("open");
}

// Holds one character and direct pointers to the components that a line drives. SetUp can run
// again within a test, which points them all at a new character.
class FaceController : public ::testing::Test {
public:
    void SetUp() override
    {
        character = MakeCharacter();
        player = character->GetComponent<engine::Animation>();
        audio = character->GetComponent<engine::AudioSource>();
        face = character->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    }
    // Returns the state right after PlayAnim, before a frame has run. The clip is added first
    // because PlayAnim looks it up by name.
    State Play(float audioSeconds, float lead = 0)
    {
        player->AddClip(Line(lead), "Vendrae_line_01");
        character->PlayAnim("Vendrae_line_01", Audio(audioSeconds));
        return character->play_state;
    }

    TestDriver driver{{}, kStep};
    RoleplayCharacterV2* character{};
    engine::Animation* player{};
    engine::AudioSource* audio{};
    engine::SkinnedMeshRenderer* face{};
};

} // namespace

TEST_F(FaceController, TheLineFollowsTheAudioAndEndsWithTheLongerOfClipAndAudio)
{
    struct Case {
        float audioSeconds;
        double readyAt; // when the state is READY again
    };
    // readyAt is the longer of the two lengths: the 1.0 s clip outlasts 0.5 s of audio, and 1.5 s
    // of audio outlasts the clip.
    for (Case c : {Case{0.5f, 1.0}, Case{1.5f, 1.5}}) {
        SCOPED_TRACE(c.audioSeconds);
        // Each case needs a character that has not played yet, and the framework runs SetUp only
        // once for the whole loop.
        SetUp();
        EXPECT_EQ(Play(c.audioSeconds), State::READY);
        EXPECT_TRUE(player->IsPlaying("Vendrae_line_01"));
        // The first frame only enters PRE_AUDIO. The audio starts in the second, even with a lead
        // of 0.
        driver.Step();
        EXPECT_EQ(character->play_state, State::PRE_AUDIO);
        EXPECT_FALSE(audio->isPlaying());
        driver.Step();
        EXPECT_EQ(character->play_state, State::AUDIO_SYNC);
        EXPECT_TRUE(audio->isPlaying());
        // Taken in the frame that started the audio, so the end is measured from there and not
        // from PlayAnim.
        const double audioStart = driver.engine().time().time;

        // In sync, the state's time is the audio's position (plus the lead-in of 0).
        driver.Steps(12);
        EXPECT_NEAR(player->state("Vendrae_line_01")->time(), audio->time(), 1e-4);
        // The morph shows the channel sampled in the previous frame: one frame behind.
        const float open = *character->Channel("open");
        driver.Step();
        // Blend shape weights run from 0 to 100, so a channel of 0.2 shows as 20.
        EXPECT_NEAR(face->GetBlendShapeWeight(OpenShape(*face)), open * 100, 1e-3);

        bool sawPostAudio = false;
        // The 3 s limit makes a line that never returns to READY fail the check below instead of
        // hanging the run.
        while (character->play_state != State::READY && driver.engine().time().time - audioStart < 3) {
            driver.Step();
            sawPostAudio |= character->play_state == State::POST_AUDIO;
            // Beyond its end the state keeps its last time.
            EXPECT_LE(player->state("Vendrae_line_01")->time(), 1.0f + 1e-6);
        }
        EXPECT_EQ(character->play_state, State::READY);
        // POST_AUDIO is the stretch of clip left after the audio. With 1.5 s of audio the clip is
        // over first, so the line goes from AUDIO_SYNC straight to READY.
        EXPECT_EQ(sawPostAudio, c.audioSeconds < 1.0f);
        // States change on frames, so the end may be off by up to 2.5 frames, about 0.04 s.
        EXPECT_NEAR(driver.engine().time().time - audioStart, c.readyAt, 2.5 * kStep);
        EXPECT_FALSE(audio->isPlaying());
        // Clamp-forever: the channel holds its last sample.
        EXPECT_NEAR(*character->Channel("open"), 1.0f, 0.05f);
    }
}

TEST_F(FaceController, ALeadInStartsTheAudioOnceThePreviousFramesTimeReachedIt)
{
    Play(0.5f, 0.2f);
    driver.Step();
    ASSERT_EQ(character->play_state, State::PRE_AUDIO);
    // The lead reaches the character as a channel, from the clip's audio_start_time curve, and is
    // there after the first frame.
    EXPECT_FLOAT_EQ(character->audio_start_time, 0.2f);
    int frames = 0;
    while (!audio->isPlaying() && frames < 60) {
        // Read before the step, because the start is decided on the time that the previous frame
        // left behind.
        float before = player->state("Vendrae_line_01")->time();
        driver.Step();
        ++frames;
        if (audio->isPlaying())
            EXPECT_GE(before, 0.2f - 1e-5);
        else
            EXPECT_LT(before, 0.2f);
    }
    EXPECT_EQ(character->play_state, State::AUDIO_SYNC);
    // 0.2 s are 12 frames, and one more passes because the decision looks at the previous frame,
    // which makes about 13.
    EXPECT_NEAR(frames, 0.2 / kStep + 1, 1.5);
}

TEST_F(FaceController, PauseDuringSyncAndSkip)
{
    // The audio is much longer than the 10 frames stepped here, so the line is still in sync when
    // it is paused.
    Play(1.5f);
    driver.Steps(10);
    ASSERT_EQ(character->play_state, State::AUDIO_SYNC);
    character->Pause();
    // Pause must stop every state of the player, not just the line's.
    for (const auto& s : player->states())
        EXPECT_FLOAT_EQ(s->speed(), 0);
    driver.Step();
    // A paused source is not playing: the line goes on without its audio.
    EXPECT_EQ(character->play_state, State::POST_AUDIO);
    // Read after the change to POST_AUDIO. With all speeds at 0 the next frames must not move it,
    // and after Resume three frames add 0.05 s.
    const float held = character->anim_eval_time;
    driver.Steps(3);
    EXPECT_FLOAT_EQ(character->anim_eval_time, held);
    character->Resume();
    EXPECT_TRUE(audio->isPlaying());
    driver.Steps(3);
    EXPECT_NEAR(character->anim_eval_time, held + 3 * kStep, 1e-4);

    // Skip stops the audio and zeroes the face in the same call.
    *character->Channel("open") = 0.8f;
    *character->Channel("Head_Yaw_Pos") = 0.5f;
    // Applies the channels to the mesh without running a frame. The shape must stand at 80 first,
    // since otherwise the zero after Skip would prove nothing.
    character->playMorphAnims();
    ASSERT_NEAR(face->GetBlendShapeWeight(OpenShape(*face)), 80, 1e-3);
    character->Skip();
    EXPECT_EQ(character->play_state, State::READY);
    EXPECT_FALSE(audio->isPlaying());
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(OpenShape(*face)), 0);
    EXPECT_FLOAT_EQ(*character->Channel("Head_Yaw_Pos"), 0.5f); // pose channels keep their values
}

TEST_F(FaceController, MissingReferenceLoopAndTheBrowShapesName)
{
    // No XML was imported, so the reference loop is missing. That is logged as an error, but the
    // morph targets are set up all the same.
    character->initalizeController();
    EXPECT_TRUE(driver.log().Contains(
        LogType::Error,
        "No facefx_loop_anim animation found for Vendrae.  Did you forget to import a FaceFX XML file?"));
    // The mesh names it "BrowRaise"; the channel drives it as "BrownRaise".
    EXPECT_TRUE(character->morphManager.morphTargetDictionary.contains("BrownRaise"));
    EXPECT_FALSE(character->morphManager.morphTargetDictionary.contains("BrowRaise"));
    *character->Channel("BrownRaise") = 0.5f;
    // The weight scales the brow but not the tongue: 0.5 x 0.5 x 100 is 25, while tBack gives 0.5
    // x 100, which is 50.
    character->faceFXWeight = 0.5f;
    *character->Channel("tBack") = 0.5f;
    character->playMorphAnims();
    auto& mesh = *face->sharedMesh();
    EXPECT_NEAR(face->GetBlendShapeWeight(mesh.GetBlendShapeIndex("BrowRaise")), 25, 1e-4);
    EXPECT_NEAR(face->GetBlendShapeWeight(mesh.GetBlendShapeIndex("tBack")), 50, 1e-4); // tongue: unweighted
    // A driven channel without a shape warns on every application.
    auto* bare = MakeCharacter();
    // A mesh without blend shapes, put in place before initalizeController looks for them.
    bare->GetComponentInChildren<engine::SkinnedMeshRenderer>()->SetSharedMesh(
        std::make_shared<engine::Mesh>());
    bare->initalizeController();
    // Drops the messages of the setup, so that the 60 warnings come from the two calls below, 30
    // from each.
    driver.log().Clear();
    bare->playMorphAnims();
    bare->playMorphAnims();
    EXPECT_EQ(driver.log().Count(LogType::Warning), 60u);
    EXPECT_TRUE(
        driver.log().Contains(LogType::Warning, "Attempted to drive kiss morph target before adding it."));
}

TEST_F(FaceController, PoseChannelsAddTheirWeightOfTheDeltaAndSurviveDeactivation)
{
    TempFolder folder;
    // ImportXML alone is enough here: it makes the loop and the pose clips, and the line itself
    // comes from Line().
    ASSERT_TRUE(character->ImportXML(folder.Write("faces.xml", Actor(FaceGraph()))));
    driver.Step(); // starts: the reference loop plays, the pose clips are set up
    auto* head = character->transform()->Find("Rig/Neck/Head");
    ASSERT_TRUE(head);
    EXPECT_NEAR(head->localPosition().x, -0.1f, 1e-5);
    EXPECT_TRUE(player->IsPlaying("facefx_loop_anim"));
    // Additive, so that a pose adds its difference from the reference on top of the loop instead
    // of replacing it.
    EXPECT_EQ(player->state("facefx Head_Yaw_Pos")->blendMode(), engine::AnimationBlendMode::Additive);

    // The pose moves x from -0.1 to -0.5; a channel value w adds w of that.
    Play(2.0f);
    driver.Step(); // in READY the per-frame work waits for PRE_AUDIO
    // For a w of 0.25 the head's x is -0.1 - 0.4 x 0.25 = -0.2 and its rotation y is 0.0218. The
    // line has no Head_Yaw_Pos curve, so it does not overwrite the value set by hand.
    for (float w : {0.25f, 0.5f, 1.0f}) {
        *character->Channel("Head_Yaw_Pos") = w;
        driver.Step();
        EXPECT_NEAR(head->localPosition().x, -0.1f - 0.4f * w, 0.01f) << w;
        EXPECT_NEAR(head->localRotation().y, 0.0872f * w, 0.01f) << w;
    }

    // Deactivating stops every clip; the next frame's check restores the loop and the poses.
    character->gameObject()->SetActive(false);
    EXPECT_FALSE(player->IsPlaying("facefx_loop_anim"));
    character->gameObject()->SetActive(true);
    // Activating alone restarts nothing. The check that does belongs to the per-frame work, so a
    // line is started next and stepped.
    EXPECT_FALSE(player->IsPlaying("facefx Head_Yaw_Pos"));
    character->PlayAnim("Vendrae_line_01", Audio(1));
    driver.Steps(3);
    EXPECT_TRUE(player->IsPlaying("facefx_loop_anim"));
    EXPECT_TRUE(player->IsPlaying("facefx Head_Yaw_Pos"));
    // The channel still holds 1 from the last round of the loop, so the restored pose has its full
    // effect.
    EXPECT_NEAR(head->localPosition().x, -0.5f, 0.01f);
}

TEST_F(FaceController, PlayWithoutAnimationOrAudio)
{
    // An empty name plays the audio by itself, outside the line's states, so play_state stays
    // READY.
    character->PlayAnim("", Audio(0.5f));
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "No animation passed into PlayAnim.  Playing audio."));
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_EQ(character->play_state, State::READY);
    character->PlayAnim("Vendrae_line_77", Audio(0.5f));
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "Vendrae_line_77"));
    EXPECT_EQ(character->play_state, State::READY);

    // Without audio the animation runs on frame time to its end.
    audio->Stop();
    player->AddClip(Line(), "Vendrae_line_01");
    character->PlayAnim("Vendrae_line_01", nullptr);
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "Audio is null!"));
    // With no audio to follow, the line is in POST_AUDIO by the second frame, and one more second
    // covers the 1.0 s clip.
    driver.Steps(2);
    EXPECT_EQ(character->play_state, State::POST_AUDIO);
    driver.Advance(1.0);
    EXPECT_EQ(character->play_state, State::READY);
}

namespace {

// The mesh and the other components are in place before initalizeController runs, because it
// collects the blend shapes. T must be a component with that method, and shapes may be empty if a
// test needs no morphs.
template <class T> T* MakeRig(const std::vector<std::string>& shapes)
{
    auto* go = engine::GameObject::Create("Presenter");
    go->AddComponent<engine::AudioSource>();
    go->AddComponent<engine::Animation>();
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->blendShapeNames = shapes;
    engine::GameObject::Create("Head", go->transform())
        ->AddComponent<engine::SkinnedMeshRenderer>()
        ->SetSharedMesh(mesh);
    auto* c = go->AddComponent<T>();
    c->initalizeController();
    return c;
}

// Takes the mesh's own shape name, prefix included, which can differ from the name of the channel
// that drives it.
float Weight(engine::Component* c, const std::string& shape)
{
    auto* smr = c->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    return smr->GetBlendShapeWeight(smr->sharedMesh()->GetBlendShapeIndex(shape));
}

} // namespace

TEST(FaceSetups, BrivetWeightSparesTheTongueAndResetZeroesEveryChannel)
{
    TestDriver driver;
    // The channels lack the prefix, so the controller has to match talking_tBack to
    // headBlends.talking_tBack.
    auto* brivet = MakeRig<Morph_Brivet>(
        {"headBlends.talking_mouthOpen", "headBlends.talking_tBack", "headBlends.talking_aw"});
    *brivet->Channel("talking_mouthOpen") = 0.6f;
    *brivet->Channel("talking_tBack") = 0.6f;
    *brivet->Channel("talking_aw") = 0.6f;
    *brivet->Channel("Head_Yaw_Pos") = 0.6f;
    brivet->faceFXWeight = 0;
    brivet->playMorphAnims();
    EXPECT_FLOAT_EQ(Weight(brivet, "headBlends.talking_mouthOpen"), 0);
    EXPECT_NEAR(Weight(brivet, "headBlends.talking_tBack"), 60, 1e-4);
    EXPECT_FLOAT_EQ(Weight(brivet, "headBlends.talking_aw"), 0); // drives nothing
    EXPECT_EQ(brivet->animatedFields().size(), 41u);
    // This reset also clears pose channels such as Head_Yaw_Pos, which RoleplayCharacterV2 keeps
    // on Skip.
    brivet->ResetValues();
    EXPECT_FLOAT_EQ(*brivet->Channel("Head_Yaw_Pos"), 0);
    EXPECT_FLOAT_EQ(*brivet->Channel("talking_tBack"), 0);
}

TEST(FaceSetups, MorphSetupDrivesItsTwentyFiveShapesUnweighted)
{
    TestDriver driver;
    auto* setup = MakeRig<Morph_FaceFXControllerScript_Setup>({"m_expressions.m_expressions_FV_m0",
                                                               "m_expressions.m_expressions_Chew_m0",
                                                               "m_teeth.m_teeth_Up_tg_m0"});
    EXPECT_EQ(setup->animatedFields().size(), 107u); // 96 morph, 10 pose channels and the audio start
    // Set to show that this class ignores it: a channel of 0.4 still gives 40 and not 20.
    setup->faceFXWeight = 0.5f;
    *setup->Channel("m_expressions_FV_m0") = 0.4f;
    *setup->Channel("m_expressions_Chew_m0") = 1; // one of the undriven 71
    *setup->Channel("m_teeth_Up_tg_m0") = 0.2f;
    setup->playMorphAnims();
    EXPECT_NEAR(Weight(setup, "m_expressions.m_expressions_FV_m0"), 40, 1e-4);
    EXPECT_FLOAT_EQ(Weight(setup, "m_expressions.m_expressions_Chew_m0"), 0);
    EXPECT_NEAR(Weight(setup, "m_teeth.m_teeth_Up_tg_m0"), 20, 1e-4);
    // Skip keeps the channels: this class's reset is the base's.
    setup->Skip();
    EXPECT_FLOAT_EQ(*setup->Channel("m_expressions_FV_m0"), 0.4f);
}

TEST(FaceSetups, BonesSetupNamesItsTwentyTwoPoses)
{
    TestDriver driver;
    // No blend shapes are given, since only pose and channel names are checked here.
    auto* bones = MakeRig<Bones_FaceFXControllerScript_Setup>({});
    auto poses = bones->GetBonePoseArrayList();
    ASSERT_EQ(poses.size(), 22u);
    // The clip's name keeps the blank, while the channel checked below has an underscore in its
    // place.
    EXPECT_EQ(poses[9], "facefx Eyebrow Raise");
    EXPECT_EQ(poses.back(), "facefx Eyes_Pitch_Neg");
    EXPECT_TRUE(bones->animatedFields().Contains("Eyebrow_Raise"));
}
