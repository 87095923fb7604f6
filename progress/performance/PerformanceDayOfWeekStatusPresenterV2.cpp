/*
 * Shows one of three icons for a day of the week. Awake finds the icons by name, the status calls
 * pick a look, and Apply switches that look's icon on and the others off, so the last call wins.
 * Start adds the default only if no look was chosen before it.
 */
#include "progress/performance/PerformanceDayOfWeekStatusPresenterV2.h"

#include "engine/GameObject.h"

namespace {

// A missing child gives null, and Apply then skips that icon.
engine::GameObject* Child(engine::Transform* parent, const char* name)
{
    auto* child = parent->Find(name);
    return child ? child->gameObject() : nullptr;
}

} // namespace

void PerformanceDayOfWeekStatusPresenterV2::Awake()
{
    _playedIcon = engine::Ref<engine::GameObject>(Child(transform(), "Played"));
    _notPlayedIcon = engine::Ref<engine::GameObject>(Child(transform(), "NotPlayed"));
    _currentDayIcon = engine::Ref<engine::GameObject>(Child(transform(), "CurrentDay"));
}

void PerformanceDayOfWeekStatusPresenterV2::Start()
{
    // The default look, unless the screen filled the slot before its first frame.
    if (!_looked)
        OnNotPlayedYet();
}

void PerformanceDayOfWeekStatusPresenterV2::OnChangeStatus(bool isCurrentDay, ActivityStatus status)
{
    switch (status) {
    case ActivityStatus::None:
    case ActivityStatus::Ignored:
        OnNotPlayedYet();
        break;
    case ActivityStatus::Played:
        OnHasPlayed();
        break;
    // Any other status leaves the look as it was.
    default:
        break;
    }
    // Comes after the status, so today's icon replaces the one just set: a current day that was
    // played shows CurrentDay, not Played.
    if (isCurrentDay)
        OnToday();
}

void PerformanceDayOfWeekStatusPresenterV2::OnNotPlayedYet()
{
    Apply(Look::NotPlayed);
}

void PerformanceDayOfWeekStatusPresenterV2::OnHasPlayed()
{
    Apply(Look::Played);
}

void PerformanceDayOfWeekStatusPresenterV2::OnToday()
{
    Apply(Look::Today);
}

void PerformanceDayOfWeekStatusPresenterV2::Apply(Look look)
{
    _look = look;
    _looked = true;
    if (auto* icon = _currentDayIcon.Get())
        icon->SetActive(look == Look::Today);
    if (auto* icon = _notPlayedIcon.Get())
        icon->SetActive(look == Look::NotPlayed);
    if (auto* icon = _playedIcon.Get())
        icon->SetActive(look == Look::Played);
}
