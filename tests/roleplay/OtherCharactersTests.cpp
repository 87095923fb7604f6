// The lighter role-play characters: the 3D one without speech, the 2D picture customer and the
// body-animation character with its varied expressions.
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Image.h"
#include "platform/dialogue/Actor.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/eyehead/LookTargetController.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/character/Character.h"
#include "roleplay/character/InteractiveSimCharacter.h"
#include "roleplay/character/RoleplayCharacterV3.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The recording is given in the bracketed form the field uses, such as "[Audio/line_01.wav]"; "[]"
// stands for no recording. The title is fixed because no test here depends on it.
dialogue::DialogueEntry Entry(const std::string& cue, const std::string& audio)
{
    dialogue::DialogueEntry entry;
    entry.fields.SetValue("Title", "CR 1");
    entry.fields.SetValue(roleplay::fields::kEmotionalCue, cue);
    entry.fields.SetValue(roleplay::fields::kAudioFiles, audio);
    return entry;
}

// The length follows from samples divided by rate: 1.5 seconds are 24000 samples at 16000 a
// second.
std::shared_ptr<engine::AudioClip> Clip(float seconds)
{
    return engine::AudioClip::Create("line", static_cast<int>(seconds * 16000), 1, 16000);
}

// A rig under the character: an animator with the layer, the bool and the triggers, and a look
// controller.
struct Rig {
    engine::Animator* animator{nullptr};
    platform::LookTargetController* look{nullptr};
};

// The rig is a child of the character's object, not part of it. The base layer takes index 0, so
// the named layer is index 1, the number the tests use for its weight and state. Triggers are
// added as spelled, and a test must list every one its character may fire.
Rig AddRig(engine::GameObject* root, const std::string& layer, const std::vector<std::string>& triggers)
{
    auto* rig = engine::GameObject::Create("Rig", root->transform());
    Rig out;
    out.animator = rig->AddComponent<engine::Animator>();
    out.animator->AddLayer("Base Layer");
    const int index = out.animator->AddLayer(layer, 1);
    // Each layer gets a state of its own, so that a test can start both and later check where each
    // of them stands.
    out.animator->AddState(0, "idle", 2, true);
    out.animator->AddState(index, "still", 1, true);
    out.animator->AddParameter("talkingEyes", engine::Animator::ParameterType::Bool);
    for (const auto& trigger : triggers)
        out.animator->AddParameter(trigger, engine::Animator::ParameterType::Trigger);
    out.look = rig->AddComponent<platform::LookTargetController>();
    return out;
}

// Every test declares this first: the driver sets up the engine that the game objects and the
// resources are then taken from. Being declared first, it is also destroyed last.
struct Scene {
    engine::testing::TestDriver driver;
    Scene()
    {
        driver.LoadScene("Characters", [](engine::Scene&) {});
        driver.Step();
    }
};

} // namespace

// This character returns no length and never sets the talking flag, but it still fires the emotion
// trigger and turns to the player. It is never handed the rig, so the rig has to hang beneath it
// before the component starts.
TEST(OtherCharacters, TheSpeechlessCharacterFiresTheCueAsWrittenAndAnswersWhatItCannotDo)
{
    Scene scene;
    auto* go = engine::GameObject::Create("Customer");
    // Both spellings exist as triggers, so a lowered cue would fire without complaint and show up
    // only in the trigger history.
    Rig rig = AddRig(go, "emotion", {"Happy", "happy"});
    // Starts the emotion layer low, so that its return to full weight after the line can be seen.
    rig.animator->SetLayerWeight(1, 0.2f);
    auto* character = go->AddComponent<roleplay::RoleplayCharacterV3>();
    scene.driver.Step();

    dialogue::Actor actor;
    actor.fields.SetValue("Name", "Vendrae");
    actor.fields.SetValue("Description", "Ms. Vendrae");
    character->Construct(actor, "Slot1");
    // The shown name comes from the actor's description, not from its name.
    EXPECT_EQ(character->DisplayName, "Ms. Vendrae");

    EXPECT_EQ(character->LoadResponse(Entry("Happy", "")), 0);
    EXPECT_EQ(rig.animator->triggerHistory(), std::vector<std::string>{"Happy"}) << "not lowered";
    ASSERT_FALSE(rig.look->calls().empty());
    EXPECT_EQ(rig.look->calls().back().name, "LookAtPlayer");
    EXPECT_EQ(rig.look->calls().back().duration, -1);
    EXPECT_FLOAT_EQ(rig.look->calls().back().headLatency, 0.075f);
    EXPECT_FALSE(rig.animator->GetBool("talkingEyes"));
    // The layer's weight is checked only after some time has passed; 0.3 seconds are enough to
    // bring it from 0.2 to 1.
    scene.driver.Advance(0.3);
    EXPECT_FLOAT_EQ(rig.animator->GetLayerWeight(1), 1) << "the emotion layer back up";

    // A line without a cue leaves it still.
    EXPECT_EQ(character->LoadResponse(Entry("", "")), 0);
    EXPECT_EQ(rig.animator->triggerHistory().size(), 1u);

    // Capturing starts only now, so the two errors counted can come only from the two calls below.
    engine::LogCapture log;
    roleplay::ICharacter& asCharacter = *character;
    EXPECT_EQ(asCharacter.CalculateEmotionDuration("emotion", true), 0);
    asCharacter.Skip();
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "not implemented"));
}

