/*
 * Drives the application badges screen from a JSON catalogue and an unlock list through to what
 * the trainee sees and what the backend receives. BadgesWorld takes both lists and opens the
 * screen, whose tiles and cards share the same badge objects in the same order. A test then taps
 * or calls the screen, lets frames pass with Settle or RunUntil, and reads the result afterwards.
 * The longest path runs from a card in the detail view to the confirm popup, and from its OK
 * button to the two status requests and back to the card.
 */
#include "engine/Lifetime.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgesModel.h"
#include "progress/badges/BadgeActivateConfirmPresenter.h"
#include "progress/badges/BadgeItemDetailPresenterV3.h"
#include "progress/badges/BadgeItemPresenterV2.h"
#include "progress/badges/BadgeTexts.h"
#include "tests/progress/BadgesWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using badges_test::BadgesWorld;
using nlohmann::json;

// Application badges out of sort order, beside badges of the other categories that this screen
// leaves out.
json Catalogue()
{
    // The sort orders 3, 1, 2 must come out as "A one", "A two", "A three". Tests also change
    // entries by array position, not by id: index 2 is "A three" (id 3) and index 4 is "A two" (id
    // 5), so inserting or moving a badge here breaks them.
    return json::array({BadgesWorld::Badge(1, "proficiency", 1, BadgesWorld::kSeasonOne, "P one"),
                        BadgesWorld::Badge(2, "progress", 1, 0, "R one"),
                        BadgesWorld::Badge(3, "application", 3, 0, "A three"),
                        BadgesWorld::Badge(4, "application", 1, 0, "A one"),
                        BadgesWorld::Badge(5, "application", 2, 0, "A two")});
}

// "A one" is active, the others locked.
json Unlocks()
{
    // The arguments after the id and module are the status (0 is active) and the view status (2 is
    // viewed). A badge without a record counts as locked.
    return json::array({BadgesWorld::Unlock(4, 0, 0, 2)});
}

// Searches in page order and gives the first match, or null when the screen has no card of that
// name. The pointer is borrowed from the screen.
BadgeItemDetailPresenterV3* CardNamed(BadgePresenterV3* screen, const std::string& name)
{
    for (const auto& card : screen->Cards())
        if (card->GetBadgeData()->Name == name)
            return card.Get();
    return nullptr;
}

// A failed tap is recorded with the object's name but does not end the test, so the checks after
// it still run.
void Tap(BadgesWorld& world, engine::GameObject* go)
{
    EXPECT_TRUE(engine::testing::UiDriver(*world.driver).Tap(go)) << go->name();
}

class ApplicationBadgesScreen : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so badge states and recorded requests do
    // not carry over.
    BadgesWorld world;
};

TEST_F(ApplicationBadgesScreen, ShowsOnlyApplicationBadgesInSortOrderAndATileJumpsToItsCard)
{
    auto* screen = world.OpenApplicationBadges(Catalogue(), Unlocks());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(world.TileNames(screen), (std::vector<std::string>{"A one", "A two", "A three"}));
    // Stops here on a wrong count, because the loop and the taps below index straight into both
    // lists.
    ASSERT_EQ(screen->Cards().size(), 3u);
    // Compares pointers, not contents: tile i and card i must hold the same badge object. That is
    // what lets a tile's index serve as the page number of its card.
    for (size_t i = 0; i < screen->Cards().size(); ++i)
        EXPECT_EQ(screen->Cards()[i]->GetBadgeData(), screen->Tiles()[i]->GetBadgeData()) << "card " << i;
    EXPECT_FALSE(screen->_detailView->gameObject()->activeSelf());
    EXPECT_TRUE(world.Navigation()->BadgeButton->interactable());

    auto* list = screen->DetailPagedList();
    ASSERT_NE(list, nullptr);
    // Pages count from zero, so the third tile, "A three", must open page 2.
    Tap(world, screen->Tiles()[2]->gameObject());
    world.Settle(2);
    EXPECT_TRUE(screen->_detailView->gameObject()->activeSelf());
    EXPECT_EQ(list->CurrentPage(), 2);
    EXPECT_FALSE(list->isMoving()) << "the jump completes at once";
    // Read after the jump, so a jump that left another speed behind would fail here instead of
    // spoiling the swipe below.
    EXPECT_FLOAT_EQ(list->transitionSpeed(), BadgePresenterV3::kDefaultScrollSpeed);
    list->PreviousScreen();
    // Three frames catch the swipe midway from page 2 to page 1; the 120 frames after it let the
    // list come to rest.
    world.Settle(3);
    EXPECT_TRUE(list->isMoving()) << "a swipe animates";
    world.Settle(120);
    EXPECT_EQ(list->CurrentPage(), 1);
    Tap(world, screen->_badgesDetailCloseButton->gameObject());
    world.Settle(2);
    EXPECT_FALSE(screen->_detailView->gameObject()->activeSelf());
}

