#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/EventHandlers.h"

#include <vector>

namespace engine {

class GameObject;
class RectTransform;
class ToggleGroup;

// A horizontal list of pages (the active children of its content), one page as wide as this
// object's rectangle, that snaps to a page. A swipe of more than a fifth of a page (or a fast
// flick) turns one page; a shorter one snaps back. Moving to a page travels at transitionSpeed
// (pages' worth of lerp per second; 99999 completes in the next frame); the page-changed event is
// raised when the current page changes, the change-end event when the move arrives. Pagination
// toggles, when set, show the current page: the toggle at its index is on.
class ScrollSnap : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* c);
    ToggleGroup* pagination() const { return _pagination.Get(); }
    void SetPagination(ToggleGroup* g);
    float transitionSpeed() const { return _speed; }
    void SetTransitionSpeed(float s) { _speed = s; }

    int CurrentPage() const { return _current; }
    int pageCount() const;
    std::vector<GameObject*> pages() const;

    // Off: drags do not move the pages, so only code turns them (a pager with its own swipe rule).
    bool dragEnabled() const { return _dragEnabled; }
    void SetDragEnabled(bool v) { _dragEnabled = v; }

    void GoToScreen(int page);
    // Puts the page in place at once, without a move.
    void JumpToScreen(int page);
    void NextScreen() { GoToScreen(_current + 1); }
    void PreviousScreen() { GoToScreen(_current - 1); }
    // Appends a page (reparented under the content, keeping its local layout).
    void AddChild(GameObject* page);
    // Places the pages side by side again (after pages were added or removed).
    void UpdateLayout();
    bool isMoving() const { return _moving; }

    EditorEvent<int>& onPageChanged() { return _onPageChanged; }
    Signal<int>& pageChanged() { return _pageChanged; }
    EditorEvent<int>& onPageChangeEnd() { return _onPageChangeEnd; }
    Signal<int>& pageChangeEnd() { return _pageChangeEnd; }

    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;

protected:
    void Start() override;
    void Update() override;

private:
    float PageWidth() const;
    void SetCurrent(int page);
    void SyncPagination();

    Ref<RectTransform> _content;
    Ref<ToggleGroup> _pagination;
    float _speed{7.5f};
    int _current{0};
    bool _moving{false};
    bool _dragEnabled{true};
    bool _dragging{false};
    float _targetX{0};
    float _dragStartX{0};
    double _dragStartTime{0};
    EditorEvent<int> _onPageChanged;
    Signal<int> _pageChanged;
    EditorEvent<int> _onPageChangeEnd;
    Signal<int> _pageChangeEnd;
};

} // namespace engine
