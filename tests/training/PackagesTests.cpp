// The more-packages screen and the season trailer, in the "Main" scene against the sample backend.
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/video/VideoPlayer.h"
#include "model/records/CompanyData.h"
#include "model/records/PackageWrapperContentModel.h"
#include "model/records/TrainingModuleData.h"
#include "tests/training/TrainingWorld.h"
#include "training/packages/MorePackageIntroductionPagePresenter.h"
#include "training/packages/MorePackagePresenter.h"
#include "training/packages/PackageInterestedSlidePopup.h"
#include "training/packages/PackageIntroductionPageScaleEffect.h"
#include "webviews/video/SeasonTrailerVideoPlayer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using training_test::TrainingWorld;

// The colour stays plain text here, so a test can also hand in one that is no colour at all, such
// as "greyish".
std::shared_ptr<PackageContentModel> Package(const std::string& id, const std::string& colour)
{
    auto package = std::make_shared<PackageContentModel>();
    package->ContentfulId = id;
    package->Name = "Package " + id;
    package->BackgroundColor = colour;
    package->NotificationContent = "Soon: " + id;
    return package;
}

// Counts the notices that exist at this moment, not those shown so far: the number falls again
// once a notice has slid out and gone.
size_t Notifications()
{
    return engine::FindObjectsOfType<PackageInterestedSlidePopup>().size();
}

class MorePackages : public ::testing::Test {
protected:
    // Opens the panel once the company offers "known" (which the trainee already likes), "new"
    // and "grey" (whose colour does not parse).
    MorePackagePresenter* Open()
    {
        // A failed step ends in null and not in a test failure of its own, so a test must assert
        // on the result before using it.
        if (!world.RunToTraining())
            return nullptr;
        auto core = world.Core();
        auto wrapper = std::make_shared<PackageWrapperContentModel>();
        wrapper->Packages = {Package("known", "#102030"), Package("new", "#3070a0"),
                             Package("grey", "greyish")};
        // Set before the panel opens, because the pages are built once from this list and in its
        // order: page 0 is "known", page 1 "new", page 2 "grey".
        core->GetCompanyData()->PackageWrapperContentfulData = wrapper;
        bool posted = false;
        // Gives the backend a record for "known" and waits for the answer. Opening the panel
        // earlier could show the page before the interest exists.
        core->PostPackageSubscription("known", true).Subscribe([&](const std::string&) { posted = true; });
        if (!world.RunUntil([&] { return posted; }, 10))
            return nullptr;
        // Forgets the requests made so far, the set-up post for "known" among them, so that later
        // counts cover what the panel sends.
        world.server.ClearRequests();
        world.Navigation()->OpenPanel("MorePackage");
        MorePackagePresenter* panel = nullptr;
        world.RunUntil(
            [&] {
                panel = engine::FindObjectOfType<MorePackagePresenter>();
                return panel && panel->IsConstructed();
            },
            10);
        // The wait may also end by running out of time with a panel found but not yet constructed,
        // hence the second check.
        return panel && panel->IsConstructed() ? panel : nullptr;
    }

    engine::Toggle* ToggleOf(MorePackagePresenter* panel, size_t page)
    {
        return panel->Pages().at(page)->_packageInterested.Get();
    }

    TrainingWorld world;
};

