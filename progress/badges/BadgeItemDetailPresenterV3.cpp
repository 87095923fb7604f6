/*
 * Fills one badge card and redraws it when the badge's status changes. Construct writes the name
 * and award line first, and both it and UpdateItemStatus end in OnUnLockedItem, which dates a
 * completed badge before applying the look for the status.
 */
#include "progress/badges/BadgeItemDetailPresenterV3.h"

#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "model/badges/BadgeData.h"
#include "progress/badges/BadgeLooks.h"
#include "progress/badges/BadgeTexts.h"
#include "services/session/PersistentService.h"

void BadgeItemDetailPresenterV3::Construct(std::shared_ptr<BadgeData> data, int numberOrder)
{
    // The data pointer is moved into Fill, so from here on the badge has to be read back through
    // GetBadgeData.
    if (!PersistentService::Instance() || !Fill(std::move(data), numberOrder))
        return;
    const BadgeData& badge = *GetBadgeData();
    // A tiered badge "Reader" at tier 2 of 3 reads "Reader (2/3)"; a badge without tiers shows the
    // bare name.
    if (auto* name = _badgeName.Get())
        name->SetText(badge.HasTier() ? badge.Name + " (" + std::to_string(badge.CurrentTier) + "/" +
                                            std::to_string(badge.MaxPossibleTier) + ")"
                                      : badge.Name);
    ShowAwardLine();
    WireStatusButton(false);
    OnUnLockedItem(badge.GetBadgeStatus());
}

void BadgeItemDetailPresenterV3::UpdateItemStatus()
{
    if (GetBadgeData())
        OnUnLockedItem(GetBadgeData()->GetBadgeStatus());
}

void BadgeItemDetailPresenterV3::OnUnLockedItem(BadgeUnlockStatus unlockStatus)
{
    if (unlockStatus == BadgeUnlockStatus::COMPLETED) {
        BadgeLooks::SetShown(_badgeNotComplete.Get(), false);
        BadgeLooks::SetShown(_badgeAwardedDate.Get(), true);
        // Completed just now, before the backend has dated it: today.
        const auto& badge = GetBadgeData();
        const platform::DateTime when =
            badge && badge->AwardTime
                ? *badge->AwardTime
                : platform::DateTime{engine::Time::LocalNowTicks(), platform::DateTimeKind::Local};
        if (auto* award = _badgeAwardedDate.Get())
            award->SetText(BadgeTexts::LabelledDate(
                award, BadgeTexts::LongDateForLanguage(when, BadgeTexts::CurrentCultureName())));
    }
    // Runs for every status, so a badge that is not completed gets its look with the award line
    // left as it was.
    ApplyLook(unlockStatus);
}
