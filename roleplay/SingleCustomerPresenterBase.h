#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "platform/analytics/AnalyticsProperties.h"
#include "platform/dialogue/IConversationEndListener.h"
#include "roleplay/SceneExit.h"

#include <functional>
#include <memory>
#include <vector>

struct GameData;
class HowToPlayPageProgress;
class RoleplayConversationController;
class RoleplayEntryPresenter;

namespace engine {
class GameObject;
}

// What the single-customer role-play's scene presenter and the simulator's share: the objective
// and how-to-play panels over the running conversation, the pass and fail panels with the result
// screen at the end, the pause and asset error popups, the ways back to "Main", and the analytics events of
// the game each describes.
class SingleCustomerPresenterBase : public engine::Component, public dialogue::IConversationEndListener {
public:
    engine::Ref<engine::GameObject> _gameStartPanel;
    engine::Ref<engine::Button> _gameStartLetGoButton;
    engine::Ref<engine::Button> _gameStartHowToPlayButton;
    engine::Ref<engine::Button> _gameStartPanelExitButton;
    engine::Ref<engine::GameObject> _howToPlayPanel;
    engine::Ref<engine::Button> _howToPlayNextButton;
    engine::Ref<engine::GameObject> _resultPassSimsPanel;
    engine::Ref<engine::GameObject> _resultFailSimsPanel;
    engine::Ref<engine::Button> _feedbackContinueButton;
    engine::Ref<RoleplayEntryPresenter> _dialogueUI;
    engine::Ref<engine::GameObject> _gamePausePopup;
    engine::Ref<engine::Button> _gamePauseQuitButton;
    engine::Ref<engine::Button> _gamePauseResumeButton;
    engine::Ref<engine::Button> _closeButton;
    // Shown when the conversation project cannot be played; its button leaves as the pause
    // popup's quit does.
    engine::Ref<engine::GameObject> _assetErrorPopup;
    engine::Ref<engine::Button> _assetErrorCloseButton;
    engine::Ref<RoleplayConversationController> _conversationController;

    void OnOpenGameObjectivePanel();
    void OnOpenInstructionPanel();
    void OnGameInstructionNext();
    void OnStartSimulation();
    void OnNextGame();
    void OnCloseGame();
    void OnReplayGame();
    void OnAnalyticsTrackingGameScreenViewed();
    void OnAnalyticsTrackingGameStarted();
    void OnAnalyticsTrackingGameResultViewed(int percentComplete);

    HowToPlayPageProgress* HowToPlayPage() const;
    bool IsEnded() const { return _ended; }

protected:
    void OnDestroy() override;

    // The game the analytics events describe.
    virtual std::shared_ptr<GameData> AnalyticsGame() const = 0;
    // Start steps 1-3: the pager, every panel hidden (the objective panel shown when asked), and
    // the buttons bound for the presenter's life, the quit of the pause popup to `onQuit`.
    void StartPanels(bool showObjective, std::function<void()> onQuit);
    void ShowPausePopup(bool show);
    // The result screen, with the pass panel when the dialogue screen's pass flag is set, else the
    // fail panel.
    void ShowResult();
    // The result screen and the continue button that leaves it.
    void ShowResultScreen(bool show);
    void ListenForTheEnd();
    // True the first time: a second end (a late runtime end after an auto-win) changes nothing.
    bool BeginEnd();

private:
    platform::AnalyticsProperties GameProperties() const;
    void ShowObjectivePanel(bool show);
    void ShowHowToPlayPanel(bool show);
    void LeaveForMain();

    engine::Ref<HowToPlayPageProgress> _howToPlayPage;
    std::vector<engine::Connection> _buttons;
    std::vector<engine::Connection> _objectiveButtons;
    std::vector<engine::Connection> _howToPlayButtons;
    roleplay::SceneExit _exit;
    bool _ended{false};
};
