// The developer tools of the role-play: the lip-sync validation list, the animation dashboard,
// PlayAnim and the face-merge operations.
#include "devserver/MediaMaker.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "platform/dialogue/DialogueEntry.h"
#include "roleplay/character/RoleplayCharacterV2.h"
#include "roleplay/devtools/DebugBrivetAnimationsController.h"
#include "roleplay/devtools/FaceMergeTest.h"
#include "roleplay/devtools/LipsyncValidationButtonPresenter.h"
#include "roleplay/devtools/LipsyncValidationPresenter.h"
#include "roleplay/devtools/PlayAnim.h"
#include "roleplay/face/Morph_Brivet.h"
#include "services/ui/UiLayout.h"
#include "tests/roleplay/SessionRoleplayWorld.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using namespace session_roleplay_test;

// The audio field is the one field set here; a test that needs an emotion or a grade has to add
// it.
dialogue::DialogueEntry Entry(const std::string& audio)
{
    dialogue::DialogueEntry entry;
    entry.fields.SetValue(roleplay::fields::kAudioFiles, audio);
    return entry;
}

TEST(RoleplayDevTools, TheAnimationNameIsTheLowerCaseAudioName)
{
    struct Case {
        const char* audio;
        const char* name;
    };
    // Brackets, folder and extension go and the rest is lowered. Several files are joined without
    // a separator, so "[Audio/a.wav][b.ogg]" gives "ab". An empty list and an empty field both
    // give an empty name.
    for (const Case& c : {Case{"[Audio/Vendrae_Line_02.wav]", "vendrae_line_02"},
                          Case{"[vendrae_line_03.ogg]", "vendrae_line_03"}, Case{"[]", ""}, Case{"", ""},
                          Case{"[Audio/a.wav][b.ogg]", "ab"}}) {
        SCOPED_TRACE(c.audio);
        EXPECT_EQ(LipsyncValidationPresenter::GetAnimationName(Entry(c.audio)), c.name);
    }
}

// In the played scene: one button per recorded customer line, labelled without the speaker's name
// in its own letter case; a tap makes the customer speak that line.
TEST(RoleplayDevTools, TheValidationListHasAButtonPerRecordedCustomerLine)
{
    SessionRoleplayWorld world(SessionProject(1), true);
    // The archive path is set and the recordings are written before Start, so the scene finds them
    // when it loads. The device's own folder serves as the archive.
    world.game->AudioArchive = std::make_shared<ContentfulAsset>();
    world.game->AudioArchive->filePath = world.device.folder().string();
    // Recordings exist for the first two lines, the two this test makes the customer speak. Binary
    // mode keeps the bytes from being changed on platforms that translate line ends.
    for (const char* line : {"line_01.ogg", "line_02.ogg"})
        std::ofstream(world.device.folder() / line, std::ios::binary) << devserver::MediaMaker::Ogg(3, 0);
    ASSERT_TRUE(world.Start());
    auto* panel = world.presenter->_lipsyncValidationPanel.Get();
    ASSERT_NE(panel, nullptr);
    auto buttons = panel->GetComponentsInChildren<LipsyncValidationButtonPresenter>(true);
    std::vector<std::string> labels;
    for (auto* button : buttons)
        labels.push_back(button->GetComponentInChildren<engine::Text>(true)->text());
    // Compared in order as well as content; the tap further down relies on "line_02" being the
    // first button.
    EXPECT_EQ(labels, (std::vector<std::string>{"line_02", "line_03", "line_04", "line_09"}));

    auto* character = world.screen->CustomerCharacter();
    ASSERT_NE(character, nullptr);
    // The probe hangs under the same panel, so it is part of the later count. `buttons` was
    // collected earlier and still starts with "line_02".
    GameObject* go = UiLayout::AddButton("Probe", panel, "-")->gameObject();
    auto* probe = go->AddComponent<LipsyncValidationButtonPresenter>();
    // The leading "Vendrae" matches the speaker's name and is cut, leaving the underscore. The
    // lower-case "vendrae" at the end differs in case and stays.
    probe->Construct(character, "Vendrae_line_05_vendrae", Entry("[Audio/Line_05.wav]"));
    EXPECT_EQ(go->GetComponentInChildren<engine::Text>(true)->text(), "_line_05_vendrae")
        << "exact letter case";

    // Tapped while the customer speaks its first line, the line stops and the tapped one starts
    // with its emotion (CR 1A's "Happy").
    auto* clips = character->GetComponent<engine::Animation>();
    auto* voice = character->audioComponent.Get();
    ASSERT_NE(voice, nullptr);
    world.Continue();
    ASSERT_TRUE(world.RunToLine("E1"));
    // Both the face clip and the voice must be running before the tap; otherwise the check that
    // the voice stops would hold without proving anything.
    ASSERT_TRUE(
        world.driver.RunUntil([&] { return clips->IsPlaying("Vendrae_line_01") && voice->isPlaying(); }, 2));
    auto* animator = character->GetComponentInChildren<engine::Animator>(true);
    ASSERT_NE(animator, nullptr);
    // The history's length and the current clip are kept so that what the tap causes can be told
    // from what the first line had already done.
    const size_t triggers = animator->triggerHistory().size();
    const auto firstLine = voice->clip();
    ASSERT_NE(buttons.front()->LipsyncButton(), nullptr);
    // The click signal is raised directly, so this step does not depend on the button being
    // visible or uncovered.
    buttons.front()->LipsyncButton()->clicked().Emit();
    // Checked before any frame runs: the stop has to happen inside the click itself, not at the
    // next update.
    EXPECT_FALSE(voice->isPlaying()) << "the spoken line stops at the tap";
    world.driver.Step(2);
    ASSERT_GT(animator->triggerHistory().size(), triggers);
    // Leaving out the first letter lets the check accept a trigger spelled with "Happy" or
    // "happy".
    EXPECT_NE(animator->triggerHistory().back().find("appy"), std::string::npos)
        << animator->triggerHistory().back();
    EXPECT_TRUE(world.driver.RunUntil(
        [&] {
            // A playing voice alone would not do, since it could be the first line again; the clip
            // must have changed too.
            return clips->IsPlaying("Vendrae_line_02") && voice->isPlaying() && voice->clip() != firstLine;
        },
        2));

    // Three kinds of entry go in: one with an empty audio list, a null pointer and one with a
    // recording. Just the last may add a button, and the buttons already there, the probe among
    // them, must stay, hence `before + 1`.
    auto empty = Entry("[]");
    auto recorded = Entry("[Audio/Line_07.wav]");
    auto* validation = panel->GetComponent<LipsyncValidationPresenter>();
    const size_t before = panel->GetComponentsInChildren<LipsyncValidationButtonPresenter>(true).size();
    validation->ImportReponseNodes(character, {&empty, nullptr, &recorded});
    EXPECT_EQ(panel->GetComponentsInChildren<LipsyncValidationButtonPresenter>(true).size(), before + 1);
}

