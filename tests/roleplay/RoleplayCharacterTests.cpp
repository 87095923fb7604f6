/*
 * Plays dialogue lines on a role-play character in a simulated engine and checks its emotion,
 * gaze, voice and face animation over time. The fixture writes short audio files to a temporary
 * folder, loads them with the sample face animations and steps once so the character can start. A
 * test then passes an entry with a cue and an audio name to LoadResponse, advances the clock and
 * reads the animator, the recorded look calls and the audio source. The remaining tests cover how
 * audio names are parsed, how long an emotion lasts and what the sample cast's prefabs contain.
 */
#include "FaceFixtures.h"
#include "devserver/ContentWorld.h"
#include "engine/Lifetime.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/RawImage.h"
#include "model/records/GameData.h"
#include "platform/dialogue/Actor.h"
#include "platform/dialogue/DialogueEntry.h"

#include <gtest/gtest.h>

using namespace roleplay;
using namespace facetest;
using engine::LogType;
using engine::testing::TestDriver;

namespace {

// Sets just the cue and the audio field; the bracketed audio value has to be written out by the
// caller.
dialogue::DialogueEntry Line(const std::string& cue, const std::string& audioFiles)
{
    dialogue::DialogueEntry e;
    e.fields.SetValue("Emotional Cue", cue);
    e.fields.SetValue("Audio Files", audioFiles);
    return e;
}

std::string SampleFaces()
{
    return devserver::ContentWorld::DefaultFolder() + "/roleplay/season-two-visit-faces.xml";
}

// Each test gets a new fixture, so no trigger, look call or log entry carries over from another
// test.
class Character : public ::testing::Test {
public:
    // The order matters: the camera and the audio files exist before the character is made and
    // loads its assets, and the component pointers are fetched after the step that starts it.
    void SetUp() override
    {
        auto* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag(engine::Camera::kMainCameraTag);
        camera->AddComponent<engine::Camera>();
        // The two lengths differ so that a test can tell from the clip's length which line is
        // speaking.
        folder.WriteOgg("line_01.ogg", 1.0);
        folder.WriteOgg("line_02.ogg", 2.0);
        character = MakeCharacter();
        GameData game;
        game.XmlAnimation = std::make_shared<ContentfulAsset>();
        game.XmlAnimation->filePath = SampleFaces();
        game.AudioArchive = std::make_shared<ContentfulAsset>();
        // The archive's path is the temporary folder itself, so the lines are looked up among the
        // files written above.
        game.AudioArchive->filePath = folder.path.string();
        character->LoadAllAssets(game);
        driver.Step(); // the character starts after its import
        animator = character->characterAnimator();
        look = character->lookController();
        audio = character->GetComponent<engine::AudioSource>();
        player = character->GetComponent<engine::Animation>();
    }
    float EmotionWeight() const { return animator->GetLayerWeight(animator->GetLayerIndex("emotion")); }
    // Gives an empty name when nothing was looked at yet, as back() on an empty list is undefined.
    std::string LastLook() const { return look->calls().empty() ? "" : look->calls().back().name; }

    // Declared first, so the engine exists before the character and outlives the other members.
    // The raw pointers below do not own what they point to.
    TestDriver driver;
    TempFolder folder;
    RoleplayCharacterV2* character{};
    engine::Animator* animator{};
    platform::LookTargetController* look{};
    engine::AudioSource* audio{};
    engine::Animation* player{};
};

} // namespace

