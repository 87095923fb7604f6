/*
 * Fills and shows the hint popup when the session raises its hint event with a group type. The
 * token that Subscribe returns is what Unsubscribe needs to take the handler off again.
 */
#include "progress/knowledge/AskVoxlaHintPopupPresenter.h"

#include "services/session/PersistentService.h"
#include "training/TrainingText.h"

engine::rx::EventToken AskVoxlaHintPopupPresenter::Subscribe()
{
    auto* session = PersistentService::Instance();
    // Without a session no handler is added and the token is empty.
    if (!session)
        return {};
    engine::Ref<AskVoxlaHintPopupPresenter> self{this};
    return session->OnShowAskVoxlaHintPopup.Add([self](AskVoxlaGroupModel::AskVoxlaGroupType type) {
        if (auto* popup = self.Get())
            popup->OnShowAskVoxlaHintPopupHandler(type);
    });
}

void AskVoxlaHintPopupPresenter::Unsubscribe(engine::rx::EventToken token)
{
    if (auto* session = PersistentService::Instance())
        session->OnShowAskVoxlaHintPopup.Remove(token);
}

void AskVoxlaHintPopupPresenter::OnShowAskVoxlaHintPopupHandler(
    AskVoxlaGroupModel::AskVoxlaGroupType groupType)
{
    // The first entry of the type wins. If none matches, the widgets keep their present content
    // and the popup is still shown.
    for (const auto& popup : _popups) {
        if (popup.type != groupType)
            continue;
        if (auto* icon = _icon.Get())
            icon->SetSprite(popup.icon);
        if (auto* circle = _insideCircle.Get())
            circle->SetColor(popup.backgroundColor);
        if (auto* title = _title.Get())
            title->SetText(TrainingText::Localized(popup.titleKey, title->text()));
        if (auto* description = _description.Get())
            description->SetText(TrainingText::Localized(popup.descriptionKey, description->text()));
        if (auto* button = _buttonText.Get())
            button->SetText(TrainingText::Localized(popup.buttonTextKey, button->text()));
        break;
    }
    ShowPopup(true);
}

void AskVoxlaHintPopupPresenter::ShowPopup(bool beShown)
{
    // Each fade starts from a fixed end, 0 when showing and 1 when hiding, whatever the current
    // value is.
    if (auto* fade = _backgroundFade.Get())
        fade->SetValue(beShown ? 0.0f : 1.0f, beShown ? 1.0f : 0.0f, 0.25f, engine::tween::EaseType::Linear);
    MissionPopupPresenter::ShowPopup(beShown);
}