TEST_F(ApplicationBadgesScreen, CardNamesTiersDescribesTheNextGoalAndShowsTheButtonForItsStatus)
{
    json catalogue = Catalogue();
    catalogue[2]["MaxPossibleTier"] = 3; // "A three", at tier 1 of 3
    catalogue[2]["Description"] = "Reach %s.";
    catalogue[2]["Tier1"] = "one visit";
    catalogue[2]["Tier2"] = "two visits";
    catalogue[4]["Description"] = "Do %s of it."; // "A two", untiered: the first goal, "all"
    json unlocks = Unlocks();
    // Status -1 with tier 1 of 3 leaves the badge between goals: the name gets "(1/3)" and %s
    // takes the goal of tier 2, "two visits", rather than the one already reached.
    unlocks.push_back(BadgesWorld::Unlock(3, 0, -1, 2, 1));
    auto* screen = world.OpenApplicationBadges(catalogue, unlocks);
    ASSERT_NE(screen, nullptr);

    auto* tiered = CardNamed(screen, "A three");
    ASSERT_NE(tiered, nullptr);
    EXPECT_EQ(tiered->_badgeName->text(), "A three (1/3)");
    EXPECT_EQ(tiered->_badgeDescription->text(), "Reach two visits.");
    auto* plain = CardNamed(screen, "A two");
    EXPECT_EQ(plain->_badgeName->text(), "A two");
    EXPECT_EQ(plain->_badgeDescription->text(), "Do all of it.");

    // What a card must show for one status: which button label is on, the overlay, the locked
    // effect, the award line and the opacity of the icon.
    struct Look {
        const char* name;
        bool activateText, completeText, overlay, locked, awarded;
        float alpha;
    };
    // "A one" has an unlock record with status 0, so its button offers completion. "A two" has no
    // record, so it offers activation and its icon is dimmed to 0.35.
    for (const Look& look : {Look{"A one", false, true, true, false, true, 1.0f},
                             Look{"A two", true, false, false, true, false, 0.35f}}) {
        auto* card = CardNamed(screen, look.name);
        auto* button = card->_badgeStatusButton.Get();
        EXPECT_TRUE(button->gameObject()->activeSelf()) << look.name;
        // Both labels are children of the one button and are found by object name, so renaming
        // them in the layout breaks this lookup.
        EXPECT_EQ(button->transform()->Find("ActivateStateText")->gameObject()->activeSelf(),
                  look.activateText)
            << look.name;
        EXPECT_EQ(button->transform()->Find("CompleteStateText")->gameObject()->activeSelf(),
                  look.completeText)
            << look.name;
        EXPECT_EQ(card->_activeStateOverlay->enabled(), look.overlay) << look.name;
        EXPECT_EQ(card->_lockedFX->enabled(), look.locked) << look.name;
        // The two effects exclude each other; an active badge already uses the unlocked one.
        EXPECT_EQ(card->_unlockedFX->enabled(), !look.locked) << look.name;
        EXPECT_FLOAT_EQ(card->_badgeIcon->color().a, look.alpha) << look.name;
        // An unlock record dates the badge.
        EXPECT_EQ(card->_badgeNotComplete->gameObject()->activeSelf(), !look.awarded) << look.name;
        // "A one" shows a date although it is merely active: the award line follows the record,
        // not completion.
        EXPECT_EQ(card->_badgeAwardedDate->gameObject()->activeSelf(), look.awarded) << look.name;
    }

    // A card of another category, as the performance strip shows them, never offers the button.
    auto progress = PersistentService::Instance()->GetBadgesModel()->FindAll(BadgeCategory::Progress).front();
    // Built by hand from the screen's own template, because this screen makes no card for a
    // Progress badge. Construct has to run before the button is checked, as it hands the card its
    // badge.
    auto* other = engine::Instantiate<BadgeItemDetailPresenterV3>(screen->_badgeItemDetailTemplate,
                                                                  screen->_defaultView.Get());
    other->Construct(progress, 0);
    EXPECT_FALSE(other->_badgeStatusButton->gameObject()->activeSelf());
}

