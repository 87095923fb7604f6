/*
 * Turns the three how-to-play pages by swipe or by direct calls and keeps the dots, button labels
 * and scroll list in step. PageNum is the shared state: both turn methods change it first, then
 * redraw the dots from it and move the list one screen. Update only detects the gesture and hands
 * over to those same methods. OnEnable must reset everything, because the page and a half-finished
 * swipe outlive a disable.
 */
#include "minigames/frame/HowToPlayPageProgress.h"

#include "engine/GameObject.h"
#include "engine/input/Input.h"

#include <cmath>

void HowToPlayPageProgress::OnEnable()
{
    ShowLabels(false);
    PageNum = HowToPlayNumberOfPage::Page1;
    for (auto* dot : {_point1.Get(), _point2.Get(), _point3.Get()})
        SetIconUnselect(dot);
    // ChangeIcon lights the first dot without clearing the others, so all three are cleared
    // beforehand.
    ChangeIcon(HowToPlayNumberOfPage::Page1);
    // Forgets a touch begun before the screen was hidden; its late Ended phase then turns no page.
    _isSwipping = false;
    if (auto* snap = _swipeSnap.Get()) {
        snap->SetDragEnabled(false);
        snap->JumpToScreen(0);
    }
}

void HowToPlayPageProgress::ShowLabels(bool done)
{
    if (auto* text = _buttonDoneText.Get())
        text->gameObject()->SetActive(done);
    if (auto* text = _buttonNextText.Get())
        text->gameObject()->SetActive(!done);
}

engine::Image* HowToPlayPageProgress::Dot(HowToPlayNumberOfPage page) const
{
    switch (page) {
    case HowToPlayNumberOfPage::Page1:
        return _point1.Get();
    case HowToPlayNumberOfPage::Page2:
        return _point2.Get();
    case HowToPlayNumberOfPage::Page3:
        return _point3.Get();
    }
    return nullptr;
}

void HowToPlayPageProgress::OnPageSwipeForward()
{
    // Stopping at the last page keeps PageNum within the enum and the list level with it.
    if (PageNum == HowToPlayNumberOfPage::Page3)
        return;
    PageNum = static_cast<HowToPlayNumberOfPage>(static_cast<int>(PageNum) + 1);
    UpdatePageIndicator();
    if (auto* snap = _swipeSnap.Get())
        snap->NextScreen();
    if (PageNum == HowToPlayNumberOfPage::Page3)
        ShowLabels(true);
}

void HowToPlayPageProgress::OnPageSwipeBackward()
{
    if (PageNum == HowToPlayNumberOfPage::Page1)
        return;
    PageNum = static_cast<HowToPlayNumberOfPage>(static_cast<int>(PageNum) - 1);
    UpdatePageIndicator();
    if (auto* snap = _swipeSnap.Get())
        snap->PreviousScreen();
    // A step back can't end on Page3, so the Next label is right whichever page was left.
    ShowLabels(false);
}

// Clears all the dots before lighting one, so it works from any earlier page, in either direction.
void HowToPlayPageProgress::UpdatePageIndicator()
{
    for (auto* dot : {_point1.Get(), _point2.Get(), _point3.Get()})
        SetIconUnselect(dot);
    SetIconSelect(Dot(PageNum));
}

// Clears at most the dot just before the given page, which suits a forward walk: Page3 unlights
// dot 2 and leaves dot 1 as it was.
void HowToPlayPageProgress::ChangeIcon(HowToPlayNumberOfPage page)
{
    switch (page) {
    case HowToPlayNumberOfPage::Page3:
        ShowLabels(true);
        SetIconSelect(_point3.Get());
        SetIconUnselect(_point2.Get());
        break;
    case HowToPlayNumberOfPage::Page2:
        SetIconSelect(_point2.Get());
        SetIconUnselect(_point1.Get());
        break;
    case HowToPlayNumberOfPage::Page1:
        SetIconSelect(_point1.Get());
        break;
    }
}

void HowToPlayPageProgress::SetIconSelect(engine::Image* image)
{
    if (image)
        image->SetSprite(_pageIcon[Select]);
}

void HowToPlayPageProgress::SetIconUnselect(engine::Image* image)
{
    if (image)
        image->SetSprite(_pageIcon[Unselect]);
}

void HowToPlayPageProgress::Update()
{
    if (engine::Input::touchCount() == 0)
        return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    const engine::Vector3 at{touch.position.x, touch.position.y, 0};
    if (touch.phase == engine::TouchPhase::Began) {
        _isSwipping = true;
        _firstPoint = at;
        _lastPoint = at;
        return;
    }
    if (touch.phase == engine::TouchPhase::Canceled) {
        _isSwipping = false;
        return;
    }
    // An end counts only after a Began seen here; moves in between are ignored, since only the two
    // end points matter.
    if (touch.phase != engine::TouchPhase::Ended || !_isSwipping)
        return;
    _isSwipping = false;
    _lastPoint = at;
    const float dx = std::abs(_lastPoint.x - _firstPoint.x);
    const float dy = std::abs(_lastPoint.y - _firstPoint.y);
    // As dx must also exceed dy, dx has to pass _dragDistance in every case. With 50, going from
    // (300, 200) to (220, 230) gives dx 80 and dy 30, a swipe left that turns forward; a dx of 40
    // does nothing.
    if ((dx > _dragDistance || dy > _dragDistance) && dx > dy) {
        const bool left = _lastPoint.x < _firstPoint.x;
        _firstPoint = {};
        _lastPoint = {};
        if (left)
            OnPageSwipeForward();
        else
            OnPageSwipeBackward();
    }
}
