/*
 * Runs the Badges screen with its three sections against a simulated backend. Each test opens it
 * through BadgesWorld with a catalogue and an unlock list, then taps, scrolls or calls the screen
 * and lets frames pass. Checks are made on the tiles and cards, on the shared badge objects and on
 * the requests the backend received. Status changes go from a card through the confirm popup to
 * the badge, the requests, the chart and the congratulations panel. Request checks first wait for
 * the expected number, then allow extra frames so that surplus ones are seen too.
 */
#include "engine/Resources.h"
#include "engine/testing/UiDriver.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgesModel.h"
#include "progress/badges/BadgeActivateConfirmPresenter.h"
#include "progress/badges/BadgeCongratsPresenter.h"
#include "progress/badges/BadgeItemDetailPresenterV2.h"
#include "progress/badges/BadgeItemPresenterV2.h"
#include "tests/progress/BadgesWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using badges_test::BadgesWorld;
using nlohmann::json;
using Tab = BadgeCategory;

// Module ids used by the badges below. The screen forms a group for each of these two modules,
// with the first ahead of the second.
constexpr long long kOne = BadgesWorld::kSeasonOne;
constexpr long long kTwo = BadgesWorld::kSeasonTwo;

// Proficiency in both modules (out of order), one cross-module and one of a module no programme
// holds; Progress and Application in mixed sort order.
json Catalogue()
{
    // The arguments are id, category, sort order, module and name. Module 0 means none, and 99
    // matches no programme. Tests patch entries by array position, for example index 5 for "R
    // three" with id 6, so the order of these lines matters.
    return json::array({BadgesWorld::Badge(1, "proficiency", 2, kOne, "P one b"),
                        BadgesWorld::Badge(2, "proficiency", 1, kOne, "P one a"),
                        BadgesWorld::Badge(3, "proficiency", 1, kTwo, "P two"),
                        BadgesWorld::Badge(4, "proficiency", 1, 0, "P none"),
                        BadgesWorld::Badge(5, "proficiency", 1, 99, "P elsewhere"),
                        BadgesWorld::Badge(6, "progress", 3, 0, "R three"),
                        BadgesWorld::Badge(7, "progress", 1, 0, "R one"),
                        BadgesWorld::Badge(8, "application", 2, 0, "A locked"),
                        BadgesWorld::Badge(9, "application", 1, 0, "A active")});
}

json Unlocks()
{
    // Badges 1, 4 and 7 are completed (status 1) and badge 9 is active (status 0); all four are
    // already viewed (2), so opening the screen has nothing to report. The badges without a record
    // are locked.
    return json::array({BadgesWorld::Unlock(1, kOne, 1, 2), BadgesWorld::Unlock(4, 0, 1, 2),
                        BadgesWorld::Unlock(7, 0, 1, 2), BadgesWorld::Unlock(9, 0, 0, 2, 0)});
}

// Goes through the tiles, so a badge without one, such as "P none" when modules are loaded, gives
// null. The result is the badge the screen itself holds, and later status changes show through it.
std::shared_ptr<BadgeData> BadgeNamed(BadgesPresenterV2* screen, const std::string& name)
{
    for (const auto& tile : screen->Tiles())
        if (auto* t = tile.Get(); t && t->GetBadgeData()->Name == name)
            return t->GetBadgeData();
    return nullptr;
}

// A card's position is its page number in the detail list. Callers convert the result to an index,
// so the name must belong to an existing card; otherwise it is -1.
int PageOf(BadgesPresenterV2* screen, const std::string& name)
{
    const auto& cards = screen->Cards();
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i]->GetBadgeData()->Name == name)
            return static_cast<int>(i);
    return -1;
}

void Tap(BadgesWorld& world, engine::GameObject* go)
{
    EXPECT_TRUE(engine::testing::UiDriver(*world.driver).Tap(go)) << go->name();
}

// Until the backend has seen that many badge requests, then a little longer for any extra one.
void WaitForRequests(BadgesWorld& world, size_t count)
{
    // The count is a lower bound. Whether more were sent is for the caller to check, after the
    // extra frames.
    EXPECT_TRUE(world.RunUntil([&] { return world.BadgeRequests().size() >= count; }, 10));
    world.Settle(20);
}

class BadgesScreen : public ::testing::Test {
protected:
    // New for each test, since the tests change badge states and leave requests behind.
    BadgesWorld world;
};