// All three toggles end on. "known" then matches its record and needs no request, while "new" and
// "grey" have no record and are created with one POST apiece. Nothing existing has changed, so no
// PUT may appear.
TEST_F(MorePackages, PagesShowTheKnownInterestAndLeavingSendsOnlyTheFinalChanges)
{
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->Pages().size(), 3u);
    EXPECT_TRUE(ToggleOf(panel, 0)->isOn());
    EXPECT_FALSE(ToggleOf(panel, 1)->isOn()) << "a package without a record starts off";
    EXPECT_FALSE(ToggleOf(panel, 2)->isOn());

    // Off then on again: the known interest again, so nothing is sent for it; turning off shows
    // no notice, turning on one.
    ToggleOf(panel, 0)->SetIsOn(false);
    EXPECT_EQ(Notifications(), 0u);
    ToggleOf(panel, 0)->SetIsOn(true);
    // One notice after two changes of the same toggle: switching off added none.
    EXPECT_EQ(Notifications(), 1u);
    ToggleOf(panel, 1)->SetIsOn(true);
    ToggleOf(panel, 2)->SetIsOn(true);
    // The notices for "known", "new" and "grey" together. No frame has run since the first, so
    // none has had time to leave.
    EXPECT_EQ(Notifications(), 3u);
    EXPECT_EQ(panel->CurrentSubscriptionStatus().size(), 3u) << "one record per page";
    EXPECT_TRUE(world.server.Requests("POST", "/PackageSubscriptions/New").empty())
        << "nothing before leaving";

    world.Navigation()->OpenPanel("Training");
    const std::string trainee = world.backend->TraineeId();
    // "known" was stored during the set-up, so a count of three means that both new records have
    // arrived.
    ASSERT_TRUE(
        world.RunUntil([&] { return world.backend->subscriptions().Packages(trainee).size() == 3; }, 10));
    // Gives a surplus request time to reach the server. Counting at once could miss a third POST
    // that was still on its way.
    world.Settle(10);
    // The outer parentheses keep the commas of the map type and its initialiser from being read as
    // further macro arguments.
    EXPECT_EQ((world.backend->subscriptions().Packages(trainee)),
              (std::map<std::string, bool>{{"grey", true}, {"known", true}, {"new", true}}));
    EXPECT_EQ(world.server.Requests("POST", "/PackageSubscriptions/New").size(), 2u);
    EXPECT_TRUE(world.server.Requests("PUT", "/PackageSubscriptions/Update").empty());
}

TEST_F(MorePackages, AColourThatDoesNotParseLeavesThePageAndGivesABlackNotice)
{
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    auto* grey = panel->Pages().at(2);
    const engine::Color before = grey->_packageThemeBackground->color();
    // "#3070a0" does parse: its blue part 0xa0 is 160, and 160 / 255 is about 0.627. This shows
    // that a readable colour reaches the page background.
    EXPECT_EQ(panel->Pages().at(1)->_packageThemeBackground->color().b,
              engine::Color(0x30 / 255.0f, 0x70 / 255.0f, 0xa0 / 255.0f, 1).b);
    ToggleOf(panel, 2)->SetIsOn(true);
    auto notices = engine::FindObjectsOfType<PackageInterestedSlidePopup>();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->_iconBackgroundImage->color(), engine::Color::black());
    EXPECT_EQ(grey->_packageThemeBackground->color(), before);
}

// The clock is moved by hand to 1.9, 2.5 and 3.2 seconds after the notice appears: still in place,
// moving right, gone. The slide must therefore begin between the first two moments and be over by
// the third.
TEST_F(MorePackages, ANoticeStaysTwoSecondsThenSlidesOutAndGoes)
{
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    ToggleOf(panel, 1)->SetIsOn(true);
    auto* notice = engine::FindObjectOfType<PackageInterestedSlidePopup>();
    ASSERT_NE(notice, nullptr);
    const float x = notice->transform()->position().x;
    world.driver->Advance(1.9);
    EXPECT_FLOAT_EQ(notice->transform()->position().x, x);
    world.driver->Advance(0.6);
    EXPECT_GT(notice->transform()->position().x, x);
    // From here the notice is expected to be destroyed, so the test counts the notices left and no
    // longer touches the pointer.
    world.driver->Advance(0.7);
    EXPECT_EQ(Notifications(), 0u);
}

