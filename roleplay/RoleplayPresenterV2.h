#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "model/records/GameScore.h"
#include "platform/dialogue/IConversationEndListener.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct GameData;
class RoleplayConversationControllerV2;
class RoleplayEntryPresenterV2;
class ScenarioBadgesAsset;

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
    void OnDestroy() override;

private:
    void ShowPausePopup(bool show);
    void LeaveForMain();
    void ShowResultPanel(bool show);

    std::shared_ptr<GameData> _gameData;
    bool _isCheatMode{false};
    int _percentComplete{0};
    std::vector<GameScore> _gameScores;
    bool _leaving{false};
    std::vector<engine::Connection> _buttons;
};
