/*
 * Queues injected touches and turns them into polled state once per frame. InjectTouch only
 * appends to the pending list; the engine's input hook runs Frame, which ages the old touches,
 * applies the queue in order and forwards each accepted event to the current event system. Mouse
 * queries read the same state, with button 0 standing for the first touch. All of it lives in one
 * engine extension, so calls that reach State need a running engine.
 */
#include "engine/input/Input.h"

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
struct InjectedTouch {
    TouchPhase phase;
    Vector2 position;
    int fingerId;
};

struct InputState {
    std::vector<InjectedTouch> pending;
    std::vector<Touch> touches;
    Vector2 mouse{};
    bool down{false}, up{false};
    Connection hook;

    void Frame()
    {
        // The down and up flags hold for one frame, and touches that ended in the previous frame
        // have now been polled, so they go.
        down = up = false;
        std::erase_if(touches, [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        });
        for (auto& t : touches) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
        }
        // Taken out before the loop, so a touch injected by an event handler waits for the next
        // frame instead of changing the list being walked.
        auto events = std::move(pending);
        pending.clear();
        for (auto& e : events) {
            auto it = std::find_if(touches.begin(), touches.end(), [&](auto& t) { return t.fingerId == e.fingerId; });
            if (e.phase == TouchPhase::Began) {
                // A second Began for the same finger replaces the old touch, so finger ids stay
                // unique.
                if (it != touches.end())
                    touches.erase(it);
                touches.push_back({e.fingerId, e.position, {}, e.position, TouchPhase::Began, 1});
                down = true;
            } else if (it != touches.end()) {
                // Moves within a frame add up: from x 0 to 3 and then to 5 gives a delta of 5.
                it->deltaPosition = it->deltaPosition + (e.position - it->position);
                it->position = e.position;
                it->rawPosition = e.position;
                // A touch that began this frame still reads as began.
                if (it->phase != TouchPhase::Began || e.phase != TouchPhase::Moved)
                    it->phase = e.phase;
                if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
                    up = true;
            } else {
                continue; // a move or release of no touch
            }
            mouse = e.position;
            if (EventSystem* es = EventSystem::current())
                es->ProcessTouch(e.fingerId, e.phase, e.position);
        }
    }
};

InputState& State()
{
    Engine* e = Engine::Current();
    if (!e)
        throw std::logic_error("no engine runs");
    auto& s = e->Extension<InputState>();
    // The hook is attached on first use, and the check keeps later calls from adding another that
    // would run Frame twice.
    if (!s.hook.IsConnected())
        s.hook = e->AddFrameHook(FramePhase::Input, [&s] { s.Frame(); });
    return s;
}
} // namespace

int Input::touchCount()
{
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index)
{
    auto& t = State().touches;
    if (index < 0 || static_cast<size_t>(index) >= t.size())
        throw std::out_of_range("Index out of bounds.");
    return t[static_cast<size_t>(index)];
}

Vector2 Input::mousePosition()
{
    return State().mouse;
}

bool Input::GetMouseButton(int button)
{
    auto& s = State();
    // After a press and release within one frame this is false, though both the down and up
    // queries are true.
    return button == 0 && !s.touches.empty() && s.touches.front().phase != TouchPhase::Ended &&
           s.touches.front().phase != TouchPhase::Canceled;
}

bool Input::GetMouseButtonDown(int button)
{
    return button == 0 && State().down;
}

bool Input::GetMouseButtonUp(int button)
{
    return button == 0 && State().up;
}

void Input::InjectTouch(TouchPhase phase, Vector2 position, int fingerId)
{
    State().pending.push_back({phase, position, fingerId});
}

size_t Input::pendingCount()
{
    return State().pending.size();
}

} // namespace engine
