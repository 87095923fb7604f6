/*
 * Drives reorderable lists, a paged carousel and a scroll view with simulated touches, and checks
 * both the resulting state and the events raised. The list tests build lists of named images, drag
 * items between or within them, and compare child names and a shared event log. Layout has to run
 * before an item's centre is used as a touch point, so these tests step the driver once after
 * building. The paging and scrolling tests compare content offsets with page or view sizes.
 */
#include "UiScene.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/ReorderableList.h"
#include "engine/ui/ReorderableListElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using engine::testing::UiDriver;
using namespace uitest;

namespace {
// The lists of one test with a single log for both, so the order of events across lists can be
// checked. The handlers made in Watch capture this object's address, so it must stay in place once
// Watch has run. Tests with one list leave right null.
struct Lists {
    ReorderableList* left;
    ReorderableList* right;
    std::vector<std::string> log;
    std::vector<Connection> connections;

    void Watch(ReorderableList* list, const std::string& name)
    {
        // Builds the handler for one event; the outer call fixes the event's label, the inner one
        // runs when the event is raised.
        auto add = [this, name](const char* what) {
            return [this, name, what](const ReorderableListEventStruct& e) {
                std::string s = name + ":" + what;
                // Indexes are written only when there is a target slot, so a grab logs "L:grabbed"
                // and a drop "R:dropped 1->0".
                if (e.ToIndex >= 0)
                    s += " " + std::to_string(e.FromIndex) + "->" + std::to_string(e.ToIndex);
                log.push_back(s);
            };
        };
        connections.push_back(list->OnElementGrabbed().Connect(add("grabbed")));
        connections.push_back(list->OnElementDraggedInto().Connect(add("into")));
        connections.push_back(list->OnElementDraggedOut().Connect(add("out")));
        connections.push_back(list->OnElementDropped().Connect(add("dropped")));
        connections.push_back(list->OnElementRemoved().Connect(add("removed")));
        connections.push_back(list->OnElementAdded().Connect(add("added")));
    }
};

// Builds a 200x600 list whose 100-high items are stacked from the top and named after the list:
// "L0", "L1" and so on. Expansion is off so that the items stay packed, which the drop positions
// in the tests rely on.
ReorderableList* MakeList(const std::string& name, GameObject* canvas, float x, int items)
{
    auto* img = MakeImage(name, canvas, x, 0, 200, 600);
    auto* v = img->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->SetChildForceExpandHeight(false);
    auto* list = img->gameObject()->AddComponent<ReorderableList>();
    for (int i = 0; i < items; ++i)
        MakeImage(name + std::to_string(i), img->gameObject(), 0, 0, 200, 100);
    // The items are created after the component, so the list is refreshed once they are all in
    // place.
    list->Refresh();
    return list;
}

// Child names in sibling order. The placeholder is a child too, so during a drag it appears as
// "Fake".
std::vector<std::string> Names(ReorderableList* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->content()->childCount(); ++i)
        out.push_back(list->content()->GetChild(i)->gameObject()->name());
    return out;
}
} // namespace

TEST(UiReorderableList, DropIntoAnotherListRaisesEventsInOrder)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    // The left list covers x 0 to 200 and the right one 500 to 700, which leaves a gap where the
    // pointer is over neither.
    Lists lists{MakeList("L", canvas, 0, 3), MakeList("R", canvas, 500, 1), {}, {}};
    lists.Watch(lists.left, "L");
    lists.Watch(lists.right, "R");
    driver.Step();
    GameObject* item = lists.left->content()->GetChild(1)->gameObject();
    auto* element = item->GetComponent<ReorderableListElement>();
    std::vector<std::string> elementLog;
    auto c1 = element->grabbed().Connect([&] { elementLog.push_back("grabbed"); });
    auto c2 = element->dropped().Connect(
        [&](const ReorderableListEventStruct&) { elementLog.push_back("dropped"); });

    // While dragged over the right list, the placeholder sits there (before its only item).
    ui.Press(ui.CenterOf(item));
    GameObject* r0 = lists.right->content()->GetChild(0)->gameObject();
    Vector2 target = ui.CenterOf(r0);
    // A point in the gap: the drag has begun, but no other list is under the pointer, so the
    // placeholder keeps the slot L1 came from.
    ui.Move({300, 550});
    EXPECT_TRUE(element->IsDragging());
    EXPECT_EQ(Names(lists.left), (std::vector<std::string>{"L0", "Fake", "L2"}));
    // Over R0 the placeholder changes lists, and the left list closes up to two items.
    ui.Move(target);
    EXPECT_EQ(Names(lists.right), (std::vector<std::string>{"Fake", "R0"}));
    EXPECT_EQ(Names(lists.left), (std::vector<std::string>{"L0", "L2"}));
    ui.Release(target);

    // The receiving list reports the drop first, then the origin reports the removal, then the
    // receiver the addition. All three carry the same indexes: from slot 1 on the left to slot 0
    // on the right.
    EXPECT_EQ(lists.log, (std::vector<std::string>{"L:grabbed", "R:into", "R:dropped 1->0", "L:removed 1->0",
                                                   "R:added 1->0"}));
    EXPECT_EQ(elementLog, (std::vector<std::string>{"grabbed", "dropped"}));
    EXPECT_EQ(Names(lists.right), (std::vector<std::string>{"L1", "R0"}));
    EXPECT_FALSE(element->IsDragging());
    // The moved element takes hits again.
    driver.Step();
    // The step above lets the right list place the item, so that its centre is a valid point to
    // test.
    EXPECT_EQ(ui.HitAt(ui.CenterOf(item)), item);
}

