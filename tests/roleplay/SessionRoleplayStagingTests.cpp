/*
 * Plays the role-play scene frame by frame and checks how its customers are put on screen: their
 * slots and layers, the single and side-by-side views, the sliding marker, and the face import
 * with the reload after it. A test writes a project for one to four customers, builds a world
 * around it, then calls Load, or Start to go on to the first line. The presenter, staff and
 * runtime pointers are found during Load, so nothing may read them earlier. What the game needs,
 * such as audio or face files, is set on it before Load.
 */
#include "devserver/MediaMaker.h"
#include "engine/LayerMask.h"
#include "engine/animation/Animation.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "roleplay/character/RoleplayCharacterV2.h"
#include "roleplay/face/FaceFXControllerScript_Base.h"
#include "tests/roleplay/SessionRoleplayWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace session_roleplay_test;
using roleplay::RoleplayCharacterV2;

// Gives -1 when the component or its CanvasGroup is missing. The tests expect 0 or 1, so a missing
// view fails the comparison instead of passing as a hidden one.
float Alpha(engine::Component* on)
{
    auto* group = on ? on->GetComponent<engine::CanvasGroup>() : nullptr;
    return group ? group->alpha() : -1;
}

// Reads the image the character is drawn into, not the character itself, with the same -1 for
// anything missing.
float ImageAlpha(const RoleplayCharacterV2* character)
{
    return character && character->ImageRenderedBy() ? character->ImageRenderedBy()->alpha() : -1;
}

// The cast is unchecked: the foreground's transform has to be a RectTransform.
engine::Vector2 ForegroundSize(const SessionRoleplayWorld& world)
{
    return static_cast<engine::RectTransform*>(world.presenter->ForeGround()->transform())->sizeDelta();
}

// Looks at direct children alone and matches by object name, so renaming the portrait object
// brings the count to 0.
int Portraits(const RoleplayStaffController& staff)
{
    int count = 0;
    for (int i = 0; i < staff._avatarsParent->childCount(); ++i)
        count += staff._avatarsParent->GetChild(i)->gameObject()->name() == "AvatarPortrait";
    return count;
}

TEST(SessionRoleplayStaging, EachCustomerHasASlotLayerAndPictureAndTheViewFitsTheirNumber)
{
    struct Case {
        int customers;
        const char* layout;
    };
    // The empty layout name is never compared: with one customer the test expects no layout at
    // all.
    const Case cases[] = {{1, ""}, {2, "DoubleView"}, {3, "TripleView"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customers);
        // Built inside the loop, so each case's driver and session are gone before the next case
        // creates its own.
        SessionRoleplayWorld world(SessionProject(c.customers));
        world.Load();
        auto* staff = world.staff;
        ASSERT_EQ(staff->StaffCount(), static_cast<size_t>(c.customers));
        EXPECT_EQ(staff->IsMultipleRoleplay(), c.customers > 1);
        for (int i = 0; i < c.customers; ++i) {
            auto* character = staff->Staff(kCustomers[i].name);
            ASSERT_NE(character, nullptr) << kCustomers[i].name;
            // Slots start at layer 8: with three customers, Vendrae, Hollit and Colmuth get layers
            // 8, 9 and 10, named Slot1 to Slot3. The same index picks the render texture, so
            // layer, name and picture must stay in step.
            EXPECT_EQ(character->gameObject()->layer(), 8 + i);
            EXPECT_EQ(engine::LayerMask::LayerToName(8 + i), "Slot" + std::to_string(i + 1));
            EXPECT_EQ(character->ImageRenderedBy(),
                      staff->_renderTextureCharacters[static_cast<size_t>(i)].Get());
        }
        EXPECT_EQ(staff->SelectedCoach(), staff->Staff("Vendrae")) << "the first customer is selected";
        auto* layout = staff->CurrentMultipleRenderTextures();
        if (c.customers == 1) {
            EXPECT_EQ(layout, nullptr);
            EXPECT_EQ(Portraits(*staff), 0);
        } else {
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->gameObject()->name(), c.layout);
            EXPECT_EQ(layout->GetSiblingIndex(), 0) << "behind the rest of its parent";
            EXPECT_EQ(Portraits(*staff), c.customers);
            EXPECT_TRUE(staff->_avatarSlideBar->gameObject()->activeSelf());
        }
        // Load runs a single frame after building the scene; the half second leaves time for a
        // fade to finish before the opacity is read.
        world.driver.Advance(0.5);
        // One customer is shown at once; of several, the first waits for its first line.
        EXPECT_FLOAT_EQ(ImageAlpha(staff->SelectedCoach()), c.customers == 1 ? 1.0f : 0.0f);
    }

    // Four is the most SessionProject can write, as kCustomers has four entries. The surplus
    // customer is dropped with an error while the first three stay, and no side-by-side layout is
    // chosen for them.
    SessionRoleplayWorld world(SessionProject(4));
    world.Load();
    EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Error, "Invalid number of coach"));
    EXPECT_EQ(world.staff->StaffCount(), 3u) << "one slot each: a fourth has nowhere to be drawn";
    EXPECT_EQ(world.staff->CurrentMultipleRenderTextures(), nullptr);
}