TEST_F(BadgesScreen, GroupsProficiencyByModuleAndSortsTheOtherSections)
{
    auto* screen = world.OpenBadges(Catalogue(), Unlocks());
    ASSERT_NE(screen, nullptr);
    // Module order, then sortOrder inside a group; cross-module and foreign-module badges get no tile.
    EXPECT_EQ(world.TileNames(screen), (std::vector<std::string>{"P one a", "P one b", "P two", "R one",
                                                                 "R three", "A active", "A locked"}));
    // "P one a" and "P one b" form one group and "P two" the other, with a single bar between
    // them.
    EXPECT_EQ(screen->ModuleGroupCount(), 2u);
    EXPECT_EQ(screen->SplitBarCount(), 1u) << "no bar after the last group";
    EXPECT_EQ(screen->Cards().size(), screen->Tiles().size());
    // ...but they count in the chart: 2 of 5 completed.
    EXPECT_EQ(screen->ChartValues(Tab::Proficiency), std::make_pair(2.0f, 5.0f));
    EXPECT_EQ(screen->ChartValues(Tab::Progress), std::make_pair(1.0f, 2.0f));
    // "A active" is activated but not completed, so it adds to the total of 2 and not to the
    // completed count.
    EXPECT_EQ(screen->ChartValues(Tab::Application), std::make_pair(0.0f, 2.0f));
    // Numbers run on across the sections instead of starting again in each, so a tile's number is
    // also the page of its card.
    for (size_t i = 0; i < screen->Tiles().size(); ++i)
        EXPECT_EQ(screen->Tiles()[i]->NumberOrder(), static_cast<int>(i));
    EXPECT_EQ(world.BadgeRequests(), std::vector<std::string>{}) << "viewing changes nothing";
}

TEST_F(BadgesScreen, WithoutModulesProficiencyTilesKeepCatalogueOrder)
{
    // Set before the screen is opened, so the screen finds no programmes when it builds its
    // sections.
    world.onLoaded = [] { PersistentService::Instance()->GetCoreGameModel()->SetPrograms({}); };
    auto* screen = world.OpenBadges(Catalogue(), Unlocks());
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> expected;
    // Takes the order from the model, since without modules neither grouping nor sort order
    // applies. All five badges are expected here, including "P none" and "P elsewhere", which have
    // no tile when modules exist.
    for (const auto& badge : PersistentService::Instance()->GetBadgesModel()->FindAll(Tab::Proficiency))
        expected.push_back(badge->Name);
    for (const char* name : {"R one", "R three", "A active", "A locked"})
        expected.push_back(name);
    EXPECT_EQ(world.TileNames(screen), expected);
    EXPECT_EQ(screen->ModuleGroupCount(), 0u);
    // The ungrouped tiles go under this separate parent, which must be switched on for them to be
    // seen.
    EXPECT_TRUE(screen->_proficiencyCatagoryParentLegacy->gameObject()->activeSelf());
}

TEST_F(BadgesScreen, TileLooksFollowStatusCategoryAndTier)
{
    json catalogue = Catalogue();
    // Index 5 is "R three". The tier limit set here and the unlock record with tier 2 together
    // produce the "(2/3)" in its name.
    catalogue[5]["MaxPossibleTier"] = 3; // "R three"
    json unlocks = Unlocks();
    // Completed (1), already viewed (2) and at tier 2. Being viewed matters: the tile can take its
    // tier look straight away.
    unlocks.push_back(BadgesWorld::Unlock(6, 0, 1, 2, 2));
    auto* screen = world.OpenBadges(catalogue, unlocks);
    ASSERT_NE(screen, nullptr);
    // Gives null for an unknown name.
    auto tileOf = [&](const std::string& name) -> BadgeItemPresenterV2* {
        for (const auto& t : screen->Tiles())
            if (t->GetBadgeData()->Name == name)
                return t.Get();
        return nullptr;
    };
    // A completed Proficiency badge still looks locked here.
    EXPECT_TRUE(tileOf("P one b")->_lockedFX->enabled());
    EXPECT_FALSE(tileOf("P one b")->_unlockedFX->enabled());
    // A viewed, completed Progress badge shows its tier at once.
    auto* tiered = tileOf("R three");
    ASSERT_NE(tiered, nullptr);
    EXPECT_EQ(tiered->_name->text(), "R three (2/3)");
    EXPECT_TRUE(tiered->_unlockedFX->enabled());
    // One decoration at a time: tier 2 is on and tier 3 off, and the icon mask comes from the tier
    // 2 set.
    EXPECT_TRUE(tiered->_badgeTier2Decor->enabled());
    EXPECT_FALSE(tiered->_badgeTier3Decor->enabled());
    EXPECT_EQ(tiered->_badgeIconMask->sprite(), tiered->_tier2.MaskSprite);
    // Activated: unlocked with the overlay; locked: dimmed.
    EXPECT_TRUE(tileOf("A active")->_activeStateOverlay->enabled());
    EXPECT_FLOAT_EQ(tileOf("A locked")->_icon->color().a, 0.35f);
    EXPECT_FALSE(tileOf("A locked")->_activeStateOverlay->enabled());
}