struct ToolScene {
    explicit ToolScene(const std::function<void(GameObject*)>& build)
    {
        // The build callback runs while the scene loads and receives a fresh canvas; one frame
        // follows so the new components can start. Tests let the callback fill their local
        // pointers, which are therefore ready once the constructor returns.
        driver.LoadScene("Tools", [build](engine::Scene&) { build(UiLayout::Canvas("Canvas", 0)); });
        driver.Step();
    }
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
};

TEST(RoleplayDevTools, TheDashboardHasOneButtonPerTrigger)
{
    engine::Animator* animator = nullptr;
    DebugBrivetAnimationsController* dashboard = nullptr;
    ToolScene scene([&](GameObject* canvas) {
        GameObject* character = GameObject::Create("Brivet");
        animator = character->AddComponent<engine::Animator>();
        // The animator has to know the triggers first, so they are declared from the dashboard's
        // own list of names and cannot drift from it.
        for (const char* name : DebugBrivetAnimationsController::kTriggerNames)
            animator->AddParameter(name, engine::Animator::ParameterType::Trigger);
        GameObject* go = UiLayout::Stretched("Dashboard", canvas);
        dashboard = go->AddComponent<DebugBrivetAnimationsController>();
        // The character and the button prefab are set during the build, before ToolScene runs its
        // first frame.
        dashboard->_brivetCharacter = character;
        dashboard->_animationButtonDebug = engine::Prefab([](engine::Transform* parent) {
            return UiLayout::AddButton("AnimationButton", parent->gameObject(), "-")->gameObject();
        });
    });
    auto buttons = dashboard->GetComponentsInChildren<engine::Button>(true);
    ASSERT_EQ(buttons.size(), 24u);
    EXPECT_EQ(buttons[15]->GetComponentInChildren<engine::Text>(true)->text(), "realSmile");
    // Buttons, labels and ids share one order: position 15 must be "realSmile" in the list of
    // buttons and in the list of ids, or a button would set off another animation than it names.
    EXPECT_EQ(dashboard->AnimationIds()[15], engine::Animator::StringToHash("realSmile"));
    buttons[15]->clicked().Emit();
    EXPECT_TRUE(animator->IsTriggerSet("realSmile"));
    // TriggerAnimation takes the hash of a name, not its position in the list.
    dashboard->TriggerAnimation(engine::Animator::StringToHash("worried"));
    EXPECT_TRUE(animator->IsTriggerSet("worried"));
}

TEST(RoleplayDevTools, PlayAnimReportsAMissingSetUpAndFaceMergeActsOnlyWhileRunning)
{
    // The flag picks which script PlayAnim expects on the character. Neither is added, so each
    // setting must report its own missing one.
    for (bool morph : {true, false}) {
        ToolScene scene([morph](GameObject*) {
            auto* anim = GameObject::Create("Character")->AddComponent<PlayAnim>();
            anim->IsMorphCharacter = morph;
            anim->animClip = "line_01";
        });
        EXPECT_TRUE(scene.driver.log().Contains(engine::LogType::Error,
                                                morph ? PlayAnim::kNoMorphScript : PlayAnim::kNoBonesScript));
    }

    engine::Animator* animator = nullptr;
    FaceMergeTest* merge = nullptr;
    ToolScene scene([&](GameObject*) {
        GameObject* go = GameObject::Create("TestCharacter");
        animator = go->AddComponent<engine::Animator>();
        animator->AddParameter("smile", engine::Animator::ParameterType::Trigger);
        merge = go->AddComponent<FaceMergeTest>();
        merge->facewareAnimator = animator;
        merge->facewareTrigger = "smile";
    });
    // While the component is disabled a direct call must not reach the animator. The same call
    // after enabling shows that the component, not the set-up, held it back.
    merge->SetEnabled(false);
    merge->TriggerAnimator();
    EXPECT_FALSE(animator->IsTriggerSet("smile")) << "not while stopped";
    merge->SetEnabled(true);
    merge->TriggerAnimator();
    EXPECT_TRUE(animator->IsTriggerSet("smile"));
    merge->StartFaceFX(); // without a face: nothing
    // No assertion follows: with an animator but no face, these two calls just have to return.
    merge->TriggerBoth();
}

} // namespace