TEST(SessionRoleplayStaging, OneCustomerKeepsItsSingleViewWhateverTheProjectAsks)
{
    SessionRoleplayWorld world(SessionProject(1));
    ASSERT_TRUE(world.Start());
    // PlayTo continues through "E1" and "PC1" before tapping the answer, so the prompt's wish for
    // the side-by-side view has already come up when the view is checked.
    ASSERT_TRUE(world.PlayTo("UC 1A"));
    // "PC1" and its first answer ask for "Multiple".
    EXPECT_FALSE(world.staff->_avatarsParent->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(world.staff->_currentSingleRenderTextures.Get()), 1);
    // 650 is the foreground height of the single view; the side-by-side view uses 930.
    EXPECT_EQ(ForegroundSize(world), engine::Vector2(1080, 650));
    EXPECT_FALSE(world.staff->_avatarBigBar->gameObject()->activeSelf());
}

TEST(SessionRoleplayStaging, TwoCustomersSwitchViewsAndTheMarkerSlidesToTheOneSpoken)
{
    SessionRoleplayWorld world(SessionProject(2));
    ASSERT_TRUE(world.Start());
    auto* staff = world.staff;
    auto* vendrae = staff->Staff("Vendrae");
    auto* hollit = staff->Staff("Hollit");
    // The tap's result is ignored here; the wait for "E1" is what proves that the conversation
    // moved on.
    world.Continue();
    ASSERT_TRUE(world.RunToLine("E1"));
    world.driver.Advance(0.3);
    EXPECT_FLOAT_EQ(ImageAlpha(vendrae), 1) << "shown with its first line";

    // "PC1" asks for all customers side by side.
    world.Continue();
    ASSERT_TRUE(world.RunToLine("PC1"));
    EXPECT_FLOAT_EQ(Alpha(staff->_currentSingleRenderTextures.Get()), 0);
    EXPECT_FLOAT_EQ(Alpha(staff->CurrentMultipleRenderTextures()), 1);
    EXPECT_EQ(ForegroundSize(world), engine::Vector2(1080, 930));
    EXPECT_TRUE(staff->_avatarBigBar->gameObject()->activeSelf());

    // The answers are addressed to the second customer: it becomes the shown one.
    auto* marker = staff->_avatarSlideBar.Get();
    const float target =
        static_cast<engine::RectTransform*>(hollit->Avatar()->transform())->anchoredPosition().x;
    // If both portraits stood at the same x, the marker would be on target without moving and the
    // slide checks would prove nothing.
    ASSERT_NE(target,
              static_cast<engine::RectTransform*>(vendrae->Avatar()->transform())->anchoredPosition().x);
    world.Continue();
    ASSERT_TRUE(world.RunToMenu());
    EXPECT_EQ(staff->SelectedCoach(), hollit);
    // The two waits bracket the slide: after 0.1 s the marker must still be short of the target,
    // and after 0.27 s in all it must be there. A change to the slide's duration has to keep both
    // true.
    world.driver.Advance(0.1);
    EXPECT_NE(marker->anchoredPosition().x, target) << "still sliding";
    world.driver.Advance(0.17);
    EXPECT_FLOAT_EQ(marker->anchoredPosition().x, target);
    EXPECT_FLOAT_EQ(ImageAlpha(vendrae), 0) << "the other customer is hidden";

    // Asking for the shown one, or for nobody, changes nothing.
    const size_t tweens = engine::tween::Tween::Count(staff);
    // Hollit is already selected, the empty name matches nobody, and Voxa is the coach: an actor
    // of the project but not one of its customers.
    for (const char* name : {"Hollit", "", "Voxa"}) {
        staff->ChangeCoach(name);
        EXPECT_EQ(staff->SelectedCoach(), hollit) << name;
        EXPECT_EQ(engine::tween::Tween::Count(staff), tweens) << name;
    }

    // A customer's response is shown alone.
    ASSERT_TRUE(world.Pick("UC 1A"));
    // The limit of 1.2 s is tighter than the usual 3, so a response that is slow to appear fails
    // the test.
    ASSERT_TRUE(world.RunToLine("CR 1A", 1.2));
    EXPECT_FLOAT_EQ(Alpha(staff->_currentSingleRenderTextures.Get()), 1);
    EXPECT_FLOAT_EQ(Alpha(staff->CurrentMultipleRenderTextures()), 0);
    EXPECT_EQ(ForegroundSize(world), engine::Vector2(1080, 650));
    EXPECT_FALSE(staff->_avatarBigBar->gameObject()->activeSelf());
}

