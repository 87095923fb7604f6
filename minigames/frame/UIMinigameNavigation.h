#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/analytics/AnalyticsProperties.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AudioObject;
struct GameData;
class GameContextPresenter;
class GamePreparePresenter;
class HowToPlayPageProgress;
class IFeedbackPresenter;
class IGameTemplatePresenter;

// The game scene's frame: which screen shows (objective, how-to-play, prepare, play, round,
// round feedback, result, and the context, time-over and pause overlays), the shared buttons, the
// screen-view analytics, and leaving for "Main". A screen left unwired is found by its tag at
// start (only active objects can be). The play screen, once shown, stays active under the rest.
//
// Bindings are made when a screen shows and end when that screen is next deactivated; the play
// screen's Exit is bound once, and leaving for "Main" happens once, however often it is asked.
class UIMinigameNavigation : public engine::Component {
public:
    static constexpr const char* kLogTag = "UIMinigameNavigation";
    static constexpr double kRoundScreenSeconds = 1.5;

    engine::Ref<engine::GameObject> _gameObjective;
    engine::Ref<engine::GameObject> _gameInstruction;
    engine::Ref<engine::GameObject> _gameRound;
    engine::Ref<engine::GameObject> _gamePresenter;
    engine::Ref<engine::GameObject> _roundFeedback;
    engine::Ref<engine::GameObject> _gameFeedback;
    engine::Ref<engine::GameObject> _gamePrepareScene;
    engine::Ref<engine::GameObject> _roundFeedbackPopup;
    engine::Ref<engine::GameObject> _timeUpPopup;
    engine::Ref<engine::GameObject> _gamePausePopup;
    engine::Ref<GamePreparePresenter> _gamePreparePresenter;
    engine::Ref<GameContextPresenter> _gameContextPresenter;
    std::shared_ptr<AudioObject> _timeUpFx;

    GameContextPresenter* ContextPresenter() const { return _gameContextPresenter.Get(); }
    IFeedbackPresenter* GetFeedbackPresenter() const;
    IGameTemplatePresenter* Game() const;
    HowToPlayPageProgress* HowToPlayPage() const { return _howToPlayPage.Get(); }

    // Called by the games and the prepare screen.
    void ShowRoundScreen(int round);
    void ShowRoundFeedbackScreen();
    void ShowTimeUpPopup();
    void ShowIllustrateContext();
    void ShowNonIllustrateContext();
    void ShowEndGameFeedbackScreen();
    void ShowGamePlayScreen();
    void ShowGameObjectiveScreen();

    // Bound to the shared buttons.
    void OnHowToPlayClicked();
    void OnLetsGoButtonClicked();
    void OnGameInstructionGo();
    void OnCloseGame();
    void OnConfirmCloseGame();
    void OnResumeGame();
    void OnNextRoundFromFeedback();
    void HandleContinueTimeUp();
    void OnNextGame();
    void OnShowRoundScreenEnd();
    void OnGameContextGo();

    // For the scene's own controls.
    void OnReplayGame();
    void OnGameObjectiveGo();
    void OnGamePrepareHandle();
    void OnMoreFeedback();
    void OnShowPrepareScene() {}

    // Loads "Main" once; with `reportQuit` the quit is reported.
    void LeaveForMain(bool reportQuit);

    void HideAllExceptOne(engine::GameObject* keep);

protected:
    void Start() override;

private:
    void FindScreens();
    void FindButtons();
    void BuildObjectiveScreen(const GameData& gameData);
    void BuildInstructionScreen();
    // The click stream of the button until the screen is next deactivated.
    void BindUntilDeactivated(engine::Button* button, engine::GameObject* screen,
                              void (UIMinigameNavigation::*handler)());
    platform::AnalyticsProperties GameProperties() const;
    enum class Event {
        GameScreenViewed,
        HowToPlayScreenViewed,
        MiniGameStarted,
        ResultScreenViewed,
        MiniGameQuit
    };
    void Track(Event event) const;
    void Log(const std::string& line) const;

    std::shared_ptr<GameData> _gameData;
    engine::Ref<engine::Component> _feedbackPresenter;
    engine::Ref<engine::Component> _game;
    engine::Ref<HowToPlayPageProgress> _howToPlayPage;

    engine::Ref<engine::Text> _nameOfGame;
    engine::Ref<engine::Text> _skillCategory;
    engine::Ref<engine::Image> _objectiveIcon;
    engine::Ref<engine::Image> _objectiveIconBackground;
    engine::Ref<engine::Text> _objectiveContent;
    engine::Ref<engine::Image> _objectiveGradientBackground;
    engine::Ref<engine::Image> _instructionGradientBackground;
    std::vector<engine::Ref<engine::Text>> _instructionGuideContents;
    std::vector<engine::Ref<engine::Image>> _instructionDotImages;
    std::vector<engine::Ref<engine::Image>> _instructionBackgroundImages;

    engine::Ref<engine::Button> _howPlayButton;
    engine::Ref<engine::Button> _goFromObjectiveButton;
    engine::Ref<engine::Button> _closeObjectiveButton;
    engine::Ref<engine::Button> _goFromInstructionButton;
    engine::Ref<engine::Button> _closeGameButton;
    engine::Ref<engine::Button> _nextRoundButton;
    engine::Ref<engine::Button> _moreFeedbackButton;
    engine::Ref<engine::Button> _gameContinueButton;
    engine::Ref<engine::Button> _overtimeButton;
    engine::Ref<engine::Button> _closeConfirmButton;
    engine::Ref<engine::Button> _resumeGameButton;

    bool _playExitBound{false};
    bool _leaving{false};
};