TEST_F(Character, ConstructMovesTheLayerNamesAndFadesTheImage)
{
    // The layer must have its name before Construct, which is given "Slot1" and has to arrive at
    // layer 8, for the nested head bone as well as the root.
    driver.engine().SetLayerName(8, "Slot1");
    dialogue::Actor actor;
    actor.fields.SetValue("Name", "Vendrae");
    actor.fields.SetValue("Description", "Ms. Vendrae");
    auto* image = engine::GameObject::Create("Portrait")->AddComponent<engine::RawImage>();
    character->Construct(actor, "Slot1", image);
    EXPECT_EQ(character->DisplayName(), "Ms. Vendrae");
    EXPECT_EQ(character->gameObject()->layer(), 8);
    EXPECT_EQ(character->transform()->Find("Rig/Neck/Head")->gameObject()->layer(), 8);
    EXPECT_EQ(character->ImageRenderedBy(), image);
    // Half the alpha is left after 0.05 s and none after 0.12 s, which fits a fade of about 0.1 s.
    // The wide tolerance allows for whole frames.
    driver.Advance(0.05);
    EXPECT_NEAR(image->alpha(), 0.5f, 0.15f);
    driver.Advance(0.07);
    EXPECT_FLOAT_EQ(image->alpha(), 0);
    character->Show(true);
    driver.Advance(0.27);
    EXPECT_FLOAT_EQ(image->alpha(), 1);

    // An empty description falls back to the actor's name.
    actor.fields.SetValue("Description", "");
    character->Construct(actor, "Slot1", nullptr);
    EXPECT_EQ(character->DisplayName(), "Vendrae");
    character->Show(false); // without an image: nothing
    EXPECT_TRUE(look->playerEyeCenter());
}

TEST_F(Character, ALineShowsItsEmotionSpeaksAndReturnsToIdle)
{
    EXPECT_TRUE(player->IsPlaying("facefx_loop_anim"));
    // The face import has already added this state under the character's name plus the lower-cased
    // audio name.
    ASSERT_TRUE(player->state("Vendrae_line_01"));
    EXPECT_EQ(character->LoadResponse(Line("Happy", "[Audio/Line_01.wav]")), 0);
    // The trigger is the cue in lower case, and it fires within LoadResponse, before any frame
    // passes.
    EXPECT_EQ(animator->triggerHistory().back(), "happy");
    ASSERT_EQ(LastLook(), "LookAtPlayer");
    EXPECT_FLOAT_EQ(look->calls().back().duration, -1);
    EXPECT_FLOAT_EQ(look->calls().back().headLatency, 0.075f);

    // Speech may start some frames after the call, so the test polls for it instead of expecting
    // it at once.
    ASSERT_TRUE(driver.RunUntil([&] { return audio->isPlaying(); }, 1));
    // The field says Line_01.wav, yet the file played is line_01.ogg: the name is lower-cased and
    // the extension replaced.
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "--------- Audio clip path name: file://" +
                                                        (folder.path / "line_01.ogg").string()));
    EXPECT_NEAR(audio->clip()->length(), 1.0f, 1e-3);
    EXPECT_TRUE(player->IsPlaying("Vendrae_line_01"));
    EXPECT_TRUE(animator->GetBool("talkingEyes"));
    // Time at which speech was noticed; the wait for the end of the line is measured from here.
    const double spoke = driver.engine().time().time;
    // The emotion layer drops from 1 to 0.75 while speaking. Halfway, at 0.125 s, it is near
    // 0.875, and by 0.275 s it has settled.
    driver.Advance(0.125);
    EXPECT_NEAR(EmotionWeight(), 0.875f, 0.06f); // tweens start the frame after their call
    driver.Advance(0.15);
    EXPECT_FLOAT_EQ(EmotionWeight(), 0.75f);
    EXPECT_EQ(LastLook(), "LookAtPlayer");
    EXPECT_GT(*character->Channel("open"), 0); // the face animation runs

    // After the audio's length: the idle look and the full emotion layer.
    driver.Advance(1.0 - (driver.engine().time().time - spoke) + 0.05);
    // The clock now stands about 1.05 s after the start of speech, just past the one-second clip.
    EXPECT_EQ(LastLook(), "LookAroundIdly");
    EXPECT_FALSE(animator->GetBool("talkingEyes"));
    driver.Advance(0.3);
    EXPECT_FLOAT_EQ(EmotionWeight(), 1);
}