TEST(SessionRoleplayStaging, TheCustomersAreSwitchedOffAndOnAfterTheirFaceImportAndTalkAgain)
{
    SessionRoleplayWorld world(SessionProject(1), true);
    // The archive's path is a plain folder. "E1" asks for "[Audio/Line_01.wav]" and the folder
    // holds line_01.ogg, so folder, letter case and extension all differ between the project and
    // the disk.
    world.game->AudioArchive = std::make_shared<ContentfulAsset>();
    world.game->AudioArchive->filePath = world.device.folder().string();
    std::ofstream(world.device.folder() / "line_01.ogg", std::ios::binary)
        << devserver::MediaMaker::Ogg(0.5, 0);
    world.Load();
    auto* customer = world.staff->Staff("Vendrae");
    ASSERT_NE(customer, nullptr);
    auto* player = customer->GetComponent<engine::Animation>();
    ASSERT_NE(player->state(roleplay::FaceFXControllerScript_Base::kReferencePoseClip), nullptr)
        << "imported";
    engine::GameObject* object = customer->gameObject();

    int frames = 0;
    // The cap of 30 frames turns a switch that never happens into a failed check instead of an
    // endless loop.
    while (object->activeSelf() && frames < 30) {
        world.driver.Step();
        ++frames;
    }
    EXPECT_FALSE(object->activeSelf());
    // One frame of tolerance, because Load has already run a frame before the counting starts.
    EXPECT_NEAR(frames, RoleplayStaffController::kReloadFrames, 1);
    frames = 0;
    while (!object->activeSelf() && frames < 30) {
        world.driver.Step();
        ++frames;
    }
    EXPECT_TRUE(object->activeSelf());
    EXPECT_NEAR(frames, RoleplayStaffController::kReloadFrames, 1);
    // Sets the baseline for the end of the test: the loop is silent now, so finding it playing
    // later means that the line restarted it.
    EXPECT_FALSE(player->IsPlaying(roleplay::FaceFXControllerScript_Base::kReferencePoseClip))
        << "switching off stopped the clips";

    // Its first line brings the reference loop back under the spoken animation.
    ASSERT_TRUE(world.driver.RunUntil([&] { return world.runtime->IsSubtitleActive(); }, 3));
    world.Continue();
    ASSERT_TRUE(world.RunToLine("E1"));
    // Both clips must be playing at the same moment, so the spoken one is checked straight after
    // this wait without running more frames.
    EXPECT_TRUE(world.driver.RunUntil(
        [&] { return player->IsPlaying(roleplay::FaceFXControllerScript_Base::kReferencePoseClip); }, 1));
    EXPECT_TRUE(player->IsPlaying("Vendrae_line_01"));
}

// The customers of a staging import the same face file: it is read once for all of them, so a file
// that cannot be read is reported once.
TEST(SessionRoleplayStaging, TheCustomersShareOneReadingOfTheFaceFile)
{
    const char* customers[] = {"Vendrae", "Hollit", "Colmuth"};
    {
        // The inner block ends this world, with its driver and session, before the second one is
        // built.
        SessionRoleplayWorld world(SessionProject(3));
        world.game->XmlAnimation = std::make_shared<ContentfulAsset>();
        world.game->XmlAnimation->filePath = (world.device.folder() / "absent-faces.xml").string();
        world.Load();
        size_t reports = 0;
        // Counts by message text, so unrelated errors in the log do not disturb the result.
        for (const auto& entry : world.driver.log().Entries(engine::LogType::Error))
            reports += entry.message.find("Cannot import the face animation file") != std::string::npos;
        EXPECT_EQ(reports, 1u);
        // A failed import costs the customers their animations, not their place: all three are
        // still staffed.
        for (const char* name : customers) {
            ASSERT_NE(world.staff->Staff(name), nullptr) << name;
            EXPECT_TRUE(world.staff->Staff(name)->ImportedAnimations().empty()) << name;
        }
    }
    SessionRoleplayWorld world(SessionProject(3), true);
    world.Load();
    for (const char* name : customers) {
        auto* customer = world.staff->Staff(name);
        ASSERT_NE(customer, nullptr) << name;
        EXPECT_NE(customer->GetComponent<engine::Animation>()->state(
                      roleplay::FaceFXControllerScript_Base::kReferencePoseClip),
                  nullptr)
            << name;
    }
    // Each takes its own group of the file.
    EXPECT_FALSE(world.staff->Staff("Vendrae")->ImportedAnimations().empty());
    EXPECT_FALSE(world.staff->Staff("Hollit")->ImportedAnimations().empty());
    // Colmuth has no group in the file, yet passed the reference pose check above: that clip does
    // not depend on having a group.
    EXPECT_TRUE(world.staff->Staff("Colmuth")->ImportedAnimations().empty());
}

TEST(SessionRoleplayStaging, ACustomerGoneDuringTheReloadStaysGone)
{
    SessionRoleplayWorld world(SessionProject(1), true);
    world.Load();
    auto* customer = world.staff->Staff("Vendrae");
    ASSERT_NE(customer, nullptr);
    // With a reload of N frames, the customer goes off near frame N and comes back near 2N. N + 2
    // frames land between the two, so it is destroyed while switched off; the next N + 2 carry the
    // test past the moment it would have been switched on.
    world.driver.Steps(RoleplayStaffController::kReloadFrames + 2);
    engine::Destroy(customer->gameObject());
    world.driver.Steps(RoleplayStaffController::kReloadFrames + 2);
    EXPECT_EQ(world.staff->Staff("Vendrae"), nullptr);
    EXPECT_EQ(world.driver.log().Count(engine::LogType::Exception), 0u);
}

} // namespace
