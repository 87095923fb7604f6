/*
 * Translates between the plain integers and text a badge record carries and the enums the program
 * works with. The readers accept whatever was stored and map unknown values to LOCK, UNVIEWED or
 * None, while SetBadgeStatus refuses values it does not know.
 */
#include "model/badges/BadgeData.h"

#include "engine/Debug.h"

const char* BadgeUnlockViewName(BadgeUnlockView view)
{
    switch (view) {
    case BadgeUnlockView::NOTIFIED:
        return "NOTIFIED";
    case BadgeUnlockView::VIEWED:
        return "VIEWED";
    default:
        return "UNVIEWED";
    }
}

BadgeData::BadgeData(std::string name, std::string description, std::optional<platform::DateTime> awardTime,
                     bool unlock)
    : Name(std::move(name)), Description(std::move(description)), AwardTime(awardTime), Unlock(unlock)
{
}

BadgeUnlockStatus BadgeData::GetBadgeStatus() const
{
    switch (BadgeStatus) {
    case 0:
        return BadgeUnlockStatus::ACTIVATED;
    case 1:
        return BadgeUnlockStatus::COMPLETED;
    // LOCK's own -1 lands here together with unknown numbers, so a stored 2 also reads as locked.
    default:
        return BadgeUnlockStatus::LOCK;
    }
}

void BadgeData::SetBadgeStatus(BadgeUnlockStatus status)
{
    // LOCK is refused too: a badge cannot be locked again through this setter, and the old status
    // stays.
    if (status != BadgeUnlockStatus::ACTIVATED && status != BadgeUnlockStatus::COMPLETED) {
        engine::Debug::LogError("invalid BadgeStatus value: " + std::to_string(static_cast<int32_t>(status)));
        return;
    }
    BadgeStatus = static_cast<int32_t>(status);
}

BadgeUnlockView BadgeData::GetViewStatus() const
{
    switch (BadgeView) {
    case 1:
        return BadgeUnlockView::NOTIFIED;
    case 2:
        return BadgeUnlockView::VIEWED;
    default:
        return BadgeUnlockView::UNVIEWED;
    }
}

// The comparison is exact and case-sensitive. "Progress" or an empty text logs an error and counts
// as None.
BadgeCategory BadgeData::GetCategory() const
{
    if (Category == "none")
        return BadgeCategory::None;
    if (Category == "proficiency")
        return BadgeCategory::Proficiency;
    if (Category == "progress")
        return BadgeCategory::Progress;
    if (Category == "application")
        return BadgeCategory::Application;
    engine::Debug::LogError("Unknown badge category!");
    return BadgeCategory::None;
}