TEST_F(BadgesScreen, TheScrolledPositionPicksTheTabAndATabTapScrollsPastItsBoundary)
{
    auto* screen = world.OpenBadges(Catalogue(), Unlocks());
    ASSERT_NE(screen, nullptr);
    auto* content = screen->_defaultViewContent.Get();
    // Bookmarks sit below the top of the content at a negative y. Negated, that is the scroll
    // position at which the section reaches the top.
    const float progressTop = -screen->_progressBookmark->anchoredPosition().y;
    const float applicationTop = -screen->_applicationBookmark->anchoredPosition().y;
    // The cases below make sense only if Application starts below Progress.
    ASSERT_GT(applicationTop, progressTop);
    struct Case {
        float y;
        Tab expected;
    };
    // A boundary belongs to the section that starts there: at progressTop the tab is Progress, and
    // half a unit earlier it is still Proficiency. The last case goes back to 0 to show that the
    // tab also follows scrolling upwards.
    for (const Case& c : {Case{progressTop - 0.5f, Tab::Proficiency}, Case{progressTop, Tab::Progress},
                          Case{applicationTop - 0.5f, Tab::Progress}, Case{applicationTop, Tab::Application},
                          Case{0, Tab::Proficiency}}) {
        // A scroll animation still running on the content would overwrite the position set next.
        engine::tween::Tween::Stop(content);
        content->SetAnchoredPosition({0, c.y});
        world.Settle(1);
        EXPECT_EQ(screen->CurrentCategory(), c.expected) << c.y;
    }

    Tap(world, screen->_applicationTab->gameObject());
    world.Settle(40);
    // The scroll ends 5 units beyond the boundary, so the position clearly reads as Application
    // and not as the end of Progress.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, applicationTop + 5);
    EXPECT_EQ(screen->CurrentCategory(), Tab::Application);
    // Inertia must be on once the scroll has finished, so that dragging still glides.
    EXPECT_TRUE(screen->_defaultScrollArea->inertia());
    EXPECT_TRUE(screen->_applicationTab->image()->enabled());
    // The image of a tab marks the selected one, so selecting one has to clear the others.
    EXPECT_FALSE(screen->_proficiencyTab->image()->enabled());
}

TEST_F(BadgesScreen, ATileJumpsStraightToItsCardAndSwipesAnimate)
{
    auto* screen = world.OpenBadges(Catalogue(), Unlocks());
    ASSERT_NE(screen, nullptr);
    auto* list = screen->DetailPagedList();
    ASSERT_NE(list, nullptr);
    // The Progress section first, as the trainee scrolls to it.
    screen->ChangeTab(Tab::Progress);
    world.Settle(40);
    // Counting from zero, tile 4 is "R three", after three Proficiency tiles and "R one". The
    // swipe below then leads to page 5, "A active".
    Tap(world, screen->Tiles()[4]->gameObject());
    world.Settle(2);
    EXPECT_TRUE(screen->_detailView->gameObject()->activeSelf());
    EXPECT_EQ(list->CurrentPage(), 4);
    EXPECT_FALSE(list->isMoving()) << "the jump completes at once";
    // The speed has to be back at its default after the jump, or the next swipe would not animate
    // as expected.
    EXPECT_FLOAT_EQ(list->transitionSpeed(), BadgesPresenterV2::kDefaultScrollSpeed);
    list->NextScreen();
    world.Settle(3);
    EXPECT_TRUE(list->isMoving()) << "a swipe animates";
    world.Settle(120);
    EXPECT_EQ(list->CurrentPage(), 5);
    Tap(world, screen->_badgesDetailCloseButton->gameObject());
    world.Settle(2);
    EXPECT_FALSE(screen->_detailView->gameObject()->activeSelf());
}

