/*
 * Opens one of two context panels and connects its Go button to the caller's callback. Context,
 * and ContextImage for the picture panel, must be set before a Show call, because that is when
 * they are passed to the panel. HideAll closes both panels.
 */
#include "minigames/frame/GameContextPresenter.h"

#include "engine/GameObject.h"

namespace {

// The last active button named "GoButton" under the panel.
engine::Button* GoButtonOf(GameContext* panel)
{
    engine::Button* found = nullptr;
    if (!panel)
        return nullptr;
    for (auto* button : panel->GetComponentsInChildren<engine::Button>())
        if (button->gameObject()->name() == "GoButton")
            found = button;
    return found;
}

} // namespace

void GameContextPresenter::OnEnable()
{
    // The search by name is a fallback; a button wired by the scene builder is kept.
    if (!_buttonOnIllustrate)
        _buttonOnIllustrate = GoButtonOf(_illustrateContext.Get());
    if (!_buttonOnNonIllustrate)
        _buttonOnNonIllustrate = GoButtonOf(_nonIllustrateContext.Get());
}

void GameContextPresenter::ShowContextWithIllustrate(std::function<void()> onNext)
{
    if (auto* panel = _illustrateContext.Get()) {
        panel->SetContextImage(ContextImage);
        panel->SetContextText(Context);
    }
    Open(_illustrateContext.Get(), _buttonOnIllustrate.Get(), std::move(onNext));
}

void GameContextPresenter::ShowContextNonIllustrate(std::function<void()> onNext)
{
    if (auto* panel = _nonIllustrateContext.Get())
        panel->SetContextText(Context);
    Open(_nonIllustrateContext.Get(), _buttonOnNonIllustrate.Get(), std::move(onNext));
}

void GameContextPresenter::Open(GameContext* panel, engine::Button* go, std::function<void()> onNext)
{
    if (!panel)
        return;
    panel->gameObject()->SetActive(true);
    // A panel without a button still opens, but onNext is then not called.
    if (!go)
        return;
    // The subscription ends when the panel is disabled. Closing and reopening therefore leaves one
    // callback on the button, not one for each opening.
    go->OnClickAsObservable().TakeUntilDisable(panel).Subscribe(
        [onNext = std::move(onNext)](const engine::rx::Unit&) {
            if (onNext)
                onNext();
        });
    // HideAll switches the buttons off, so each opening has to switch its own back on.
    go->SetInteractable(true);
}

void GameContextPresenter::HideAll()
{
    for (auto* go : {_buttonOnIllustrate.Get(), _buttonOnNonIllustrate.Get()})
        if (go)
            go->SetInteractable(false);
    for (auto* panel : {_illustrateContext.Get(), _nonIllustrateContext.Get()})
        if (panel)
            panel->gameObject()->SetActive(false);
}
