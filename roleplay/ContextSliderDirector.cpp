/*
 * Passes each screen from the model to whichever card is free, and passes continue clicks back to
 * the model. Start subscribes before it selects screen 0, or that screen would be missed.
 */
#include "roleplay/ContextSliderDirector.h"

#include "roleplay/ContextInfoElement.h"
#include "roleplay/ContextInfoModel.h"

void ContextSliderDirector::Start()
{
    auto* model = _contextModel.Get();
    if (!model)
        return;
    model->SubcribeSelectItem([this](const ContextScreenData* data) { ItemSelected(data); }, this);
    // The first screen goes to card one; card two starts as taken and becomes free through its own
    // Disapear.
    if (auto* one = _contextSliderOne.Get())
        one->SetIsFree(true);
    if (auto* two = _contextSliderTwo.Get())
        two->SetIsFree(false);
    model->OnSelectedItem(0);
}

void ContextSliderDirector::ItemSelected(const ContextScreenData* contextData)
{
    auto* one = _contextSliderOne.Get();
    auto* two = _contextSliderTwo.Get();
    if (!contextData || !one || !two)
        return;
    if (one->IsFree()) {
        one->Appear(contextData);
        two->Disapear();
    } else if (two->IsFree()) {
        two->Appear(contextData);
        one->Disapear();
    }
}

void ContextSliderDirector::HandleNextItem()
{
    // The button returns after about 0.51 s but the other card is free only after about 0.8 s, so
    // a click in between does nothing.
    auto* one = _contextSliderOne.Get();
    auto* two = _contextSliderTwo.Get();
    // While both cards move the click is ignored: the next screen needs a free card.
    if (!(one && one->IsFree()) && !(two && two->IsFree()))
        return;
    if (auto* model = _contextModel.Get())
        model->HandleNextItem();
}