// This customer has no rig: a cue selects a list of pictures, one of them is drawn at random, and
// the returned length is that of the recording alone.
TEST(OtherCharacters, ThePictureCustomerShowsAPictureOfTheCueAndGivesTheRecordingsLength)
{
    Scene scene;
    auto& resources = *engine::Resources::Current();
    // Registered without brackets and extension, the form to which "[Audio/line_01.wav]" has to be
    // reduced before it is looked up.
    resources.RegisterAudioClip("Audio/line_01", Clip(1.5f));
    auto* go = engine::GameObject::Create("Customer");
    auto* image = go->AddComponent<engine::Image>();
    auto* character = go->AddComponent<roleplay::InteractiveSimCharacter>();
    character->_customerEmotion = image;
    std::vector<std::shared_ptr<engine::Sprite>> happy;
    for (const char* name : {"happy-1", "happy-2", "happy-3"})
        happy.push_back(engine::Sprite::Placeholder(name, 8, 8));
    character->_customerEmotions = {{"Happy", happy},
                                    {"Angry", {engine::Sprite::Placeholder("angry", 8, 8)}}};

    std::set<std::string> shown;
    // Seeding before each call makes the draws repeatable. Twenty seeds must between them show all
    // three pictures; a change to the random generator or to the number of draws per call could
    // upset that without any fault in the character.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        EXPECT_FLOAT_EQ(character->LoadResponse(Entry("Happy", "[Audio/line_01.wav]")), 1.5f);
        shown.insert(image->sprite()->name());
    }
    EXPECT_EQ(shown, (std::set<std::string>{"happy-1", "happy-2", "happy-3"})) << "one of the cue's pictures";

    struct Case {
        const char* cue;
        const char* audio;
        float seconds;
        const char* picture; // after the call
    };
    // The cases share one image and run in order, so each expected picture builds on the one
    // before. The first shows "angry"; the cue without pictures and the line without a recording
    // must then leave it standing.
    const Case cases[] = {
        {"Angry", "[Audio/line_01.wav]", 1.5f, "angry"},
        {"Puzzled", "[Audio/line_01.wav]", 1.5f, "angry"}, // no pictures for the cue: the last stays
        {"Happy", "[]", 0, "angry"},                       // no recording: nothing at all
        {"Angry", "[Audio/x]", 0, "angry"},                // too short to hold a name: shown, not voiced
        {"Angry", "[Audio/missing.wav]", 0, "angry"},      // a recording the resources lack
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(character->LoadResponse(Entry(c.cue, c.audio)), c.seconds) << c.audio;
        EXPECT_EQ(image->sprite()->name(), c.picture) << c.cue << " " << c.audio;
    }

    engine::LogCapture log;
    EXPECT_EQ(static_cast<roleplay::ICharacter&>(*character).CalculateEmotionDuration("emotion", false), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "not implemented"));
    // Takes the clip out of the resources again, so that no later lookup finds it.
    resources.Unregister("Audio/line_01");
}

// A cue that names a class, such as neutral, is replaced by one of that class's expressions at
// random; any other cue is used as it is.
TEST(OtherCharacters, TheBodyCharacterVariesTheExpressionOfTheCuesClass)
{
    Scene scene;
    auto& resources = *engine::Resources::Current();
    resources.RegisterAudioClip("Audio/line_02", Clip(1));
    const std::vector<std::string> neutral{"blank", "relaxed", "soso"};
    // The rig needs a trigger for each expression that might be drawn, besides those for playing
    // the line.
    std::vector<std::string> triggers = neutral;
    for (const char* t : {"playResponse", "empty", "grumpy"})
        triggers.push_back(t);
    std::set<std::string> picked;
    std::vector<std::string> firstRun;
    // The first run records what each seed picks and the second must repeat it. Seeds start at 1,
    // hence the index of seed minus one.
    for (int run = 0; run < 2; ++run) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            auto* go = engine::GameObject::Create("Character");
            Rig rig = AddRig(go, "face", triggers);
            auto* character = go->AddComponent<roleplay::Character>();
            character->_characterAnimator = rig.animator;
            // Seeded after the rig and the character are made, right before the line, so nothing
            // drawn during their creation can shift the pick.
            engine::Random::InitState(seed);
            character->LoadResponse(Entry("neutral", "[Audio/line_02.wav]"));
            picked.insert(character->EmotionCue());
            if (run == 0)
                firstRun.push_back(character->EmotionCue());
            else
                EXPECT_EQ(character->EmotionCue(), firstRun[seed - 1]) << "the seed decides";
            // Removes the character before the next seed, so that the 24 of them don't pile up in
            // the scene.
            engine::Destroy(go);
        }
    }
    for (const auto& cue : picked)
        EXPECT_NE(std::find(neutral.begin(), neutral.end(), cue), neutral.end()) << cue;
    // Asks only for some variety, not for all three expressions, so the check does not hang on an
    // exact sequence of draws.
    EXPECT_GT(picked.size(), 1u);

    auto* go = engine::GameObject::Create("Character");
    Rig rig = AddRig(go, "face", triggers);
    auto* character = go->AddComponent<roleplay::Character>();
    character->_characterAnimator = rig.animator;
    character->LoadResponse(Entry("grumpy", "[Audio/line_02.wav]"));
    EXPECT_EQ(character->EmotionCue(), "grumpy") << "outside the classes the cue itself";
    // The cue is not just remembered but also fired on the animator.
    EXPECT_TRUE(rig.animator->IsTriggerSet("grumpy"));
    resources.Unregister("Audio/line_02");
}