TEST_F(BadgesScreen, ActivatingSendsOnlyThePostAndCompletingCongratulates)
{
    auto* screen = world.OpenBadges(Catalogue(), Unlocks());
    ASSERT_NE(screen, nullptr);
    auto badge = BadgeNamed(screen, "A locked");
    // The card is fetched now and kept, so the checks after each popup look at the same object.
    auto* card = screen->Cards()[static_cast<size_t>(PageOf(screen, "A locked"))].Get();
    screen->ShowDetailView(PageOf(screen, "A locked"));
    world.Settle(2);
    EXPECT_TRUE(card->_badgeStatusButton->gameObject()->activeInHierarchy());
    Tap(world, card->_badgeStatusButton->gameObject());
    world.Settle(2);
    auto* popup = screen->_badgeActiveConfirm.Get();
    ASSERT_TRUE(popup->gameObject()->activeInHierarchy());
    // The popup takes the place of the detail view instead of lying over it.
    EXPECT_FALSE(screen->_detailView->gameObject()->activeSelf());
    EXPECT_EQ(popup->_activatedMessageText->text(), "You commit to: Goal of A locked");

    // Cancel changes nothing.
    Tap(world, popup->_cancelButton->gameObject());
    world.Settle(5);
    EXPECT_FALSE(popup->gameObject()->activeInHierarchy());
    // Cancel closes the popup without touching the badge, so the activation below starts from a
    // locked one.
    EXPECT_EQ(badge->GetBadgeStatus(), BadgeUnlockStatus::LOCK);

    // Opens the popup directly for the badge, since the detail view with the card's button is
    // closed at this point.
    screen->OnShowConfirmPopupChangeBadgeStatus(badge);
    world.Settle(1);
    Tap(world, popup->_okButton->gameObject());
    WaitForRequests(world, 1);
    EXPECT_EQ(badge->GetBadgeStatus(), BadgeUnlockStatus::ACTIVATED);
    const std::string user = "extUserId=" + world.backend->TraineeId();
    // An exact comparison: one POST and no view status request, because activation must not mark
    // the badge as seen.
    EXPECT_EQ(
        world.BadgeRequests(),
        std::vector<std::string>{"POST /v3/BadgeUnlocks/AddNewActionBadgeUnlock?" + user + "&badgeId=8"});
    EXPECT_TRUE(card->_badgeStatusButton->transform()->Find("CompleteStateText")->gameObject()->activeSelf());
    EXPECT_TRUE(card->_activeStateOverlay->enabled());

    // Forgets the POST, so that the wait for two requests counts those of completion alone.
    world.server.ClearRequests();
    // The same call as before, but the badge is now activated, so the popup shows the completion
    // text and OK completes the badge.
    screen->OnShowConfirmPopupChangeBadgeStatus(badge);
    world.Settle(1);
    EXPECT_EQ(popup->_completeMessageText->text(), "You have done: Goal of A locked");
    Tap(world, popup->_okButton->gameObject());
    WaitForRequests(world, 2);
    EXPECT_EQ(badge->GetBadgeStatus(), BadgeUnlockStatus::COMPLETED);
    // The award time is there straight after completing, and the card needs it for its date line.
    EXPECT_TRUE(badge->AwardTime.has_value());
    // Sent view status first; two connections may deliver them in either order.
    auto sent = world.BadgeRequests();
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "PUT /v3/BadgeUnlocks/Status?" + user + "&badgeId=8&newStatus=1",
                        "PUT /v3/BadgeUnlocks/ViewStatus?" + user + "&badgeId=8&newStatus=2"}));
    EXPECT_TRUE(screen->_badgeAchievedCongratPanel->gameObject()->activeInHierarchy());
    EXPECT_EQ(screen->_badgeAchievedCongratPanel->_badgeCongratulationsDetail->text(), "Goal of A locked");
    // The chart moves from 0 of 2 to 1 of 2 without reopening the screen.
    EXPECT_EQ(screen->ChartValues(Tab::Application), std::make_pair(1.0f, 2.0f));
    EXPECT_FALSE(card->_badgeStatusButton->gameObject()->activeSelf());
    EXPECT_TRUE(card->_badgeAwardedDate->gameObject()->activeSelf());
}

TEST_F(BadgesScreen, UnviewedCompletedBadgesOpenTheirCardAndBecomeViewed)
{
    json unlocks = Unlocks();
    // Completed (1) but with view status 0, so "R three" is the one badge here the trainee has not
    // seen.
    unlocks.push_back(BadgesWorld::Unlock(6, 0, 1, 0));
    auto* screen = world.OpenBadges(Catalogue(), unlocks);
    ASSERT_NE(screen, nullptr);
    WaitForRequests(world, 1);
    EXPECT_TRUE(screen->_detailView->gameObject()->activeSelf());
    // The detail view must open at the page of that badge and not at the first one.
    EXPECT_EQ(screen->DetailPagedList()->CurrentPage(), PageOf(screen, "R three"));
    EXPECT_EQ(BadgeNamed(screen, "R three")->GetViewStatus(), BadgeUnlockView::VIEWED);
    const auto requests = world.BadgeRequests();
    // Searches for this one request and does not fix the total, so other requests may accompany
    // it.
    EXPECT_NE(std::find_if(
                  requests.begin(), requests.end(),
                  [](const std::string& r) { return r.find("badgeId=6&newStatus=2") != std::string::npos; }),
              requests.end());
}

