/*
 * Carries one element through a drag within or between lists. OnBeginDrag lifts the element out
 * and leaves a placeholder at its index, OnDrag moves the placeholder to the list under the
 * pointer, and OnEndDrag passes the hovered list, or null, to Finish, which puts the element in
 * the placeholder's slot or back at its origin. The origin, the hovered list and the placeholder
 * are kept between these calls, and _dragging makes the later two do nothing without a successful
 * begin. Listeners run in the middle of Finish, so it checks again what they may have destroyed.
 */
#include "engine/ui/ReorderableListElement.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReorderableList.h"

namespace engine {

namespace {
// The nearest active list above the element decides. If the element is not a direct child of that
// list's content the result is null, and the walk does not go on to an outer list.
ReorderableList* OwningList(const GameObject* element)
{
    GameObject* parent = element->parent();
    for (GameObject* o = parent; o; o = o->parent())
        if (auto* list = o->GetComponent<ReorderableList>(); list && list->isActiveAndEnabled()) {
            RectTransform* c = list->content();
            return c && c->gameObject() == parent ? list : nullptr;
        }
    return nullptr;
}

ReorderableListEventStruct Event(GameObject* element, ReorderableList* from, int fromIndex,
                                 ReorderableList* to, int toIndex)
{
    return {Ref<GameObject>(element), Ref<ReorderableList>(from), fromIndex, Ref<ReorderableList>(to),
            toIndex};
}
} // namespace

ReorderableList* ReorderableListElement::ListUnder(Vector2 screen) const
{
    EventSystem* es = EventSystem::current();
    if (!es)
        return nullptr;
    for (auto& hit : es->RaycastAll(screen)) {
        GameObject* go = hit.gameObject.Get();
        // Hits on the dragged element's own hierarchy are passed over, and a hit with no list
        // above it does not end the search.
        if (!go || go->transform()->IsChildOf(transform()))
            continue;
        if (auto* list = go->GetComponentInParent<ReorderableList>())
            return list;
    }
    return nullptr;
}

int ReorderableListElement::IndexIn(ReorderableList* list, Vector2 screen) const
{
    RectTransform* c = list->content();
    // Within the element's own list a child after the placeholder counts once the pointer reaches
    // its centre, so a drop onto a later child takes its place as a drop onto an earlier one does.
    GameObject* fake = _placeholder.Get();
    const bool reorder = list == _origin.Get() && fake && fake->transform()->parent() == c;
    const int placeholderAt = reorder ? fake->transform()->GetSiblingIndex() : -1;
    // The placeholder is left out of the count. Take a column with centres at y 300, 200 and 100
    // and the pointer at 200: in another list only 300 counts, giving index 1. In the own list,
    // with the placeholder at 300 and index 0, the child at 200 is reached and counts, so the
    // placeholder moves from 0 to 1.
    int index = 0;
    for (int i = 0; i < c->childCount(); ++i) {
        auto* rt = dynamic_cast<RectTransform*>(c->GetChild(i));
        if (!rt || rt->gameObject() == fake)
            continue;
        auto corners = rt->GetWorldCorners();
        Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        // Only children strictly before the pointer count, so a drop into another list onto a
        // child lands before it.
        bool before = list->vertical() ? centre.y > screen.y + 0.5f : centre.x < screen.x - 0.5f;
        bool reached = list->vertical() ? centre.y >= screen.y - 0.5f : centre.x <= screen.x + 0.5f;
        if (before || (reorder && i > placeholderAt && reached))
            ++index;
    }
    return index;
}

void ReorderableListElement::PlacePlaceholder(ReorderableList* list, int index)
{
    GameObject* p = _placeholder.Get();
    if (!p || !list)
        return;
    RectTransform* c = list->content();
    // Reparenting comes first, because the index is a place among the new siblings.
    if (p->transform()->parent() != c)
        p->transform()->SetParent(c, false);
    p->transform()->SetSiblingIndex(index);
}

void ReorderableListElement::OnBeginDrag(PointerEventData& d)
{
    ReorderableList* list = OwningList(gameObject());
    if (!list || !list->IsDraggable() || !_draggable)
        return;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt)
        return;
    _origin = list;
    // Read before the lift, since afterwards the sibling index refers to the canvas's children.
    _originIndex = transform()->GetSiblingIndex();
    _hover = list;

    // The placeholder keeps the element's room in the layout.
    auto* fake = GameObject::CreateWith<RectTransform>(kPlaceholderName, list->content());
    auto* frt = static_cast<RectTransform*>(fake->transform());
    frt->SetAnchors(rt->anchorMin(), rt->anchorMax());
    frt->SetPivot(rt->pivot());
    frt->SetSizeDelta(rt->sizeDelta());
    auto* le = fake->AddComponent<LayoutElement>();
    // The actual size is used because a size delta leaves out the span of stretched anchors.
    le->SetPreferredWidth(rt->rect().width);
    le->SetPreferredHeight(rt->rect().height);
    fake->transform()->SetSiblingIndex(_originIndex);
    _placeholder = fake;