// The same panel object serves both visits, so the pointer from the first stays in use after the
// panel was left and reopened.
TEST_F(MorePackages, ALaterVisitShowsTheBackendsInterestAgain)
{
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    world.Navigation()->OpenPanel("Training");
    // Changed elsewhere while the trainee was away.
    bool done = false;
    // Goes through the core model and not through a toggle, so the panel has no part in the
    // change. The wait that follows makes sure the backend holds it before the panel asks again.
    world.Core()->PutPackageSubscription("known", false).Subscribe([&](const std::string&) { done = true; });
    ASSERT_TRUE(world.RunUntil([&] { return done; }, 10));
    world.Navigation()->OpenPanel("MorePackage");
    // The toggle may still show the old state right after opening, until the backend's answer has
    // come in, so the test polls.
    ASSERT_TRUE(world.RunUntil([&] { return !ToggleOf(panel, 0)->isOn(); }, 10));
    EXPECT_EQ(panel->Pages().size(), 3u) << "the pages are built once";
    // A toggle moved by the backend's answer is not a choice of the trainee, and must leave no
    // record that would be sent on leaving.
    EXPECT_TRUE(panel->CurrentSubscriptionStatus().empty());
}

// The cases fit a scale of 1 - 0.1 * min(d, 650) / 650, with d the distance of x from the
// threshold on either side. At x = 865, d is 325 and the scale 0.95; at x = -110, d is 650 and the
// scale 0.9; at 2540 it stays 0.9.
TEST(PackagePageScale, FullAtTheThresholdAndSmallestFromSixHundredFiftyUnitsOn)
{
    engine::testing::TestDriver driver;
    auto* page = engine::GameObject::CreateWith<engine::RectTransform>("Page");
    auto* effect = page->AddComponent<PackageIntroductionPageScaleEffect>();
    effect->_distanceThreshold = 540;
    struct Case {
        float x;
        float scale;
    };
    for (const Case c :
         {Case{540, 1}, Case{540 + 325, 0.95f}, Case{540 - 650, 0.9f}, Case{540 + 2000, 0.9f}}) {
        page->transform()->SetPosition({c.x, 0, 0});
        // The effect works per frame, so a frame has to run after the page was moved before its
        // scale can be read.
        driver.Step();
        EXPECT_NEAR(page->transform()->localScale().x, c.scale, 1e-5) << c.x;
        EXPECT_NEAR(page->transform()->localScale().y, c.scale, 1e-5) << c.x;
        EXPECT_EQ(page->transform()->localScale().z, 0) << c.x;
    }
}

class SeasonTrailer : public ::testing::Test {
protected:
    // Season Two with a trailer in the cache, of `seconds` as the probe reads it.
    SeasonTrailerVideoPlayer* Open(double seconds)
    {
        // As in the packages fixture, null stands for a failed start and the tests assert on it.
        if (!world.RunToTraining())
            return nullptr;
        auto core = world.Core();
        auto module = core->FindModuleById(TrainingWorld::kSeasonTwo);
        core->SetCurrentTrainingModule(module);
        module->EndingDescription = "Season done";
        const auto file = std::filesystem::path(world.DataFolder()) / "trailer.mp4";
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the panel looks for it. Its content is no real video: the length comes from the
        // registration below.
        std::ofstream(file) << "movie";
        module->VideoUrl = "http://media/trailer.mp4";
        module->VideoData()->filePath = file.string();
        engine::VideoPlayer::RegisterMedia(file.string(), seconds);
        world.server.ClearRequests();
        world.Navigation()->OpenPanel(Category::SeasonTrailer, false);
        return engine::FindObjectOfType<SeasonTrailerVideoPlayer>();
    }

    // The defaults make an absent field count as a mismatch: a body without a module id yields -1,
    // and one without the flag yields the opposite of `played`.
    bool TrailerFlagSent(bool played)
    {
        for (const auto& body : world.Bodies("POST", "/v2/UserModuleProcesses/AddModuleProcess"))
            if (body.value("moduleId", -1LL) == TrainingWorld::kSeasonTwo &&
                body.value("isModuleTrailerPlayed", !played) == played)
                return true;
        return false;
    }

