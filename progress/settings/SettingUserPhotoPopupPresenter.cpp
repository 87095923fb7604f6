/*
 * Closes the popup by deactivating its own game object. Start subscribes one shared handler to
 * both the choose button and the backdrop, until the popup is destroyed.
 */
#include "progress/settings/SettingUserPhotoPopupPresenter.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"

void SettingUserPhotoPopupPresenter::Start()
{
    RegisterEventHandlers();
}

void SettingUserPhotoPopupPresenter::RegisterEventHandlers()
{
    engine::Ref<SettingUserPhotoPopupPresenter> self(this);
    auto close = [self](const engine::rx::Unit&) {
        if (auto* popup = self.Get())
            popup->OnClickChoosePhoto();
    };
    if (auto* choose = _choosePhoto.Get())
        choose->OnClickAsObservable().TakeUntilDestroy(this).Subscribe(close);
    // The backdrop is the Button on the popup's own object; without one, only the choose button
    // closes it.
    if (auto* backdrop = GetComponent<engine::Button>())
        backdrop->OnClickAsObservable().TakeUntilDestroy(this).Subscribe(close);
}

void SettingUserPhotoPopupPresenter::OnClickChoosePhoto()
{
    gameObject()->SetActive(false);
}