TEST(UiReorderableList, ReleaseElsewhereOrOnARefusingListReturnsTheElement)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    Lists lists{MakeList("L", canvas, 0, 3), MakeList("R", canvas, 500, 0), {}, {}};
    lists.Watch(lists.left, "L");
    lists.Watch(lists.right, "R");
    driver.Step();
    GameObject* item = lists.left->content()->GetChild(0)->gameObject();
    auto* element = item->GetComponent<ReorderableListElement>();
    // Collects the list named in each return, which must be the origin and not the list that
    // refused.
    std::vector<ReorderableList*> returned;
    auto c = element->returnedToOrigin().Connect([&](ReorderableList* l) { returned.push_back(l); });

    ui.Drag(item, Vector2{900, 1500}, 4); // empty canvas
    lists.right->SetIsDropable(false);
    ui.Drag(item, lists.right->gameObject(), 4);
    EXPECT_EQ(returned, (std::vector<ReorderableList*>{lists.left, lists.left}));
    // Two grabs and nothing else: a returned element raises no drop, removal or addition, and the
    // refusing list logs no "into".
    EXPECT_EQ(lists.log, (std::vector<std::string>{"L:grabbed", "L:grabbed"}));
    EXPECT_EQ(Names(lists.left), (std::vector<std::string>{"L0", "L1", "L2"}));
    EXPECT_TRUE(lists.right->IsEmpty());

    // A list that refuses dragging does not lift its elements.
    lists.left->SetIsDraggable(false);
    ui.Drag(item, Vector2{900, 1500}, 4);
    // Still the two earlier grabs, so the third drag raised no event in either list.
    EXPECT_EQ(lists.log.size(), 2u);
    EXPECT_EQ(item->transform()->parent(), lists.left->content());
}

TEST(UiReorderableList, ReorderWithinOneList)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    Lists lists{MakeList("L", canvas, 0, 3), nullptr, {}, {}};
    lists.Watch(lists.left, "L");
    driver.Step();
    GameObject* first = lists.left->content()->GetChild(0)->gameObject();
    // Items are 100 high from the top of a 600 list: drop just below the last item's centre.
    ui.Drag(first, Vector2{100, 600 - 250 - 10}, 6);
    // The drop height is 340. L2 spans 300 to 400 with its centre at 350, so the pointer is in its
    // lower half and L0 goes after it.
    EXPECT_EQ(Names(lists.left), (std::vector<std::string>{"L1", "L2", "L0"}));
    // The item never leaves the list, so there is a drop and an addition but no removal.
    EXPECT_EQ(lists.log, (std::vector<std::string>{"L:grabbed", "L:dropped 0->2", "L:added 0->2"}));
}

TEST(UiReorderableList, ADropOntoAnotherElementOfTheListTakesItsPlace)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    Lists lists{MakeList("L", canvas, 0, 4), nullptr, {}, {}};
    driver.Step();
    // Looks the child up anew on each call, so an index means the order at that moment, not the
    // original one.
    auto child = [&](int i) { return lists.left->content()->GetChild(i)->gameObject(); };
    // Down onto the third, then up onto the first, each released on the other's centre.
    ui.Drag(child(0), child(2), 6);
    EXPECT_EQ(Names(lists.left), (std::vector<std::string>{"L1", "L2", "L0", "L3"}));
    // The order is now L1, L2, L0, L3, so this drags L3 onto L1 and puts it first.
    ui.Drag(child(3), child(0), 6);
    EXPECT_EQ(Names(lists.left), (std::vector<std::string>{"L3", "L1", "L2", "L0"}));
    ui.Drag(child(1), child(1), 6);
    EXPECT_EQ(Names(lists.left), (std::vector<std::string>{"L3", "L1", "L2", "L0"})) << "onto itself";
}

