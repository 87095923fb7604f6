/*
 * Asks a Yes/No question once and records the reply. Start either hides the object, when the
 * stored progress already holds an answer, or finds the two toggles and subscribes both to Answer.
 * The first toggle switched on sets a latch, locks both toggles, starts a fade and hands the value
 * to the core model. The end of the fade deactivates the object.
 */
#include "minigames/frame/FeedbackHelpfulPresenter.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/records/GameData.h"
#include "model/records/GameProgress.h"
#include "services/session/PersistentService.h"

namespace {

std::shared_ptr<model::CoreGameModel> Core()
{
    // Without a session this gives null, so callers test the result before they use it.
    auto* session = PersistentService::Instance();
    return session ? session->GetCoreGameModel() : nullptr;
}

} // namespace

void FeedbackHelpfulPresenter::Start()
{
    auto core = Core();
    std::shared_ptr<GameData> game = core ? core->CurrentGameData() : nullptr;
    if (game)
        _currentGameContentId = game->ContentfulId;
    const GameProgress* progress = core && game ? core->FindGameProgressById(game->DatabaseId) : nullptr;
    if (progress && progress->GetFeedbackStatus() != GameFeedbackStatus::NOT_FEEDBACK) {
        gameObject()->SetActive(false);
        return;
    }
    // The toggles are matched by object name, so renaming "Yes" or "No" in the scene leaves that
    // side without a handler. If a name occurs twice, the later toggle wins.
    for (auto* toggle : GetComponentsInChildren<engine::Toggle>(true)) {
        if (toggle->gameObject()->name() == "No")
            _togglesNo = toggle;
        else if (toggle->gameObject()->name() == "Yes")
            _togglesYes = toggle;
    }
    engine::Ref<FeedbackHelpfulPresenter> self{this};
    auto bind = [&](engine::Toggle* toggle, int useful) {
        if (!toggle)
            return;
        engine::Ref<engine::Toggle> ref{toggle};
        toggle->OnValueChangedAsObservable().TakeUntilDestroy(this).Subscribe([self, ref, useful](bool on) {
            // Switching a toggle off is ignored; a change to on counts as the answer.
            if (on && self)
                self->Answer(ref.Get(), useful);
        });
    };
    bind(_togglesYes.Get(), static_cast<int>(GameFeedbackStatus::FEEDBACK_YES));
    bind(_togglesNo.Get(), static_cast<int>(GameFeedbackStatus::FEEDBACK_NO));
}

void FeedbackHelpfulPresenter::Answer(engine::Toggle* chosen, int useful)
{
    if (_answered)
        return;
    // Set before anything else happens, so a second toggle event during the fade returns at once
    // and cannot post again.
    _answered = true;
    if (chosen)
        for (size_t i = 0; i < chosen->gameObject()->childCount(); ++i)
            if (auto* child = chosen->gameObject()->child(i); child->name() == "Label")
                if (auto* label = child->GetComponent<engine::Text>())
                    label->SetColor(_activeTextColor);
    for (auto* toggle : {_togglesYes.Get(), _togglesNo.Get()})
        if (toggle)
            toggle->SetInteractable(false);
    engine::tween::TweenOptions fade;
    fade.time = 0.5f;
    fade.delay = 0.4f;
    fade.ease = engine::tween::EaseType::Linear;
    engine::Ref<FeedbackHelpfulPresenter> self{this};
    // The value stays at 1 for the 0.4 s delay and then falls to 0 in 0.5 s, so the control is
    // gone about 0.9 s after the press.
    engine::tween::Tween::Value<float>(
        this, 1.0f, 0.0f, fade,
        [self](const float& value) {
            if (self)
                self->OnFadeOut(value);
        },
        [self] {
            if (self)
                self->OnCompleteFade();
        });
    if (auto core = Core())
        core->AddUserFeedback(useful, _currentGameContentId);
}

void FeedbackHelpfulPresenter::OnFadeOut(float value)
{
    auto* group = GetComponent<engine::CanvasGroup>();
    // The first fade step adds the group if the object has none; later steps find that same one.
    if (!group)
        group = gameObject()->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(value);
}

void FeedbackHelpfulPresenter::OnCompleteFade()
{
    gameObject()->SetActive(false);
}