// The line lasts as long as the longer of its body animation and its recording, and a missing one
// counts as zero. Swapping the animation into the slot must not disturb what the layers are
// playing.
TEST(OtherCharacters, TheBodyCharacterPlaysTheLineThroughItsSlotForTheLongerOfClipAndRecording)
{
    Scene scene;
    auto& resources = *engine::Resources::Current();
    auto* go = engine::GameObject::Create("Character");
    Rig rig = AddRig(go, "face", {"blank", "relaxed", "soso", "playResponse", "empty"});
    rig.animator->SetOverrideSlot(roleplay::Character::kOverrideSlot, "none");
    // Both layers start partway through, at 0.4 and 0.7, because a restart at zero would go
    // unnoticed had they begun there.
    rig.animator->Play("idle", 0, 0.4f);
    rig.animator->Play("still", 1, 0.7f);
    auto* character = go->AddComponent<roleplay::Character>();
    character->_characterAnimator = rig.animator;
    character->_lookController = rig.look;

    struct Case {
        std::optional<float> animation;
        std::optional<float> audio;
        float seconds;
    };
    // For example, an animation of 1 second with a recording of 3 gives 3, and a recording of 1.5
    // with no animation gives 1.5.
    const Case cases[] = {{2.0f, 1.0f, 2.0f},
                          {1.0f, 3.0f, 3.0f},
                          {std::nullopt, 1.5f, 1.5f},
                          {2.5f, std::nullopt, 2.5f},
                          {std::nullopt, std::nullopt, 0}};
    for (const auto& c : cases) {
        // Both are removed first, since a case without a clip registers nothing and would
        // otherwise find the one left by the case before.
        resources.Unregister("Animations/line_03");
        resources.Unregister("Audio/line_03");
        if (c.animation)
            resources.RegisterAnimationLength("Animations/line_03", *c.animation);
        if (c.audio)
            resources.RegisterAudioClip("Audio/line_03", Clip(*c.audio));
        EXPECT_FLOAT_EQ(character->PlayResponse("line_03", "line_03"), c.seconds);
        // The third case expects the trigger to be clear although the second has just set it and
        // no frame has passed. A call without an animation must therefore leave no earlier trigger
        // standing.
        EXPECT_EQ(rig.animator->IsTriggerSet("playResponse"), c.animation.has_value());
    }

    // The slot takes the line's clip, and every layer goes on where it was.
    resources.RegisterAnimationLength("Animations/line_03", 2.0f);
    // Taken as copies before the line is loaded, to be compared afterwards. No time passes in
    // between, so the positions must match and not merely come close.
    const auto base = rig.animator->GetCurrentAnimatorStateInfo(0);
    const auto face = rig.animator->GetCurrentAnimatorStateInfo(1);
    // The animation is found under the recording's bare name: "[Audio/line_03.wav]" leads to
    // Animations/line_03. The last case left no recording registered, so the 2 seconds come from
    // the animation alone.
    EXPECT_FLOAT_EQ(character->LoadResponse(Entry("neutral", "[Audio/line_03.wav]")), 2.0f);
    EXPECT_EQ(rig.animator->overrides().at("blankResponse"), "line_03");
    EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).fullPathHash, base.fullPathHash);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, base.normalizedTime);
    EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(1).fullPathHash, face.fullPathHash);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(1).normalizedTime, face.normalizedTime);
    EXPECT_TRUE(rig.animator->GetBool("talkingEyes")) << "talking";
    EXPECT_EQ(rig.look->mode(), platform::LookTargetController::Mode::LookingAtPlayer);
    // Goes just past the 2 seconds of the line, after which the character must look around again
    // and stop its talking eyes by itself.
    scene.driver.Advance(2.1);
    EXPECT_EQ(rig.look->mode(), platform::LookTargetController::Mode::LookingAroundIdly)
        << "the line is over";
    EXPECT_FALSE(rig.animator->GetBool("talkingEyes"));
    // No recording named: nothing plays.
    EXPECT_EQ(character->LoadResponse(Entry("neutral", "[]")), 0);
    resources.Unregister("Animations/line_03");
    resources.Unregister("Audio/line_03");
}