    TrainingWorld world;
};

TEST_F(SeasonTrailer, ACachedTrailerPlaysEndsAndShowsTheCallToActionFiveFramesLaterOnce)
{
    auto* trailer = Open(0.5);
    ASSERT_NE(trailer, nullptr);
    auto* player = trailer->_videoPlayer.Get();
    ASSERT_TRUE(world.RunUntil([&] { return player->isPlaying(); }, 5));
    EXPECT_EQ(world.Navigation()->currentPanel()->panelName, "SeasonTrailer");
    ASSERT_TRUE(world.RunUntil([&] { return TrailerFlagSent(true); }, 10));

    ASSERT_TRUE(world.RunUntil([&] { return !player->isPlaying(); }, 5));
    EXPECT_FALSE(trailer->_callToAction->activeSelf());
    // Four frames after the end the call-to-action is still hidden, and after six it shows. The
    // two checks enclose the fifth frame without depending on the exact frame in which the wait
    // above returned.
    world.driver->Steps(4);
    EXPECT_FALSE(trailer->_callToAction->activeSelf());
    world.driver->Steps(2);
    EXPECT_TRUE(trailer->_callToAction->activeSelf());
    EXPECT_EQ(trailer->_endingDescription->text(), "Season done");

    // A second end without a new start does nothing.
    trailer->_callToAction->SetActive(false);
    // Raises the player's end event by hand. The call-to-action was hidden just before, so a
    // second showing would be visible, and ten frames are well beyond the usual delay.
    player->loopPointReached().Emit(player);
    world.driver->Steps(10);
    EXPECT_FALSE(trailer->_callToAction->activeSelf());

    // Reopening starts again from the beginning, the call-to-action hidden; leaving releases
    // the picture.
    trailer->_callToAction->SetActive(true);
    // The call-to-action was switched on first, so finding it hidden after the reopening proves
    // that opening hides it.
    world.Navigation()->OpenPanel("Training");
    const int released = player->releaseCount();
    EXPECT_GE(released, 1);
    world.Navigation()->OpenPanel(Category::SeasonTrailer, false);
    EXPECT_FALSE(trailer->_callToAction->activeSelf());
    ASSERT_TRUE(world.RunUntil([&] { return player->isPlaying(); }, 5));
    // The first run stopped at the end of the 0.5 seconds; a time below 0.2 shows a fresh start
    // and not a resumed one.
    EXPECT_LT(player->time(), 0.2);

    engine::testing::UiDriver ui{*world.driver};
    // The Training panel's visit played the loading overlay, which catches touches while it fades.
    ASSERT_TRUE(world.WaitUntilTappable());
    ASSERT_TRUE(ui.Tap(trailer->_exitButton->gameObject()));
    EXPECT_EQ(world.Navigation()->currentPanel()->panelName, "Training");
    EXPECT_FALSE(player->isPlaying());
}

// Covers the case where preparation fails: without playback there is no end either, so the
// call-to-action must stay hidden while the exit still works.
TEST_F(SeasonTrailer, AFileThatCannotBePreparedNeverPlaysAndExitLeadsToTraining)
{
    auto* trailer = Open(0.5);
    ASSERT_NE(trailer, nullptr);
    // Another file in its place, which the probe does not know.
    trailer->_videoPlayer->SetUrl(world.DataFolder() + "/unknown.mp4");
    // Open runs no frame after opening the panel, so the file is exchanged before the registered
    // trailer can begin to play.
    trailer->_videoPlayer->Prepare();
    world.driver->Steps(30);
    EXPECT_FALSE(trailer->_videoPlayer->isPlaying());
    EXPECT_FALSE(trailer->_callToAction->activeSelf());
    engine::testing::UiDriver ui{*world.driver};
    ASSERT_TRUE(ui.Tap(trailer->_exitButton->gameObject()));
    EXPECT_EQ(world.Navigation()->currentPanel()->panelName, "Training");
}

} // namespace
