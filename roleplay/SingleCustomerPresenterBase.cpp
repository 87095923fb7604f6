/*
 * Runs the panels laid over a conversation that is already playing, and leads the player out of
 * the scene. StartPanels puts the panels in their first state and binds the buttons,
 * ListenForTheEnd registers with the dialogue runtime, BeginEnd lets one end through, and
 * ShowResult then shows the outcome. The handlers capture this, so their connections are kept in
 * three lists: one for the presenter's life and two that are rebuilt with the panel they serve.
 * The ways out share one SceneExit, so whichever comes first wins.
 */
#include "roleplay/SingleCustomerPresenterBase.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "minigames/frame/HowToPlayPageProgress.h"
#include "model/CoreGameModel.h"
#include "model/records/GameData.h"
#include "model/records/GameTypeDefine.h"
#include "model/records/TrainingModuleData.h"
#include "platform/dialogue/Runtime.h"
#include "roleplay/RolePlayFeedbackPresenter.h"
#include "roleplay/RoleplayAssetErrorPopup.h"
#include "roleplay/RoleplayConversationController.h"
#include "roleplay/RoleplayEntryPresenter.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/session/PersistentService.h"

namespace {

std::shared_ptr<model::CoreGameModel> Core()
{
    auto* session = PersistentService::Instance();
    return session ? session->GetCoreGameModel() : nullptr;
}

AnalyticsServiceHelper* Analytics()
{
    // With no analytics service this gives null, and the tracking methods below then drop their
    // event.
    return AnalyticsServiceHelper::HasInstance() ? AnalyticsServiceHelper::Instance() : nullptr;
}

void SetActive(engine::GameObject* go, bool active)
{
    // A panel the scene did not set is skipped, so the callers pass their references on without a
    // check.
    if (go)
        go->SetActive(active);
}

void SetInteractable(engine::Button* button, bool interactable)
{
    if (button)
        button->SetInteractable(interactable);
}

} // namespace

HowToPlayPageProgress* SingleCustomerPresenterBase::HowToPlayPage() const
{
    return _howToPlayPage.Get();
}

void SingleCustomerPresenterBase::OnDestroy()
{
    // The handlers point at this presenter, and so does the runtime's listener entry, so both must
    // be gone before the object is.
    _buttons.clear();
    _objectiveButtons.clear();
    _howToPlayButtons.clear();
    if (auto* runtime = dialogue::Runtime::Instance())
        runtime->RemoveEndListener(this);
}

void SingleCustomerPresenterBase::StartPanels(bool showObjective, std::function<void()> onQuit)
{
    if (auto* panel = _howToPlayPanel.Get())
        _howToPlayPage =
            engine::Ref<HowToPlayPageProgress>(panel->GetComponentInChildren<HowToPlayPageProgress>(true));
    ShowObjectivePanel(showObjective);
    ShowHowToPlayPanel(false);
    SetActive(_resultPassSimsPanel.Get(), false);
    SetActive(_resultFailSimsPanel.Get(), false);
    ShowResultScreen(false);
    ShowPausePopup(false);
    if (auto* next = _feedbackContinueButton.Get())
        _buttons.push_back(next->clicked().Connect([this] { OnCloseGame(); }));
    if (auto* close = _closeButton.Get())
        _buttons.push_back(close->clicked().Connect([this] { ShowPausePopup(true); }));
    // The error popup gets onQuit as it is, and the quit button below takes it by move. The order
    // matters: after the move this popup would be handed an emptied function.
    if (auto* controller = _conversationController.Get())
        RoleplayAssetErrorPopup::Bind(_assetErrorPopup.Get(), _assetErrorCloseButton.Get(),
                                      controller->Playability(), onQuit, _buttons);
    if (auto* quit = _gamePauseQuitButton.Get())
        _buttons.push_back(quit->clicked().Connect(std::move(onQuit)));
    if (auto* resume = _gamePauseResumeButton.Get())
        _buttons.push_back(resume->clicked().Connect([this] { ShowPausePopup(false); }));
}

void SingleCustomerPresenterBase::ListenForTheEnd()
{
    if (auto* runtime = dialogue::Runtime::Instance())
        runtime->AddEndListener(this);
}

bool SingleCustomerPresenterBase::BeginEnd()
{
    if (_ended)
        return false;
    _ended = true;
    return true;
}

// --- Objective and how-to-play panels ---

void SingleCustomerPresenterBase::ShowObjectivePanel(bool show)
{
    SetActive(_gameStartPanel.Get(), show);
    // The old connections go on both paths, so showing the panel twice in a row still leaves one
    // handler on each button, and one press acts once.
    _objectiveButtons.clear();
    if (!show)
        return;
    // Bound while the panel shows.
    if (auto* go = _gameStartLetGoButton.Get())
        _objectiveButtons.push_back(go->clicked().Connect([this] { OnStartSimulation(); }));
    if (auto* exit = _gameStartPanelExitButton.Get())
        _objectiveButtons.push_back(exit->clicked().Connect([this] { OnNextGame(); }));
    if (auto* how = _gameStartHowToPlayButton.Get())
        _objectiveButtons.push_back(how->clicked().Connect([this] { OnOpenInstructionPanel(); }));
}