TEST_F(ApplicationBadgesScreen, CompletingThroughThePopupMarksItSeenWithTodaysLongDateAndNoCongratulations)
{
    auto* screen = world.OpenApplicationBadges(Catalogue(), Unlocks());
    ASSERT_NE(screen, nullptr);
    auto* card = CardNamed(screen, "A one");
    ASSERT_NE(card, nullptr);
    // Shared with the card, so changes made through the popup can be read from this pointer.
    auto badge = card->GetBadgeData();
    // Page 0 is "A one", first by sort order. The detail view must be open before the card's
    // button can be tapped.
    screen->ShowDetailView(0);
    world.Settle(2);
    Tap(world, card->_badgeStatusButton->gameObject());
    world.Settle(2);
    auto* popup = screen->_badgeActiveConfirm.Get();
    ASSERT_TRUE(popup->gameObject()->activeInHierarchy());
    EXPECT_FALSE(screen->_detailView->gameObject()->activeSelf()) << "the popup replaces the detail view";
    EXPECT_EQ(popup->_completeMessageText->text(), "You have done: Goal of A one");
    // The unlock record had dated the badge, and with that date left in place the test could not
    // tell whether completing fills in today's.
    badge->AwardTime.reset(); // the backend has not dated it yet
    Tap(world, popup->_okButton->gameObject());
    // Waits for both requests, then runs 20 more frames so that an unwanted third would show up in
    // the exact comparison below.
    EXPECT_TRUE(world.RunUntil([&] { return world.BadgeRequests().size() >= 2; }, 10));
    world.Settle(20);

    EXPECT_EQ(badge->GetBadgeStatus(), BadgeUnlockStatus::COMPLETED);
    EXPECT_EQ(badge->GetViewStatus(), BadgeUnlockView::VIEWED);
    const std::string user = "extUserId=" + world.backend->TraineeId();
    auto sent = world.BadgeRequests();
    // The arrival order is not fixed. Sorting puts "Status" before "ViewStatus", whichever came
    // first.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "PUT /v3/BadgeUnlocks/Status?" + user + "&badgeId=4&newStatus=1",
                        "PUT /v3/BadgeUnlocks/ViewStatus?" + user + "&badgeId=4&newStatus=2"}));
    // The card: the button gone, the award line in the culture's long date.
    EXPECT_FALSE(card->_badgeStatusButton->gameObject()->activeSelf());
    EXPECT_FALSE(card->_badgeNotComplete->gameObject()->activeSelf());
    ASSERT_TRUE(card->_badgeAwardedDate->gameObject()->activeSelf());
    // Uses the badge's own award time if completing has set one, otherwise the local clock, so the
    // expected date holds in both cases.
    const platform::DateTime when =
        badge->AwardTime ? *badge->AwardTime
                         : platform::DateTime{engine::Time::LocalNowTicks(), platform::DateTimeKind::Local};
    const std::string date = BadgeTexts::LongDateForLanguage(when, BadgeTexts::CurrentCultureName());
    // Looks for the date inside the text, which leaves the wording around it free.
    EXPECT_NE(card->_badgeAwardedDate->text().find(date), std::string::npos)
        << card->_badgeAwardedDate->text();
    EXPECT_FALSE(screen->Tiles()[0]->_lockedFX->enabled());
    // No congratulations: nothing of the Badges panel's congratulation panel opened.
    auto* shown = world.Navigation()->currentPanel();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->panelName, "CongratsBadge");
}

TEST_F(ApplicationBadgesScreen, WithoutApplicationBadgesTheGridIsEmptyAndDisablingClearsAll)
{
    // One badge of another category shows that the grid is empty because of the filter, not
    // because the catalogue is.
    json catalogue = json::array({BadgesWorld::Badge(2, "progress", 1, 0, "R one")});
    auto* screen = world.OpenApplicationBadges(catalogue, json::array());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->Tiles().empty());
    EXPECT_TRUE(screen->Cards().empty());
    // The paged list exists even without pages; a null list, as checked further down, means the
    // content has been cleared.
    ASSERT_NE(screen->DetailPagedList(), nullptr);

    // Taken just before disabling, since the counter may already have moved while the screen
    // opened. Exactly one more request is expected.
    const int before = engine::Resources::Current()->unloadUnusedAssetsRequests();
    screen->gameObject()->SetActive(false);
    world.Settle(2);
    EXPECT_EQ(screen->DetailPagedList(), nullptr);
    EXPECT_FALSE(screen->IsCreatedContent());
    EXPECT_EQ(engine::Resources::Current()->unloadUnusedAssetsRequests(), before + 1);
    EXPECT_TRUE(world.Navigation()->BadgeButton->interactable());

    // Shown again, it builds afresh.
    screen->gameObject()->SetActive(true);
    // The content is not ready as soon as the object is active, so the test waits for the screen
    // to report it.
    EXPECT_TRUE(world.RunUntil([&] { return screen->IsCreatedContent(); }, 10));
    EXPECT_NE(screen->DetailPagedList(), nullptr);
}

} // namespace