TEST_F(Character, LinesWithoutCueOrWithoutUsableAudio)
{
    // Without a cue the whole line is skipped, even though its audio file exists.
    character->LoadResponse(Line("", "[Audio/Line_01.wav]"));
    driver.Steps(3);
    EXPECT_TRUE(animator->triggerHistory().empty());
    EXPECT_TRUE(look->calls().empty());
    EXPECT_FALSE(audio->isPlaying());

    // In turn: empty brackets, an empty field, a wrong folder, a subfolder form without "_" and a
    // name with a space.
    for (const char* files :
         {"[]", "", "[Sounds/line_01.wav]", "[Audio/M3/Line.wav]", "[Audio/Line 01.wav]"}) {
        SCOPED_TRACE(files);
        // Cleared on each pass, so a warning from the previous value cannot satisfy the check
        // below.
        driver.log().Clear();
        character->LoadResponse(Line("Angry", files));
        driver.Steps(3);
        EXPECT_EQ(animator->triggerHistory().back(), "angry"); // the emotion still plays
        EXPECT_TRUE(driver.log().Contains(LogType::Warning, "Invalid online assets: "));
        EXPECT_FALSE(audio->isPlaying());
    }
    // A missing file: the emotion plays, nothing is spoken and nothing is logged as wrong.
    driver.log().Clear();
    // The name is well formed but SetUp wrote no such file. As nothing is spoken, no end of line
    // follows and the gaze stays on the player.
    character->LoadResponse(Line("Happy", "[Audio/Line_03.wav]"));
    driver.Steps(5);
    EXPECT_FALSE(audio->isPlaying());
    EXPECT_EQ(LastLook(), "LookAtPlayer");
    EXPECT_EQ(driver.log().Count(LogType::Warning) + driver.log().Count(LogType::Error), 0u);
}

TEST_F(Character, ALaterLineStopsTheEarlierAudioAndItsEndTimer)
{
    character->LoadResponse(Line("Happy", "[Audio/Line_01.wav]"));
    ASSERT_TRUE(driver.RunUntil([&] { return audio->isPlaying(); }, 1));
    const double first = driver.engine().time().time;
    driver.Advance(0.5);
    character->LoadResponse(Line("Thinking", "[Audio/Line_02.wav]"));
    // No frame has passed since LoadResponse, so the earlier audio is stopped inside the call
    // itself.
    EXPECT_FALSE(audio->isPlaying());
    // Counted after the second line's own look call, so a further call would have to come from the
    // first line's end timer.
    const size_t looks = look->calls().size();
    ASSERT_TRUE(driver.RunUntil([&] { return audio->isPlaying(); }, 1));
    EXPECT_NEAR(audio->clip()->length(), 2.0f, 1e-3);

    // Past the first line's end the second still speaks with the lowered emotion layer.
    driver.Advance(first + 1.2 - driver.engine().time().time);
    // The first line would have ended 1.0 s after it started and the clock is at 1.2 s. The second
    // began after 0.5 s at the earliest and lasts 2 s, so it is still speaking.
    EXPECT_EQ(look->calls().size(), looks);
    EXPECT_FLOAT_EQ(EmotionWeight(), 0.75f);
    EXPECT_TRUE(animator->GetBool("talkingEyes"));
    driver.Advance(1.5);
    EXPECT_EQ(LastLook(), "LookAroundIdly");

    // Skip cancels the end of the line as well.
    character->LoadResponse(Line("Happy", "[Audio/Line_01.wav]"));
    ASSERT_TRUE(driver.RunUntil([&] { return audio->isPlaying(); }, 1));
    character->Skip();
    EXPECT_FALSE(audio->isPlaying());
    // Counted after Skip, so a look call made by Skip itself does not matter. The 1.5 s that
    // follow outlast the one-second clip.
    const size_t afterSkip = look->calls().size();
    driver.Advance(1.5);
    EXPECT_EQ(look->calls().size(), afterSkip);
}

