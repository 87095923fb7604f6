/*
 * Pages sideways through the active children of a content rectangle, one step being the width of
 * this object's own rectangle. UpdateLayout sets the pages in a row, so page i shows when the
 * content's x is minus i widths. GoToScreen sets that target and Update eases towards it;
 * OnEndDrag turns a drag into a page choice and takes the same way. Changes of _current go through
 * SetCurrent, which updates the pagination before telling listeners.
 */
#include "engine/ui/ScrollSnap.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScrollSnap::SetContent(RectTransform* c)
{
    _content = c;
    UpdateLayout();
}

void ScrollSnap::SetPagination(ToggleGroup* g)
{
    _pagination = g;
    SyncPagination();
}

// Inactive pages and those about to be destroyed are left out, so a page number can differ from
// the sibling index.
std::vector<GameObject*> ScrollSnap::pages() const
{
    std::vector<GameObject*> out;
    if (auto* c = _content.Get())
        for (int i = 0; i < c->childCount(); ++i)
            if (GameObject* p = c->GetChild(i)->gameObject(); p->activeSelf() && !p->isPendingDestroy())
                out.push_back(p);
    return out;
}

int ScrollSnap::pageCount() const
{
    return static_cast<int>(pages().size());
}

float ScrollSnap::PageWidth() const
{
    auto* rt = dynamic_cast<RectTransform*>(transform());
    return rt ? rt->rect().width : 0;
}

void ScrollSnap::AddChild(GameObject* page)
{
    if (!page || !_content)
        return;
    page->transform()->SetParent(_content.Get(), false);
    UpdateLayout();
}

void ScrollSnap::UpdateLayout()
{
    auto* c = _content.Get();
    if (!c)
        return;
    float w = PageWidth();
    auto list = pages();
    c->SetAnchors({0, 0.5f}, {0, 0.5f});
    c->SetPivot({0, 0.5f});
    c->SetSizeDelta({w * static_cast<float>(list.size()), c->sizeDelta().y});
    for (size_t i = 0; i < list.size(); ++i)
        if (auto* rt = dynamic_cast<RectTransform*>(list[i]->transform())) {
            rt->SetAnchors({0, 0.5f}, {0, 0.5f});
            // The pivot's share brings the left edge of a page one step wide onto its slot: with a
            // step of 400, page 2 and pivot 0.5, x is 1000 and the page spans 800 to 1200.
            rt->SetAnchoredPosition({w * (static_cast<float>(i) + rt->pivot().x), 0});
        }
    // When pages have gone, the current one falls back to the last, or to 0 when none remain.
    if (_current >= static_cast<int>(list.size()))
        SetCurrent(std::max(0, static_cast<int>(list.size()) - 1));
    _targetX = -w * static_cast<float>(_current);
    c->SetAnchoredPosition({_targetX, 0});
    _moving = false;
    SyncPagination();
}

void ScrollSnap::GoToScreen(int page)
{
    int n = pageCount();
    if (n == 0)
        return;
    page = std::clamp(page, 0, n - 1);
    SetCurrent(page);
    _targetX = -PageWidth() * static_cast<float>(page);
    // Set even if the page is unchanged, so that a short drag slides back into place.
    _moving = true;
}

void ScrollSnap::JumpToScreen(int page)
{
    GoToScreen(page);
    if (auto* c = _content.Get())
        c->SetAnchoredPosition({_targetX, c->anchoredPosition().y});
    // Stops the move GoToScreen began, so Update raises no page-change end for a jump.
    _moving = false;
}

void ScrollSnap::SetCurrent(int page)
{
    if (page == _current)
        return;
    // Assigned before toggles and listeners are touched, so a call back with the same page stops
    // at the check above.
    _current = page;
    SyncPagination();
    Ref<ScrollSnap> self(this);
    _onPageChanged.Invoke(page);
    if (self)
        _pageChanged.Emit(page);
}

void ScrollSnap::SyncPagination()
{
    auto* g = _pagination.Get();
    if (!g)
        return;
    std::vector<Toggle*> toggles;
    for (int i = 0; i < g->transform()->childCount(); ++i)
        if (auto* t = g->transform()->GetChild(i)->gameObject()->GetComponent<Toggle>();
            t && t->gameObject()->activeSelf())
            toggles.push_back(t);
    // Toggles match pages by their order among the active ones; a page beyond the last toggle
    // switches none on.
    for (size_t i = 0; i < toggles.size(); ++i)
        if (static_cast<int>(i) == _current)
            toggles[i]->SetIsOn(true);
}

void ScrollSnap::Start()
{
    // A move asked for before the first frame still arrives, and still raises its end.
    const bool moving = _moving;
    UpdateLayout();
    _moving = moving;
}

void ScrollSnap::Update()
{
    auto* c = _content.Get();
    if (!_moving || !c)
        return;
    float x = c->anchoredPosition().x;
    // At speed 10 a frame of 0.02 s covers 0.2 of the remaining way: from 0 towards -400 it
    // reaches -80, then -144. The clamp keeps a long frame from overshooting.
    float t = std::clamp(_speed * Time::unscaledDeltaTime(), 0.0f, 1.0f);
    float next = x + (_targetX - x) * t;
    // Easing only draws nearer, so the last quarter unit is snapped, which also makes the equality
    // test below hold.
    if (std::abs(next - _targetX) < 0.25f || _speed >= 99999)
        next = _targetX;
    c->SetAnchoredPosition({next, c->anchoredPosition().y});
    if (next == _targetX) {
        // Cleared before the listeners run, so a move started by one of them is kept.
        _moving = false;
        Ref<ScrollSnap> self(this);
        _onPageChangeEnd.Invoke(_current);
        if (self)
            _pageChangeEnd.Emit(_current);
    }
}

void ScrollSnap::OnBeginDrag(PointerEventData&)
{
    _dragging = _dragEnabled;
    if (!_dragging)
        return;
    _moving = false;
    _dragStartX = _content ? _content->anchoredPosition().x : 0;
    _dragStartTime = Time::unscaledTime();
}

void ScrollSnap::OnDrag(PointerEventData& d)
{
    auto* c = _content.Get();
    if (!c || !_dragging)
        return;
    Vector3 scale = c->lossyScale();
    float dx = d.delta.x / (scale.x != 0 ? scale.x : 1);
    c->SetAnchoredPosition({c->anchoredPosition().x + dx, c->anchoredPosition().y});
}

void ScrollSnap::OnEndDrag(PointerEventData&)
{
    if (!_dragging)
        return;
    _dragging = false;
    auto* c = _content.Get();
    float w = PageWidth();
    if (!c || w <= 0)
        return;
    float travel = c->anchoredPosition().x - _dragStartX;
    double seconds = Time::unscaledTime() - _dragStartTime;
    // With a width of 400, a flick is more than 20 units at over 800 units per second, such as 30
    // units in 0.03 s. A slower drag has to pass 80.
    bool flick = seconds > 0 && std::abs(travel) / seconds > 2 * w && std::abs(travel) > 0.05f * w;
    int page = _current;
    // Content moved left brings the next page. GoToScreen clamps the number, so a drag beyond
    // either end slides back.
    if (std::abs(travel) > w / 5 || flick)
        page += travel < 0 ? 1 : -1;
    GoToScreen(page);
}

} // namespace engine