    // Lifted to the top of the canvas; rays pass through it to find the list underneath.
    Vector3 world = transform()->position();
    // Keeps the element under the pointer at the spot where it was grabbed: a pivot at (100, 50)
    // and a pointer at (110, 45) give (-10, 5), so a pointer at (200, 45) puts the pivot at (190,
    // 50).
    _grabOffset = Vector2{world.x, world.y} - d.position;
    Canvas* canvas = GetComponentInParent<Canvas>();
    Transform* layer = canvas ? canvas->rootCanvas()->transform() : nullptr;
    if (layer) {
        transform()->SetParent(layer, true);
        transform()->SetAsLastSibling();
    }
    auto* group = GetComponent<CanvasGroup>();
    _hadGroup = group != nullptr;
    if (!group)
        group = gameObject()->AddComponent<CanvasGroup>();
    // Remembered so that Finish can restore a group that was already there; one added for the drag
    // is removed instead.
    _groupBlocked = group->blocksRaycasts();
    group->SetBlocksRaycasts(false);

    _dragging = true;
    // A listener may destroy this element, so the reference is checked before the element's own
    // signal is touched.
    Ref<ReorderableListElement> self(this);
    list->_grabbed.Emit(Event(gameObject(), list, _originIndex, nullptr, -1));
    if (self)
        _grabbed.Emit();
}

void ReorderableListElement::OnDrag(PointerEventData& d)
{
    if (!_dragging)
        return;
    Vector2 p = d.position + _grabOffset;
    transform()->SetPosition({p.x, p.y, transform()->position().z});

    ReorderableList* under = ListUnder(d.position);
    ReorderableList* origin = _origin.Get();
    // A refusing list counts as no list, but the origin takes its own element back even when it is
    // not droppable.
    if (under && under != origin && !under->IsDropable())
        under = nullptr;
    ReorderableList* hover = _hover.Get();
    if (under != hover) {
        // The origin gets neither dragged-out nor dragged-into; those go to foreign lists, leaving
        // before entering.
        if (hover && hover != origin)
            hover->_draggedOut.Emit(Event(gameObject(), origin, _originIndex, hover, -1));
        _hover = under;
        if (under && under != origin) {
            PlacePlaceholder(under, IndexIn(under, d.position));
            under->_draggedInto.Emit(Event(gameObject(), origin, _originIndex, under, -1));
        } else if (origin) {
            PlacePlaceholder(origin, under ? IndexIn(origin, d.position) : _originIndex);
        }
        return;
    }
    if (under)
        PlacePlaceholder(under, IndexIn(under, d.position));
}

void ReorderableListElement::OnEndDrag(PointerEventData&)
{
    if (!_dragging)
        return;
    ReorderableList* target = _hover.Get();
    // Asked again because the list may have stopped accepting drops since the last pointer move.
    if (target && target != _origin.Get() && !target->IsDropable())
        target = nullptr;
    Finish(target);
}

void ReorderableListElement::Finish(ReorderableList* target)
{
    Ref<ReorderableListElement> self(this);
    ReorderableList* origin = _origin.Get();
    GameObject* fake = _placeholder.Get();
    // Cleared before any listener runs, so a drag event arriving from within one is ignored.
    _dragging = false;
    if (auto* group = GetComponent<CanvasGroup>()) {
        if (_hadGroup)
            group->SetBlocksRaycasts(_groupBlocked);
        else
            DestroyImmediate(group);
    }

    if (target && fake) {
        int toIndex = fake->transform()->GetSiblingIndex();
        auto e = Event(gameObject(), origin, _originIndex, target, toIndex);
        target->_dropped.Emit(e);
        if (self)
            _dropped.Emit(e);
        if (origin && origin != target)
            origin->_removed.Emit(e);
        if (!self)
            return;
        RectTransform* content = target->content();
        transform()->SetParent(content, false);
        // A listener above may have disabled the element, and OnDisable then has already destroyed
        // the placeholder.
        if (_placeholder) {
            transform()->SetLocalPosition(_placeholder->transform()->localPosition());
            // With A, placeholder, B the element takes index 1, and destroying the placeholder
            // leaves A, element, B.
            transform()->SetSiblingIndex(_placeholder->transform()->GetSiblingIndex());
        }
        if (_placeholder)
            DestroyImmediate(_placeholder.Get());
        _placeholder = nullptr;
        target->_added.Emit(e);
        return;
    }

    // Back where it came from.
    if (origin) {
        transform()->SetParent(origin->content(), false);
        // The placeholder can still be in another list here, when that list turned refusing
        // between the last move and the release.
        if (_placeholder)
            PlacePlaceholder(origin, _originIndex);
        if (_placeholder)
            transform()->SetLocalPosition(_placeholder->transform()->localPosition());
        transform()->SetSiblingIndex(_originIndex);
    }
    if (_placeholder)
        DestroyImmediate(_placeholder.Get());
    _placeholder = nullptr;
    _returned.Emit(origin);
}

void ReorderableListElement::OnDisable()
{
    // A drag cut short (the element hidden or destroyed) leaves no placeholder behind.
    if (_placeholder)
        DestroyImmediate(_placeholder.Get());
    _placeholder = nullptr;
    _dragging = false;
}

} // namespace engine
