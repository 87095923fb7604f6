/*
 * Shows the congratulations for one badge and runs a callback when it is closed. Show activates
 * the panel, picks the background by category, fills the icon and text, then replaces the button's
 * subscription.
 */
#include "progress/badges/BadgeCongratsPresenter.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/badges/BadgeData.h"

void BadgeCongratsPresenter::Show(const std::shared_ptr<BadgeData>& badge, std::function<void()> onClose)
{
    gameObject()->SetActive(true);
    if (!badge)
        return;
    if (auto* background = _background.Get()) {
        switch (badge->GetCategory()) {
        case BadgeCategory::Proficiency:
            background->SetSprite(_proficiencyCategorySprite);
            break;
        case BadgeCategory::Progress:
            background->SetSprite(_ProgressCategorySprite);
            break;
        case BadgeCategory::Application:
            background->SetSprite(_actionCategorySprite);
            break;
        case BadgeCategory::None:
            break;
        }
    }
    auto image = badge->Image();
    // A badge without an image clears the icon, so the previous badge's picture does not remain.
    if (auto* icon = _badgeIcon.Get())
        icon->SetSprite(image ? image->Sprite() : nullptr);
    if (auto* detail = _badgeCongratulationsDetail.Get())
        detail->SetText(badge->Description);
    // Dropping the earlier subscription makes one tap run just the latest callback.
    _gotIt.Dispose();
    if (auto* button = _gotItButton.Get()) {
        engine::Ref<BadgeCongratsPresenter> self{this};
        _gotIt = button->OnClickAsObservable().TakeUntilDestroy(this).Subscribe(
            [self, onClose = std::move(onClose)](const engine::rx::Unit&) {
                // The panel is hidden first; the callback runs even when the panel no longer
                // exists.
                if (auto* panel = self.Get())
                    panel->gameObject()->SetActive(false);
                if (onClose)
                    onClose();
            });
    }
}
