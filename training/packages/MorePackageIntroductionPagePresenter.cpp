/*
 * Fills a package page from its content and ties the toggle to the interest record. Construct
 * stores the record, shows the texts, picture and colour, then listens to the toggle; Refresh
 * overwrites record and toggle later. The record is changed in place, so a receiver of the event
 * that keeps the pointer sees later changes as well.
 */
#include "training/packages/MorePackageIntroductionPagePresenter.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/ColorConvert.h"

void MorePackageIntroductionPagePresenter::Construct(
    const std::shared_ptr<PackageContentModel>& packagePtr,
    std::shared_ptr<PackageSubscriptionData> subscriptionData)
{
    _programSubscription = std::move(subscriptionData);
    if (!packagePtr)
        return;
    auto& package = *packagePtr;
    if (auto* name = _packageName.Get())
        name->SetText(package.Name);
    if (auto* description = _packageDescription.Get())
        description->SetText(package.Description);
    if (auto* image = _packageImage.Get())
        if (auto asset = package.ImageData())
            image->SetSprite(asset->Sprite());
    engine::Color colour;
    // A colour string that does not parse leaves the background as it was.
    if (auto* background = _packageThemeBackground.Get();
        background && ColorConvert::TryParseHtmlString(package.BackgroundColor, colour))
        background->SetColor(colour);

    auto* toggle = _packageInterested.Get();
    if (!toggle || !_programSubscription)
        return;
    // Set before subscribing and without notice, so filling the page does not count as the
    // trainee's change.
    toggle->SetIsOnWithoutNotify(_programSubscription->IsPackageInterested);
    engine::Ref<MorePackageIntroductionPagePresenter> self{this};
    // A repeated Construct must leave one handler, not two.
    _toggleChanges.Dispose();
    _toggleChanges = toggle->OnValueChangedAsObservable().TakeUntilDestroy(this).Subscribe([self](bool isOn) {
        auto* page = self.Get();
        // A value equal to the record is no change and raises nothing.
        if (!page || !page->_programSubscription || isOn == page->_programSubscription->IsPackageInterested)
            return;
        page->_programSubscription->IsPackageInterested = isOn;
        page->ToggleSubscriptionEvent.Emit(page->_programSubscription);
    });
}

void MorePackageIntroductionPagePresenter::Refresh(bool isPackageInterested)
{
    if (_programSubscription)
        _programSubscription->IsPackageInterested = isPackageInterested;
    if (auto* toggle = _packageInterested.Get())
        toggle->SetIsOnWithoutNotify(isPackageInterested);
}
