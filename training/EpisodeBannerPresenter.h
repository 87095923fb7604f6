/*
 * Declares the banner component that keeps one module's sessions, games and progress and shows the
 * role-play of one episode at a time. Construct supplies the lists, FillEpisodeBannerContent
 * selects from them, and the accessors report what the last fill chose.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/records/GameProgress.h"
#include "training/TopBannerButton.h"

#include <memory>
#include <vector>

// Declarations are enough for types held through shared_ptr or passed by reference or pointer.
// GameProgress is stored by value in a vector, so its header is included.
class ScenarioBadgesAsset;
class TrainingPresenterV2;
struct GameData;
struct TrainingSessionData;
struct TrainingSessionProgress;

// The role-play banner above the carousel, filled for the shown episode; its buttons launch
// that episode's role-play.
class EpisodeBannerPresenter : public engine::Component {
public:
    // Seconds between a tap and the launch.
    static constexpr double kLaunchDelaySeconds = 0.3;

    TopBannerButton _topBannerButtonAsset{};
    engine::Ref<engine::RectTransform> _topBannerRoleplayGame;
    engine::Ref<engine::Button> _topBannerTryAgainButton;
    engine::Ref<engine::Button> _topBannerPlayRoleplayButton;
    engine::Ref<engine::Image> _topBannerRoleplayBackground;
    engine::Ref<engine::Text> _topBannerRoleplayName;
    engine::Ref<engine::Text> _topBannerRoleplayShortDescriptionText;
    // May be null; the score is then shown without a badge picture or tier colour.
    std::shared_ptr<const ScenarioBadgesAsset> _badgesDataReference;
    engine::Ref<engine::Text> _percentScoreText;
    engine::Ref<engine::Image> _scenarioBadgeAward;

    // A later build replaces the lists of the earlier one; the clicks are wired once.
    void Construct(const std::vector<std::shared_ptr<TrainingSessionData>>& trainingSessions,
                   const std::vector<TrainingSessionProgress>& trainingSessionProgresses,
                   TrainingPresenterV2* trainingPresenter);
    void FillEpisodeBannerContent(int episodeIndex);
    void OnQuickPlayGame();
    // Null before the first fill and for an episode without a role-play.
    const std::shared_ptr<GameData>& QuickPlayableGame() const { return _quickPlayableGame; }
    const GameProgress* GetGameProgressById(int64_t id) const;
    std::shared_ptr<GameData> GetGameTrainingById(int64_t id) const;
    int SessionNumberOrder() const { return _sessionNumberOrder; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void FitPlayLabel();
    void OnBannerClicked();

    // Records of all sessions in one list, in session order.
    std::vector<GameProgress> _gamesInProgress;
    std::vector<std::shared_ptr<GameData>> _gameInTraining;
    std::vector<std::shared_ptr<TrainingSessionData>> _trainingSessions;
    std::shared_ptr<GameData> _quickPlayableGame;
    // Stays -1 until the first fill.
    int _sessionNumberOrder{-1};
    bool _isDirtyUpdateButtonSize{false};
    bool _bound{false};
};
