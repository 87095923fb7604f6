/*
 * Runs the hint bubble from showing to closing: Construct picks one of two texts and starts a
 * timer, the timer starts a fade, and the end of the fade calls CloseCoachMark, as the close
 * button does. The guidelines button also closes first, then lowers the module's hint flags and
 * opens the reading panel. The callbacks hold a Ref and check it, so a late one does nothing once
 * the mark is gone.
 */
#include "training/guidelines/GuidelinesCoachMarkPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/records/TrainingModuleData.h"
#include "services/navigation/NavigationController.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/PersistentService.h"
#include "training/TrainingText.h"
#include "training/guidelines/GuidelinesMarkPresenter.h"

namespace {

std::shared_ptr<model::CoreGameModel> Core()
{
    auto* session = PersistentService::Instance();
    return session ? session->GetCoreGameModel() : nullptr;
}

std::shared_ptr<TrainingModuleData> CurrentModule()
{
    auto core = Core();
    return core ? core->CurrentTrainingModule() : nullptr;
}

// The text with every "{0}" replaced by the module's name.
std::string WithModuleName(std::string text)
{
    auto module = CurrentModule();
    const std::string name = module ? module->Name : std::string{};
    // The search resumes after the inserted name, so a name that itself holds "{0}" is not
    // expanded again and the loop ends. With the name "Sales", "Open {0}, then {0}" becomes "Open
    // Sales, then Sales"; without a module each "{0}" is simply removed.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + name.size()))
        text.replace(at, 3, name);
    return text;
}

void Show(engine::Text* text, bool shown)
{
    if (text)
        text->gameObject()->SetActive(shown);
}

} // namespace

void GuidelinesCoachMarkPresenter::Construct(bool isTryAgain)
{
    _open = true;
    // CloseCoachMark leaves the group at alpha 0, so a mark that is shown again has to be made
    // opaque first.
    if (auto* group = _canvasGroup.Get())
        group->SetAlpha(1);
    engine::Ref<GuidelinesCoachMarkPresenter> self{this};
    // A repeated Construct starts the 4 s afresh; the earlier timer must not fade the new hint.
    // Left alone, the bubble closes after about 4.5 s, the 4 s shown plus 0.5 s of fade.
    _timer.Dispose();
    _timer = engine::rx::Timer(kShownSeconds).TakeUntilDisable(this).Subscribe([self](int64_t) {
        if (auto* mark = self.Get())
            mark->FadeAnimation();
    });
    Show(_hintContent.Get(), !isTryAgain);
    Show(_tryAgainHintContent.Get(), isTryAgain);
    if (auto* alert = _alertGuidelineToolTip.Get())
        alert->SetActive(isTryAgain);
    if (isTryAgain) {
        ShowTryAgainHintContent();
    } else {
        ShowHintContent();
        if (auto* pointer = _guidelinesMark.Get())
            pointer->PlayAnimationAppear();
    }
    RegistryEventHandler();
}

void GuidelinesCoachMarkPresenter::ShowHintContent()
{
    auto* hint = _hintContent.Get();
    // The member keeps the text as it was before the module's name goes in; the label gets the
    // filled copy.
    _guidelineHintLocalizedValue = TrainingText::Localized(TrainingText::LabelKey(hint), "{0}");
    if (hint)
        hint->SetText(WithModuleName(_guidelineHintLocalizedValue));
}

void GuidelinesCoachMarkPresenter::ShowTryAgainHintContent()
{
    auto* hint = _tryAgainHintContent.Get();
    if (hint)
        hint->SetText(WithModuleName(TrainingText::Localized(TrainingText::LabelKey(hint), "{0}")));
    // Shown once: the flag goes down as soon as the hint shows.
    if (auto module = CurrentModule())
        module->SetIsShowHintTheGuidelinesToolTip(static_cast<int32_t>(HintStatus::Hide));
}

void GuidelinesCoachMarkPresenter::RegistryEventHandler()
{
    // The buttons live on the coach mark's object; a listener checks the mark is enabled, so the
    // subscriptions hold only while it is.
    if (_registered)
        return;
    // Construct runs at each showing while the listeners stay on the buttons. Without the flag a
    // third showing would run the method three times per tap.
    _registered = true;
    engine::Ref<GuidelinesCoachMarkPresenter> self{this};
    auto whileEnabled = [self](void (GuidelinesCoachMarkPresenter::*method)()) {
        return [self, method] {
            auto* mark = self.Get();
            if (mark && mark->isActiveAndEnabled())
                (mark->*method)();
        };
    };
    if (auto* close = _closeButton.Get())
        close->onClick().AddListener(whileEnabled(&GuidelinesCoachMarkPresenter::CloseCoachMark));
    if (auto* open = _guidelinesButton.Get())
        open->onClick().AddListener(whileEnabled(&GuidelinesCoachMarkPresenter::ChangeToGuidelinesScreen));
}

void GuidelinesCoachMarkPresenter::FadeAnimation()
{
    auto* group = _canvasGroup.Get();
    // The fade starts from the current alpha, so there is no jump. Without a group it still runs
    // from 1 to 0, because its end is what closes the mark.
    const float alpha = group ? group->alpha() : 1.0f;
    engine::Debug::Log("FadeAnimation: " + std::to_string(alpha));
    engine::tween::TweenOptions options;
    options.time = kFadeSeconds;
    engine::Ref<GuidelinesCoachMarkPresenter> self{this};
    engine::Ref<engine::CanvasGroup> target{group};
    engine::tween::Tween::Value<float>(
        this, alpha, 0, options,
        [target](const float& value) {
            if (auto* g = target.Get())
                g->SetAlpha(value);
        },
        [self] {
            if (auto* mark = self.Get())
                mark->CloseCoachMark();
        });
}

void GuidelinesCoachMarkPresenter::CloseCoachMark()
{
    // The flag is saved and lowered before the steps below, so a call that comes in again while
    // they run finds it down and emits nothing. The event goes out last, when its listeners find
    // the mark already hidden.
    const bool wasOpen = _open;
    _open = false;
    engine::tween::Tween::Stop(this);
    _timer.Dispose();
    if (auto* group = _canvasGroup.Get())
        group->SetAlpha(0);
    gameObject()->SetActive(false);
    if (wasOpen)
        CloseGuidelinesCoachMarkEvent.Emit();
}

void GuidelinesCoachMarkPresenter::ChangeToGuidelinesScreen()
{
    CloseCoachMark();
    auto core = Core();
    if (auto module = CurrentModule()) {
        module->SetIsShowAlertTheGuidelinesToolTip(static_cast<int32_t>(HintStatus::Hide));
        module->SetIsShowHintTheGuidelinesToolTip(static_cast<int32_t>(HintStatus::Hide));
    }
    // No model, or a version other than Guidelines, leads to the Briefs panel.
    const bool guidelines =
        core && core->currentGuidelinesVersion == model::CoreGameModel::GuidelinesVersion::Guidelines;
    if (auto* nav = NavigationController::Instance())
        nav->OpenPanel(guidelines ? Category::Guidelines : Category::Briefs, false);
    if (auto* scenes = ScenesManager::Instance())
        scenes->SetCurrentPanel(guidelines ? "Guidelines" : "Briefs", std::nullopt, std::nullopt, -1, -1);
}

void GuidelinesCoachMarkPresenter::OnDisable()
{
    // A mark hidden by something other than CloseCoachMark must not fade or close itself later.
    // After CloseCoachMark there is nothing left here to stop.
    _timer.Dispose();
    engine::tween::Tween::Stop(this);
}
