#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "model/records/GameScore.h"
#include "platform/dialogue/IConversationEndListener.h"
#include "roleplay/SceneExit.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AudioObject;
struct GameData;
class HowToPlayPageProgress;
class RoleplayConversationControllerV2;
class RoleplayEntryPresenterV2;
class ScenarioBadgesAsset;
class LipsyncValidationPresenter;

namespace engine {
class GameObject;
}

// The root presenter of the session role-play's scene: it keeps the score records the dialogue
// screen makes, and when the conversation ends it scores what was never reached, shows the result
// screen, reports the result and hands the records, stamped with the play's percentage and pass
// flag, to the session. The pause popup leaves the role-play without submitting anything.
class RoleplayPresenterV2 : public engine::Component, public dialogue::IConversationEndListener {
public:
    static constexpr const char* kTAG = "RoleplayPresenterV2";
    static constexpr int kSkillId = 0;
    static constexpr float kMusicFadeSeconds = 0.5f;
    static constexpr const char* kDebugOnLabel = "DEBUG ON";
    static constexpr const char* kDebugOffLabel = "DEBUG OFF";

    engine::Ref<engine::GameObject> _gameStartPanel;
    engine::Ref<engine::Button> _gameStartLetGoButton;
    engine::Ref<engine::Button> _gameStartHowToPlayButton;
    engine::Ref<engine::Button> _gameStartPanelExitButton;
    // Ours: the header button that opens the objective panel.
    engine::Ref<engine::Button> _openObjectiveButton;
    // Developer builds only: the hidden button, the toggle it reveals and the validation panel.
    engine::Ref<engine::Toggle> _gameStartPanelDebugLipsyncButton;
    engine::Ref<engine::Button> _secretButton;
    engine::Ref<engine::GameObject> _lipsyncValidationPanel;
    engine::Ref<engine::GameObject> _howToPlayPanel;
    engine::Ref<engine::Button> _howToPlayNextButton;
    // The taps on the hidden button that reveal the debug switch (a scene setting).
    int _secretButtonTapCount{7};

    engine::Ref<RoleplayEntryPresenterV2> _dialogueUI;
    engine::Ref<RoleplayConversationControllerV2> _roleplayConversationController;
    engine::Ref<engine::GameObject> _resultPassSimsPanel;
    engine::Ref<engine::GameObject> _gamePausePopup;
    engine::Ref<engine::Button> _gamePauseQuitButton;
    engine::Ref<engine::Button> _gamePauseResumeButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Image> _foreGround;
    engine::Ref<engine::Image> _background;
    engine::Ref<engine::GameObject> _voxaPracticeMakesPerfectPopup;
    // Shown when the conversation project cannot be played; its button leaves for "Main".
    engine::Ref<engine::GameObject> _assetErrorPopup;
    engine::Ref<engine::Button> _assetErrorCloseButton;
    // The role-play's music; its clip is loaded from the game's file.
    std::shared_ptr<AudioObject> _roleplayBGM;
    std::shared_ptr<const ScenarioBadgesAsset> _badgeDataReference;

    // Set by the hidden debug switch: the answers then keep the project's order.
    bool IsCheatMode() const { return _isCheatMode; }
    void SetCheatMode(bool on) { _isCheatMode = on; }
    engine::Image* ForeGround() const { return _foreGround.Get(); }
    engine::Image* Background() const { return _background.Get(); }
    int PercentComplete() const { return _percentComplete; }
    const std::vector<GameScore>& GameScores() const { return _gameScores; }

    void LoadGameData();
    void FillRoleplayAssets();
    engine::Routine GetAudio(std::string url);
    void OnOpenGameObjectivePanel();
    void OnOpenInstructionPanel();
    void OnGameInstructionNext();
    void OnStartSimulation();
    // Once the customers exist: fills the lip-sync validation list and binds the debug toggle.
    void OnStartRoleplayConversation();
    void OnToggleDebugMode(bool isOn);
    void ActivateLipsyncValidation();
    void DeActivateLipsyncValidation();
    int SecretButtonCount() const { return _secretButtonCount; }
    void RecordGameScore(const std::string& contentfulId, int skillId, int rawScore, int maxPossibleRawScore,
                         const std::optional<std::string>& skillContenfulId);
    void OnConversationEnd(engine::Transform* actor) override;
    void OnSubmitScore();
    void OnNextGame();
    void OnCloseGame();
    void OnQuitGame();
    void OnReplayGame();
    void OnAnalyticsTrackingGameScreenViewed();
    void OnAnalyticsTrackingGameStarted();
    void OnAnalyticsTrackingGameResultViewed();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ShowPausePopup(bool show);
    void LeaveForMain();
    void ShowResultPanel(bool show);

    void CheckSecretSwitch();

    std::shared_ptr<GameData> _gameData;
    bool _isCheatMode{false};
    int _secretButtonCount{0};
    bool _checkingSecretSwitch{true};
    HowToPlayPageProgress* HowToPlayPage() const;
    engine::Ref<HowToPlayPageProgress> _howToPlayPage;
    engine::Ref<LipsyncValidationPresenter> _lipsyncValidationPresenter;
    engine::Connection _debugToggle;
    int _percentComplete{0};
    std::vector<GameScore> _gameScores;
    roleplay::SceneExit _exit;
    std::vector<engine::Connection> _buttons;
};
