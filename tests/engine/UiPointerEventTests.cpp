/*
 * Checks which pointer events reach which objects, and in what order, as simulated touches go
 * down, move and lift. Handler components write their events to a log owned by the test, and that
 * log is compared as a whole, so a missing, extra or misplaced event fails. The last test leaves
 * handlers aside and reads the same touches through input polling.
 */
#include "UiScene.h"

#include "engine/input/Input.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using engine::testing::UiDriver;
using namespace uitest;

namespace {

// Records every pointer event it gets as "<name>:<event>".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    // Keeps a reference, so the log must outlive the component. Recorders on several objects can
    // share one log, which shows the order of events between them.
    explicit Recorder(std::vector<std::string>& log) : _log(log) {}
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin-drag"); }
    // Folds a run of drag events on one object into one entry, so the log does not depend on how
    // many moves the drag is split into. Once another entry comes between, the next drag is logged
    // again, as in "A:drag", "B:enter", "A:drag".
    void OnDrag(PointerEventData&) override
    {
        if (_log.empty() || _log.back() != name() + ":drag")
            Add("drag");
    }
    void OnEndDrag(PointerEventData&) override { Add("end-drag"); }
    void OnDrop(PointerEventData&) override { Add("drop"); }

private:
    std::string name() const { return gameObject()->name(); }
    void Add(const char* what) { _log.push_back(name() + ":" + what); }
    std::vector<std::string>& _log;
};
} // namespace

TEST(UiPointerEvents, TapAndDragRaiseEventsInTheFixedOrder)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    std::vector<std::string> log;
    auto* a = MakeImage("A", canvas, 0, 0, 100, 100)->gameObject();
    auto* b = MakeImage("B", canvas, 300, 0, 100, 100)->gameObject();
    a->AddComponent<Recorder>(log);
    b->AddComponent<Recorder>(log);

    ui.Tap(a);
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));

    // A move raises enter/exit first, then the drag. Release order: up, (no click after a drag),
    // drop on the object under the pointer, end-drag, exit.
    log.clear();
    ui.Drag(a, b, 4);
    // Drag events keep going to A, where the press began, even with the pointer over B; B gets
    // only enter, drop and exit.
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:exit", "A:begin-drag", "A:drag", "B:enter",
                                             "A:drag", "A:up", "B:drop", "A:end-drag", "B:exit"}));

    // A move below the drag threshold keeps the click.
    log.clear();
    ui.Press({50, 50});
    // Moves 5 across and 2 up, which stays inside A and is too short to begin a drag.
    ui.Move({55, 52});
    ui.Release({55, 52});
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));
}

TEST(UiPointerEvents, EventsGoToTheNearestHandlingAncestor)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    std::vector<std::string> log;
    // A plain rect with a recorder but no graphic: touches reach it only by way of the icon, its
    // child.
    auto* row = MakeRect("Row", canvas, 0, 0, 400, 100);
    row->AddComponent<Recorder>(log);
    auto* icon = MakeImage("Icon", row, 10, 10, 50, 50);

    ui.Tap(icon->gameObject());
    EXPECT_EQ(log, (std::vector<std::string>{"Row:enter", "Row:down", "Row:up", "Row:click", "Row:exit"}));

    // A hidden icon gets nothing, and the row has no graphic of its own to catch the touch.
    log.clear();
    icon->SetEnabled(false);
    ui.Tap(icon->gameObject());
    EXPECT_TRUE(log.empty());
}

TEST(UiPointerEvents, DraggingAPressedChildOfADragHandlerTakesThePressAway)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    std::vector<std::string> log;

    // A list that scrolls (drags) with a tappable row in it.
    struct DragOnly : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
        // Set by the test right after the component is added, and needed before the first event,
        // since the handlers use it unchecked.
        std::vector<std::string>* log;
        void OnBeginDrag(PointerEventData&) override { log->push_back("list:begin-drag"); }
        // Logs nothing, so the number of moves in the swipe does not show in the expected log.
        void OnDrag(PointerEventData&) override {}
        void OnEndDrag(PointerEventData&) override { log->push_back("list:end-drag"); }
    };
    // Handles presses but no drags, so a drag that starts on the row goes up to the list.
    struct Tappable : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
        std::vector<std::string>* log;
        void OnPointerDown(PointerEventData&) override { log->push_back("row:down"); }
        void OnPointerUp(PointerEventData&) override { log->push_back("row:up"); }
        void OnPointerClick(PointerEventData&) override { log->push_back("row:click"); }
    };
    auto* list = MakeImage("List", canvas, 0, 0, 500, 800)->gameObject();
    list->AddComponent<DragOnly>()->log = &log;
    auto* row = MakeImage("Row", list, 0, 0, 500, 100)->gameObject();
    row->AddComponent<Tappable>()->log = &log;

    // Starts at the row's centre, 50 high, and ends at 250, outside the row but still within the
    // list.
    ui.Swipe(ui.CenterOf(row), 0, 200, 4);
    // The row gets its up as soon as the list begins to drag, before the touch lifts, and no click
    // follows.
    EXPECT_EQ(log, (std::vector<std::string>{"row:down", "list:begin-drag", "row:up", "list:end-drag"}));
}

TEST(UiPointerEvents, TouchPollingSeesTheSameInjectedTouches)
{
    TestDriver driver;
    UiDriver ui(driver);
    MakeCanvas();
    EXPECT_EQ(Input::touchCount(), 0);
    ui.Press({10, 20});
    // An assertion that ends the test here if there is no touch, because GetTouch(0) would then
    // throw, as the last line shows.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 20}));
    driver.Step();
    // A frame without movement turns Began into Stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    ui.Move({70, 25});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The change since the last position: 70 - 10 = 60 and 25 - 20 = 5.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{60, 5}));
    EXPECT_EQ(Input::mousePosition(), (Vector2{70, 25}));
    ui.Cancel({70, 25});
    // A cancelled touch can still be read in this frame and is gone after the next step.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    driver.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}