TEST(UiPagedList, PagesChangeBySwipeAndByCall)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    auto* snapGo = MakeImage("Carousel", canvas, 0, 500, 1000, 400)->gameObject();
    auto* content = MakeRect("Content", snapGo, 0, 0, 1000, 400);
    auto* snap = snapGo->AddComponent<ScrollSnap>();
    auto* pagination = MakeRect("Pagination", canvas, 0, 0, 300, 50)->AddComponent<ToggleGroup>();
    // Each page is as wide as the carousel and has a dot at the same index, which is how the later
    // checks find the dot for a page.
    for (int i = 0; i < 3; ++i) {
        MakeRect("Page" + std::to_string(i), content, 0, 0, 1000, 400);
        MakeRect("Dot" + std::to_string(i), pagination->gameObject(), static_cast<float>(i) * 50, 0, 40, 40)
            ->AddComponent<Toggle>()
            ->SetGroup(pagination);
    }
    snap->SetContent(RT(content));
    snap->SetPagination(pagination);
    // Fast enough for a page change to finish within the single step that follows it.
    snap->SetTransitionSpeed(99999);
    std::vector<int> changed, ended;
    auto c1 = snap->pageChanged().Connect([&](int p) { changed.push_back(p); });
    auto c2 = snap->pageChangeEnd().Connect([&](int p) { ended.push_back(p); });
    driver.Step();

    // 400 of the 1000-wide page is enough to turn it; the 100 further down is not.
    ui.Swipe({800, 700}, -400, 0, 5);
    driver.Step();
    EXPECT_EQ(snap->CurrentPage(), 1);
    // Page n sits at -1000 * n.
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().x, -1000);
    ui.Swipe({500, 700}, -100, 0, 5); // short: snaps back
    driver.Step();
    EXPECT_EQ(snap->CurrentPage(), 1);
    snap->NextScreen();
    snap->NextScreen(); // past the end stays on the last page
    driver.Step();
    // One entry for the swipe and one for the first NextScreen. Neither the snap back nor the call
    // past the end counts as a change.
    EXPECT_EQ(changed, (std::vector<int>{1, 2}));
    EXPECT_EQ(ended.back(), 2);
    EXPECT_TRUE(pagination->transform()->GetChild(2)->gameObject()->GetComponent<Toggle>()->isOn());
    EXPECT_FALSE(pagination->transform()->GetChild(1)->gameObject()->GetComponent<Toggle>()->isOn());

    // An animated move takes several frames and ends with one change-end.
    snap->SetTransitionSpeed(7.5f);
    size_t endsBefore = ended.size();
    snap->GoToScreen(0);
    driver.Step();
    EXPECT_TRUE(snap->isMoving());
    driver.Advance(2);
    EXPECT_FALSE(snap->isMoving());
    EXPECT_EQ(ended.size(), endsBefore + 1);
}

TEST(UiScrollRect, NormalizedPositionAndDragging)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    auto* view = MakeImage("Scroll", canvas, 0, 0, 500, 1000)->gameObject();
    auto* content = GameObject::CreateWith<RectTransform>("Content", view->transform());
    // Anchored to the view's top edge with the pivot at the content's top, so the anchored y is
    // the distance scrolled: 0 at the top, 3000 - 1000 = 2000 at the bottom.
    RT(content)->SetAnchors({0, 1}, {1, 1});
    RT(content)->SetPivot({0.5f, 1});
    RT(content)->SetSizeDelta({0, 3000});
    RT(content)->SetAnchoredPosition({0, 0});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(RT(content));
    scroll->SetHorizontal(false);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    // Normalized position runs the other way, 1 at the top and 0 at the bottom, so y = (1 - n) *
    // 2000.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().y, 2000);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().y, 1000);

    std::vector<float> values;
    auto c = scroll->valueChanged().Connect([&](Vector2 v) { values.push_back(v.y); });
    ui.Swipe({250, 500}, 0, 300, 3); // content follows the finger up
    // The finger's 300 is added to the 1000 set above.
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().y, 1300);
    EXPECT_FALSE(values.empty());
    ui.Swipe({250, 200}, 0, 5000, 3); // clamped at the bottom
    // 1300 + 5000 would pass the limit, so the content stops at 2000, which is normalized 0.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5);
}