TEST(CharacterNames, AudioFilesGiveTheAnimationAndAudioNames)
{
    TestDriver driver;
    auto* character = MakeCharacter();
    struct Case {
        const char* value;
        const char* animation;
        const char* audio;
    };
    const Case cases[] = {
        {"[Audio/Line_04.wav]", "Vendrae_line_04", "line_04"},
        {"[AUDIO/LINE_04.OGG]", "Vendrae_line_04", "line_04"},
        {"[Audio/M3_E2/Line_04.wav]", "m3_e2_Vendrae_line_04", "line_04"},
        {"[Audio/M3/Line.wav]", "", ""}, // the second form needs a "_" and three parts
        {"[]", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::string value = c.value;
        // The caller picks the parser: a count above 1 goes to the New method, anything else to
        // the plain one.
        auto asset = RoleplayCharacterV2::CountDashSymbol(value) > 1
                         ? character->GetLipSyncAssetByDialogueEntryNew(value)
                         : character->GetLipSyncAssetByDialogueEntry(value);
        // The character's name keeps its capital while the parts taken from the path are
        // lower-cased; a subfolder such as M3_E2 goes in front of the name.
        EXPECT_EQ(asset.animation, c.animation);
        EXPECT_EQ(asset.audio, c.audio);
    }
    // A value outside the enum is written as its number. Reading a name back is case-sensitive and
    // gives an empty result when nothing matches.
    EXPECT_EQ(CharacterNameText(static_cast<CharacterName>(42)), "42");
    EXPECT_EQ(CharacterNameFromText("Brivey"), CharacterName::Brivey);
    EXPECT_FALSE(CharacterNameFromText("brivey"));
    EXPECT_FLOAT_EQ(character->CalculateEmotionDuration("emotion", true), 0);
}

TEST(CharacterNames, EmotionDurationIsTheLayersCurrentStateLength)
{
    TestDriver driver;
    auto options = CharacterTemplate::SampleOptions();
    options.emotionLength = 1.75f;
    auto* root = CharacterTemplate::Build(nullptr, CharacterName::Hollit, options);
    auto* character = root->GetComponent<RoleplayCharacterV2>();
    character->characterAnimator()->SetTrigger("happy");
    EXPECT_FLOAT_EQ(character->CalculateEmotionDuration("emotion", false), 1.75f);
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "Emotion duration: 1.75"));
    // An unknown layer gives 0 instead of failing.
    EXPECT_FLOAT_EQ(character->CalculateEmotionDuration("nope", false), 0);
}

TEST(CharacterTemplates, EachSampleCastMemberIsRegisteredWithWhatTheCharacterFinds)
{
    TestDriver driver;
    auto& resources = driver.engine().Extension<engine::Resources>();
    CharacterTemplate::RegisterSampleCast(resources);
    for (const char* name : {"Vendrae", "Hollit", "Voxa"}) {
        SCOPED_TRACE(name);
        auto prefab = resources.LoadPrefab(std::string("RolePlay/Characters/") + name);
        ASSERT_TRUE(prefab);
        auto* root = engine::Instantiate(prefab);
        auto* character = root->GetComponent<RoleplayCharacterV2>();
        ASSERT_TRUE(character);
        // The name must equal the last part of the prefab's path.
        EXPECT_EQ(character->Name(), name);
        EXPECT_TRUE(root->GetComponent<engine::AudioSource>());
        EXPECT_TRUE(root->GetComponent<engine::Animation>());
        auto* animator = character->characterAnimator();
        ASSERT_TRUE(animator);
        // A missing layer would give a negative index.
        EXPECT_GE(animator->GetLayerIndex("emotion"), 0);
        for (const char* parameter : {"talkingEyes", "happy", "neutral", "angry", "thinking"})
            EXPECT_TRUE(animator->HasParameter(parameter)) << parameter;
        EXPECT_TRUE(character->lookController());
        EXPECT_TRUE(root->GetComponentInChildren<platform::EyeAndHeadAnimator>());
        for (const char* bone : {"Neck", "Head", "Eye_L", "Eye_R"})
            EXPECT_TRUE(RoleplayCharacterV2::RecursiveFind(root->transform(), bone)) << bone;
        auto* face = root->GetComponentInChildren<engine::SkinnedMeshRenderer>();
        ASSERT_TRUE(face);
        EXPECT_EQ(face->sharedMesh()->blendShapeCount(), 30);
    }
    // Brivey is a valid CharacterName but not part of the sample cast, so loading its prefab gives
    // null.
    EXPECT_FALSE(resources.LoadPrefab("RolePlay/Characters/Brivey"));
}
