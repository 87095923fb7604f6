/*
 * Shows the back button whenever the sub-page is enabled and, on a click, hides both page and
 * button. Start binds the click once, while OnEnable runs again at later showings.
 */
#include "progress/settings/SettingReloadMainPage.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"

void SettingReloadMainPage::OnEnable()
{
    OnSetStartPage();
}

void SettingReloadMainPage::Start()
{
    RegisterEventHandlers();
}

void SettingReloadMainPage::OnSetStartPage()
{
    if (auto* back = _back.Get())
        back->gameObject()->SetActive(true);
}

void SettingReloadMainPage::RegisterEventHandlers()
{
    auto* back = _back.Get();
    if (!back)
        return;
    engine::Ref<SettingReloadMainPage> self(this);
    back->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
        if (auto* page = self.Get())
            page->OnClickBackMainPage();
    });
}

void SettingReloadMainPage::OnClickBackMainPage()
{
    gameObject()->SetActive(false);
    // The button is switched off on its own, so OnSetStartPage must switch it on again next time.
    if (auto* back = _back.Get())
        back->gameObject()->SetActive(false);
}
