/*
 * Compares when two kinds of popup raise their show and hide events, with the active flag of the
 * Content child as the shown state. Each test makes a TestDriver first, builds its objects and
 * then counts events through listeners. PopupView ignores a repeated Show or Hide, whereas the
 * singleton kind raises its show event each time.
 */
#include "engine/testing/TestDriver.h"
#include "foundation/ui/PopupView.h"
#include "foundation/ui/SingletonPopupView.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using ZarvoHelper::UI::PopupView;

namespace {

struct Counts {
    int shows{0}, hides{0};
};

// Content gets its state before the component is added, so the popup finds it instead of creating
// an active one. The listeners hold counts by reference, so it must be alive whenever an event is
// raised.
PopupView* MakePopup(const std::string& name, Counts& counts, bool shown)
{
    auto* go = GameObject::Create(name);
    auto* content = GameObject::Create("Content", go->transform());
    content->SetActive(shown);
    auto* popup = go->AddComponent<PopupView>();
    popup->onShow.AddListener([&counts] { ++counts.shows; });
    popup->onHide.AddListener([&counts] { ++counts.hides; });
    return popup;
}

// Passes itself as the template argument, so that Instance() gives access to this type.
class Banner : public ZarvoHelper::UI::SingletonPopupView<Banner> {};

} // namespace

TEST(PopupView, ShowTwiceRaisesOnce)
{
    TestDriver driver;
    Counts c;
    auto* popup = MakePopup("P", c, false);
    EXPECT_TRUE(popup->IsHidden());
    popup->Show();
    popup->Show();
    EXPECT_EQ(c.shows, 1);
    EXPECT_TRUE(popup->IsShown());
    popup->Hide();
    popup->Hide();
    EXPECT_EQ(c.hides, 1);
}

TEST(PopupView, MissingContentIsCreatedAndCountsAsShown)
{
    TestDriver driver;
    auto* popup = GameObject::Create("P")->AddComponent<PopupView>();
    EXPECT_TRUE(popup->IsShown());
    ASSERT_TRUE(popup->content);
    EXPECT_EQ(popup->content->name(), "Content");
    EXPECT_EQ(popup->content->transform()->parent(), popup->transform());
}

TEST(PopupView, ShowOnlyMeHidesOtherActivePopupsOnly)
{
    TestDriver driver;
    Counts me, shownOther, hiddenOther, inactive;
    auto* popup = MakePopup("Me", me, false);
    MakePopup("ShownOther", shownOther, true);
    MakePopup("HiddenOther", hiddenOther, false);
    auto* off = MakePopup("Inactive", inactive, true);
    // Content stays active while the popup's own object is off, so the object's state alone keeps
    // ShowOnlyMe from hiding it.
    off->gameObject()->SetActive(false);

    popup->ShowOnlyMe();
    EXPECT_EQ(me.shows, 1);
    EXPECT_EQ(shownOther.hides, 1);
    EXPECT_EQ(hiddenOther.hides, 0);
    // Not found, so left as it was.
    EXPECT_EQ(inactive.hides, 0);
    EXPECT_TRUE(driver.Find("Inactive/Content")->activeSelf());
}

TEST(SingletonPopupView, ShowTwiceRaisesTwice)
{
    TestDriver driver;
    auto* go = GameObject::Create("Banner");
    auto* content = GameObject::Create("Content", go->transform());
    content->SetActive(false);
    auto* banner = go->AddComponent<Banner>();
    banner->content = content;
    int shows = 0;
    banner->onShow.AddListener([&] { ++shows; });
    Banner::Instance()->Show();
    Banner::Instance()->Show();
    // The second Show finds the content already active and still raises the event.
    EXPECT_EQ(shows, 2);
    EXPECT_TRUE(content->activeSelf());
}
