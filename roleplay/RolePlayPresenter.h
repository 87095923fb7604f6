#pragma once

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "model/records/GameScore.h"
#include "roleplay/SingleCustomerPresenterBase.h"

#include <memory>
#include <string>
#include <vector>

struct GameData;

// The developer tools (the auto-win) are compiled into developer builds only.
#ifdef VOXLA_DEVELOPER_TOOLS
inline constexpr bool kRoleplayDeveloperBuild = true;
#else
inline constexpr bool kRoleplayDeveloperBuild = false;
#endif

// The scene presenter of the single-customer role-play: it keeps the score records the dialogue
// screen makes, and when the conversation ends shows the result screen with the pass or fail
// panel, reports the result and hands the records, stamped with one local time, the rounded
// percentage and its pass mark, to the session. Leaving early submits nothing.
class RolePlayPresenter : public SingleCustomerPresenterBase {
public:
    static constexpr const char* kTAG = "RolePlayPresenter";
    // A rounded percentage of at least this passes.
    static constexpr int kPassPercent = 60;

    engine::Ref<engine::Button> _autoWinButton;
    // Developer builds only: the auto-win works, and a play it ends submits nothing.
    bool _developerTools{kRoleplayDeveloperBuild};

    void LoadGameData();
    void OnConversationEnd(engine::Transform* actor) override;
    void OnSubmitScore(float percentComplete);
    void RecordGameScore(const std::string& contentfulId, int skillId, int rawScore, int maxPossibleRawScore,
                         const std::string& skillContenfulId);
    void OnWinGame();
    void OnQuitGame();

    const std::vector<GameScore>& GameScores() const { return _gameScores; }
    const std::shared_ptr<GameData>& GameDataOfPlay() const { return _gameData; }
    int PercentComplete() const { return _percentComplete; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    std::shared_ptr<GameData> AnalyticsGame() const override { return _gameData; }

private:
    std::shared_ptr<GameData> _gameData;
    std::vector<GameScore> _gameScores;
    std::vector<engine::Connection> _autoWin;
    int _percentComplete{0};
    bool _autoWon{false};
};