void SingleCustomerPresenterBase::ShowHowToPlayPanel(bool show)
{
    SetActive(_howToPlayPanel.Get(), show);
    _howToPlayButtons.clear();
    if (!show)
        return;
    if (auto* next = _howToPlayNextButton.Get())
        _howToPlayButtons.push_back(next->clicked().Connect([this] { OnGameInstructionNext(); }));
}

void SingleCustomerPresenterBase::OnOpenGameObjectivePanel()
{
    // Shows one panel and hides the other, so the two are not up together. The next button is
    // turned on again here because OnGameInstructionNext turns it off on its way in.
    ShowObjectivePanel(true);
    ShowHowToPlayPanel(false);
    SetInteractable(_howToPlayNextButton.Get(), true);
}

void SingleCustomerPresenterBase::OnOpenInstructionPanel()
{
    ShowObjectivePanel(false);
    // The pager starts on its first page each time it is shown.
    ShowHowToPlayPanel(true);
}

void SingleCustomerPresenterBase::OnGameInstructionNext()
{
    // A press turns the page until the pager stands on Page3, and the press made there returns to
    // the objective panel. If StartPanels found no pager, the first press returns at once.
    auto* pager = _howToPlayPage.Get();
    if (pager && pager->PageNum != HowToPlayNumberOfPage::Page3) {
        pager->OnPageSwipeForward();
        return;
    }
    // Off just for the length of the switch: OnOpenGameObjectivePanel ends by turning the button
    // on again, ready for the next opening.
    SetInteractable(_howToPlayNextButton.Get(), false);
    OnOpenGameObjectivePanel();
}

void SingleCustomerPresenterBase::OnStartSimulation()
{
    // The conversation runs already: this only clears the panels away.
    ShowObjectivePanel(false);
    ShowHowToPlayPanel(false);
}

void SingleCustomerPresenterBase::ShowPausePopup(bool show)
{
    // The popup only covers the screen: the conversation and its timers go on behind it.
    SetActive(_gamePausePopup.Get(), show);
}

void SingleCustomerPresenterBase::ShowResultScreen(bool show)
{
    RoleplayEntryPresenter* screen = _dialogueUI.Get();
    if (auto* feedback = screen ? screen->FeedbackPresenter() : nullptr)
        if (auto* group = feedback->GetComponent<engine::CanvasGroup>()) {
            // The screen is hidden through its canvas group and its object stays active. Raycasts
            // and interaction must follow the alpha, or the unseen screen could still take touches
            // meant for what lies under it.
            group->SetAlpha(show ? 1.0f : 0.0f);
            group->SetBlocksRaycasts(show);
            group->SetInteractable(show);
        }
    // The continue button is switched by itself, as the scene builder puts it in the result banner
    // and not inside the feedback screen's group.
    if (auto* next = _feedbackContinueButton.Get())
        next->gameObject()->SetActive(show);
}

void SingleCustomerPresenterBase::ShowResult()
{
    ShowResultScreen(true);
    // The panel follows the screen's pass flag alone, whatever the percentage.
    RoleplayEntryPresenter* screen = _dialogueUI.Get();
    // A missing dialogue screen counts as failed. The second call takes the negated flag, so one
    // of the two panels shows and never both.
    const bool passed = screen && screen->IsPassSims();
    SetActive(_resultPassSimsPanel.Get(), passed);
    SetActive(_resultFailSimsPanel.Get(), !passed);
}

// --- Leaving ---

void SingleCustomerPresenterBase::OnNextGame()
{
    LeaveForMain();
}

void SingleCustomerPresenterBase::OnCloseGame()
{
    LeaveForMain();
}

void SingleCustomerPresenterBase::OnReplayGame()
{
    _exit.ReloadScene();
}

void SingleCustomerPresenterBase::LeaveForMain()
{
    _exit.ToMain();
}

// --- Analytics ---

platform::AnalyticsProperties SingleCustomerPresenterBase::GameProperties() const
{
    platform::AnalyticsProperties properties;
    // Each group of properties is added when its source exists: without a game the event has no
    // name or entry id, and without a session it has no module name or day.
    if (auto game = AnalyticsGame()) {
        properties["name"] = GameTypeDefineParser::ToString(game->GameType);
        properties["contentful_entry_id_or_url"] = game->ContentfulId;
    }
    if (auto core = Core()) {
        if (auto module = core->CurrentTrainingModule())
            properties["module_name"] = module->Name;
        // The index is raised by one for the report, so session index 0 is sent as day 1.
        properties["day"] = core->GetCurrentTrainingSessionIndex() + 1;
    }
    return properties;
}

void SingleCustomerPresenterBase::OnAnalyticsTrackingGameScreenViewed()
{
    if (auto* analytics = Analytics())
        analytics->TrackGameScreenViewed(GameProperties());
}

void SingleCustomerPresenterBase::OnAnalyticsTrackingGameStarted()
{
    if (auto* analytics = Analytics())
        analytics->TrackMiniGameStarted(GameProperties());
}

void SingleCustomerPresenterBase::OnAnalyticsTrackingGameResultViewed(int percentComplete)
{
    auto* analytics = Analytics();
    if (!analytics)
        return;
    // GameProperties returns a fresh set on each call, so the module id and score added here do
    // not show up in the other events.
    auto properties = GameProperties();
    if (auto core = Core())
        if (auto module = core->CurrentTrainingModule())
            properties["module_id"] = static_cast<int32_t>(module->DatabaseId);
    properties["score"] = percentComplete;
    analytics->TrackMiniGameResultScreenViewed(properties);
}