TEST_F(BadgesScreen, AChangedProgressBadgeCountsAsSeenOnceItsTileIsWhollyOnTheScreen)
{
    // Enough Progress badges that the last tiles start below the screen; the last one has moved
    // up a tier since the trainee looked.
    json catalogue = json::array();
    // The sort order equals the id, so "R 30" becomes the last tile, at the lower end of the
    // content.
    for (int i = 1; i <= 30; ++i)
        catalogue.push_back(BadgesWorld::Badge(i, "progress", i, 0, "R " + std::to_string(i)));
    // Index 29 holds badge 30. The record below puts it at tier 2 of 3, active and with view
    // status 1, which makes the badge count as changed.
    catalogue[29]["MaxPossibleTier"] = 3;
    json unlocks = json::array({BadgesWorld::Unlock(30, 0, 0, 1, 2)});
    auto* screen = world.OpenBadges(catalogue, unlocks);
    ASSERT_NE(screen, nullptr);
    auto badge = BadgeNamed(screen, "R 30");
    ASSERT_NE(badge, nullptr);
    // Counts view status requests for badge 30. The "&" after the id keeps longer ids that begin
    // with 30 from matching.
    auto viewStatusPuts = [&] {
        const auto sent = world.BadgeRequests();
        return std::count_if(sent.begin(), sent.end(), [](const std::string& r) {
            return r.find("ViewStatus") != std::string::npos && r.find("badgeId=30&") != std::string::npos;
        });
    };
    // Gives the screen 30 frames in which a tile counted too early would already have sent its
    // request.
    world.Settle(30);
    EXPECT_EQ(viewStatusPuts(), 0) << "not seen while below the screen";
    EXPECT_TRUE(badge->statusHasChanged);

    // Scrolled until the tile is wholly on the screen: seen, once, however long it stays in view.
    auto* content = screen->_defaultViewContent.Get();
    // With inertia off, the content stays where the next line puts it.
    screen->_defaultScrollArea->SetInertia(false);
    content->SetAnchoredPosition({0, content->anchoredPosition().y + 1700});
    WaitForRequests(world, 1);
    // The tile remains in view for these frames, so a request repeated per frame would raise the
    // count above one.
    world.Settle(30);
    EXPECT_EQ(viewStatusPuts(), 1);
    EXPECT_FALSE(badge->statusHasChanged);
}

TEST_F(BadgesScreen, DisablingDestroysTheContentAndAsksToReleaseAssets)
{
    auto* screen = world.OpenBadges(Catalogue(), Unlocks());
    ASSERT_NE(screen, nullptr);
    // Read before leaving, since the counter may already have moved during loading.
    const int before = engine::Resources::Current()->unloadUnusedAssetsRequests();
    // Opening another panel disables this one. The screen object remains, so its emptied lists can
    // still be read.
    world.Navigation()->OpenPanel("Training");
    world.Settle(2);
    EXPECT_TRUE(screen->Tiles().empty());
    EXPECT_TRUE(screen->Cards().empty());
    EXPECT_EQ(screen->DetailPagedList(), nullptr);
    EXPECT_EQ(engine::Resources::Current()->unloadUnusedAssetsRequests(), before + 1);
    // The navigation button must be usable after leaving, or the trainee could not come back to
    // the badges.
    EXPECT_TRUE(world.Navigation()->BadgeButton->interactable());
}

TEST_F(BadgesScreen, TheCongratsPanelLeavesAtOnce)
{
    auto* screen = world.OpenBadges(Catalogue(), Unlocks());
    ASSERT_NE(screen, nullptr);
    // Opened directly, with no badge completed just before. The panel must not stay, and
    // navigation has to be back on Badges within two frames.
    world.Navigation()->OpenPanel("CongratsBadge");
    world.Settle(2);
    ASSERT_NE(world.Navigation()->currentPanel(), nullptr);
    EXPECT_EQ(world.Navigation()->currentPanel()->panelName, "Badges");
}

} // namespace
