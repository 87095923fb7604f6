/*
 * Fills a popup with one badge's data and reports that it was viewed. Construct writes the values
 * into whichever scene parts are set, and Start then reads the title back from its label for
 * analytics, so Construct has to run before Start for the event to carry the badge's name.
 */
#include "progress/badges/BadgesDetailPresenter.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/badges/BadgeLooks.h"
#include "progress/badges/BadgeTexts.h"
#include "services/analytics/AnalyticsServiceHelper.h"

void BadgesDetailPresenter::Construct(const std::string& title, const engine::Image* icon,
                                      const std::string& desciption,
                                      const std::optional<platform::DateTime>& timeGetBadge, bool unlock)
{
    for (auto* label : {_badgeDetailTitle.Get(), _badgeTitleOnCenter.Get()})
        if (label)
            label->SetText(title);
    if (auto* image = _icon.Get()) {
        // A null icon clears the sprite, so no picture from an earlier badge remains.
        image->SetSprite(icon ? icon->sprite() : nullptr);
        image->SetColor(unlock ? BadgeLooks::kUnlockedTint : BadgeLooks::kLockedTint);
    }
    if (auto* cover = _transparentImage.Get())
        cover->SetActive(!unlock);
    if (auto* description = _badgeDescription.Get())
        description->SetText(desciption);
    // The text depends on the date alone, not on unlock: without a date it reads "Not complete".
    if (auto* time = _time.Get())
        time->SetText(timeGetBadge ? BadgeTexts::AwardDate(*timeGetBadge) : "Not complete");
}

void BadgesDetailPresenter::Start()
{
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->TrackBadgeDetailScreenViewed(
            {{"name", _badgeDetailTitle ? _badgeDetailTitle->text() : std::string{}}});
}

void BadgesDetailPresenter::OnDisable()
{
    // Switches the object itself off, so showing a hidden parent again does not bring the popup
    // back.
    gameObject()->SetActive(false);
}
