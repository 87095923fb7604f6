/*
 * Keeps one state record per pointer and turns touch phases into handler calls. ProcessTouch
 * brings the canvases up to date, then hands the record to Press, Move or Release. Press and Move
 * hit-test with RaycastAll and let EnterExit bring the hover state in line with the object hit.
 * Press chooses the objects that later receive up, click and drag, and the other two work from
 * that choice. Handlers run in the middle of these steps and can change the selection, destroy
 * objects or disable the system, so the order of the steps matters.
 */
#include "engine/ui/EventSystem.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

EventSystem* EventSystem::current()
{
    for (EventSystem* es : FindObjectsOfType<EventSystem>())
        if (es->isActiveAndEnabled())
            return es;
    return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go)
{
    if (_selected.Get() == go)
        return;
    GameObject* old = _selected.Get();
    _selected = go;
    if (old)
        ExecuteEvents::Execute(old, &IDeselectHandler::OnDeselect);
    // The selection is set before OnDeselect runs, and that handler may select something else;
    // OnSelect goes out only if this choice still stands.
    if (go && _selected.Get() == go)
        ExecuteEvents::Execute(go, &ISelectHandler::OnSelect);
}

namespace {
bool ClippedOut(const GameObject* go, Vector2 point)
{
    // Starts at the parent, so a mask never clips the graphic on its own object. With nested
    // masks, the point must lie inside the rectangle of each.
    for (const GameObject* o = go->parent(); o; o = o->parent()) {
        auto* mask = o->GetComponent<Mask>();
        auto* rectMask = o->GetComponent<RectMask2D>();
        bool clips = (mask && mask->enabled()) || (rectMask && rectMask->enabled());
        if (!clips)
            continue;
        auto* rt = o->transform()->AsRect();
        if (rt && !rt->ContainsWorldPoint(point))
            return true;
    }
    return false;
}

void Collect(GameObject* go, std::vector<Graphic*>& out)
{
    // An inactive object ends the walk for its whole subtree. The rest is listed parent first,
    // then children in order, which RaycastAll turns into depth.
    if (!go->activeInHierarchy())
        return;
    for (auto* g : go->GetComponents<Graphic>())
        out.push_back(g);
    for (size_t i = 0; i < go->childCount(); ++i)
        Collect(go->child(i), out);
}
} // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const
{
    std::vector<Graphic*> graphics;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            Collect(root, graphics);
    std::vector<RaycastResult> hits;
    int depth = 0;
    for (Graphic* g : graphics) {
        ++depth;
        if (!g->isActiveAndEnabled() || !g->raycastTarget())
            continue;
        Canvas* canvas = g->canvas();
        if (!canvas || !canvas->isActiveAndEnabled())
            continue;
        const Canvas* sorting = canvas->sortingCanvas();
        if (auto* raycaster = sorting->GetComponent<GraphicRaycaster>(); raycaster && !raycaster->enabled())
            continue;
        if (!CanvasGroup::AllowsRaycasts(g->gameObject()) || !g->Raycast(screen) ||
            ClippedOut(g->gameObject(), screen))
            continue;
        hits.push_back(
            {Ref<GameObject>(g->gameObject()), Ref<Graphic>(g), sorting->sortingOrder(), depth, screen});
    }
    // A hit with order 1 and depth 2 comes before one with order 0 and depth 9; depth decides only
    // between equal orders.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const
{
    for (auto& [id, p] : _pointers)
        if ((pointerId < 0 || id == pointerId) && p->pointerEnter)
            return true;
    return false;
}

const PointerEventData* EventSystem::pointer(int pointerId) const
{
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : it->second.get();
}

void EventSystem::ProcessTouch(int pointerId, TouchPhase phase, Vector2 position)
{
    if (!isActiveAndEnabled())
        return;
    // Hit tests read rectangles, so fits and pending layouts must be done first.
    Canvas::ForceUpdateCanvases();
    auto& slot = _pointers[pointerId];
    if (phase == TouchPhase::Began) {
        // A second Began for a pointer still down ends the earlier press as cancelled, without a
        // click.
        if (slot)
            Release(*slot, true);
        slot = std::make_unique<PointerEventData>();
        slot->pointerId = pointerId;
        slot->position = position;
        Press(*slot);
        return;
    }
    // The lookup above inserts an empty slot for an unknown pointer, so a move or end without a
    // Began removes it again.
    if (!slot) {
        _pointers.erase(pointerId);
        return;
    }
    // Handlers may disable this system; the pointer state stays owned until the call returns.
    auto data = std::move(slot);
    Move(*data, position);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        Release(*data, phase == TouchPhase::Canceled);
        _pointers.erase(pointerId);
    } else if (auto it = _pointers.find(pointerId); it != _pointers.end() && !it->second) {
        // The state goes back only into an entry that is still present and empty: OnDisable clears
        // the map, and a handler may have begun a new press under this id.
        it->second = std::move(data);
    }
}

void EventSystem::Press(PointerEventData& d)
{
    auto hits = RaycastAll(d.position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* cur = d.pointerCurrentObject();
    EnterExit(d, cur);
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    // Set before OnInitializePotentialDrag, so that handler can clear it to let a drag begin
    // without the travel test.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    // Pressing outside the selected object clears the selection; pressing one of its descendants
    // keeps it.
    if (_selected && cur != _selected.Get() && (!cur || !cur->transform()->IsChildOf(_selected->transform())))
        SetSelectedGameObject(nullptr);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(cur, &IPointerDownHandler::OnPointerDown, d);
    // Without a down handler the click handler counts as pressed, so Release can still match it.
    if (!pressed)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(cur);
    d.pointerPress = pressed;
    d.rawPointerPress = cur;
    d.clickTime = Time::unscaledTime();
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(cur);
    if (d.pointerDrag)
        ExecuteEvents::Execute(d.pointerDrag.Get(),
                               &IInitializePotentialDragHandler::OnInitializePotentialDrag, d);
}

void EventSystem::Move(PointerEventData& d, Vector2 position)
{
    d.delta = position - d.position;
    d.position = position;
    auto hits = RaycastAll(position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    EnterExit(d, d.pointerCurrentObject());
    if (!d.pointerDrag)
        return;
    if (!d.dragging && d.IsPointerMoving()) {
        float travel = (d.position - d.pressPosition).magnitude();
        // With a threshold of 10, a press at (100, 100) starts dragging at (106, 108), where the
        // travel is exactly 10. The same call then goes on to the first OnDrag.
        if (!d.useDragThreshold || travel >= static_cast<float>(_dragThreshold)) {
            ExecuteEvents::Execute(d.pointerDrag.Get(), &IBeginDragHandler::OnBeginDrag, d);
            d.dragging = true;
        }
    }
    if (d.dragging && d.IsPointerMoving()) {
        // The pressed object loses the press once something else drags.
        if (d.pointerPress && d.pointerPress != d.pointerDrag) {
            // Clearing the press here keeps Release from sending a second up or a click. An object
            // that is both pressed and dragged skips this and keeps its press.
            ExecuteEvents::Execute(d.pointerPress.Get(), &IPointerUpHandler::OnPointerUp, d);
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
        if (d.pointerDrag)
            ExecuteEvents::Execute(d.pointerDrag.Get(), &IDragHandler::OnDrag, d);
    }
}

void EventSystem::Release(PointerEventData& d, bool cancelled)
{
    GameObject* cur = d.pointerCurrentObject();
    ExecuteEvents::Execute(d.pointerPress.Get(), &IPointerUpHandler::OnPointerUp, d);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(cur);
    // The click needs the same object at both ends: pressing a button and letting go elsewhere
    // gives none. A child that handles only pointer down becomes the pressed object, so a
    // clickable parent gets no click through it.
    if (!cancelled && d.pointerPress && d.pointerPress.Get() == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute(d.pointerPress.Get(), &IPointerClickHandler::OnPointerClick, d);
    if (!cancelled && d.pointerDrag && d.dragging)
        ExecuteEvents::ExecuteHierarchy(cur, &IDropHandler::OnDrop, d);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    // A cancelled drag still gets its end, though no drop.
    if (d.pointerDrag && d.dragging)
        ExecuteEvents::Execute(d.pointerDrag.Get(), &IEndDragHandler::OnEndDrag, d);
    d.dragging = false;
    d.pointerDrag = nullptr;
    EnterExit(d, nullptr);
}

void EventSystem::EnterExit(PointerEventData& d, GameObject* newEnter)
{
    if (!newEnter || !d.pointerEnter) {
        // The list is moved out first, so handlers that change the hover state do not disturb this
        // loop.
        auto hovered = std::move(d.hovered);
        d.hovered.clear();
        for (auto& h : hovered)
            ExecuteEvents::Execute(h.Get(), &IPointerExitHandler::OnPointerExit, d);
        if (!newEnter) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    if (d.pointerEnter.Get() == newEnter)
        return;
    // Exit up to the common ancestor, enter down from it.
    GameObject* common = nullptr;
    // Moving from A/B/C to A/D finds A as the common ancestor: C and B are exited, D is entered,
    // and A stays hovered throughout.
    if (GameObject* old = d.pointerEnter.Get())
        for (GameObject* a = old; a && !common; a = a->parent())
            if (newEnter->transform()->IsChildOf(a->transform()))
                common = a;
    if (GameObject* old = d.pointerEnter.Get())
        for (GameObject* t = old; t && t != common; t = t->parent()) {
            ExecuteEvents::Execute(t, &IPointerExitHandler::OnPointerExit, d);
            std::erase_if(d.hovered, [t](const Ref<GameObject>& r) { return !r || r.Get() == t; });
        }
    d.pointerEnter = newEnter;
    // Enters run from the new object upward, so the innermost is told first.
    for (GameObject* t = newEnter; t && t != common; t = t->parent()) {
        ExecuteEvents::Execute(t, &IPointerEnterHandler::OnPointerEnter, d);
        d.hovered.push_back(Ref<GameObject>(t));
    }
}

void EventSystem::OnDisable()
{
    // Pointers in flight end without a click: exits go out so hover looks reset.
    auto pointers = std::move(_pointers);
    _pointers.clear();
    // An entry is empty while ProcessTouch holds its state.
    for (auto& [id, p] : pointers)
        if (p)
            EnterExit(*p, nullptr);
}

} // namespace engine
