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

class TrainingPresenterV2;
struct GameData;
struct ModuleProgress;
struct TrainingModuleData;

// The module banner of the earlier carousel layout. It offers, in this order of preference, the
// first role-play not yet passed (to play or to replay), else the first other game not yet played
// ("keep going"), else the module's completion text; its button launches what it offers.
class SeasonBannerPresenter : public engine::Component {
public:
    static constexpr double kLaunchDelaySeconds = 0.3;
    static constexpr const char* _moduleNamePlaceHolder = "[]";

    // Which of the three banner rectangles is on show.
    enum class Offer { None, RolePlay, KeepGoing, Complete };

    TopBannerButton _topBannerButtonAsset{};
    engine::Ref<engine::Button> _topBannerButton;
    engine::Ref<engine::Image> _topBannerBackground;
    engine::Ref<engine::Image> _topBannerCharacter;
    engine::Ref<engine::Text> _topBannerRoleplayName;
    engine::Ref<engine::Text> _topBannerRoleplayNumberOrder;
    // Carries a localised label whose text holds the module name's place.
    engine::Ref<engine::Text> _topBannerSeasonCompleteDescription;
    engine::Ref<engine::RectTransform> _topBannerRoleplayGame;
    engine::Ref<engine::RectTransform> _topBannerKeepGoing;
    engine::Ref<engine::RectTransform> _topBannerComplete;

    // A missing progress counts as not played. A later call chooses afresh; the click is wired once.
    void Construct(const std::shared_ptr<TrainingModuleData>& trainingModule,
                   const ModuleProgress* trainingModuleProgress, TrainingPresenterV2* trainingPresenter);
    void OnQuickPlayGame();

    Offer offer() const { return _offer; }
    bool IsReplay() const { return _isReplay; }
    const std::shared_ptr<GameData>& QuickPlayableGame() const { return _quickPlayableGame; }
    int SessionNumberOrder() const { return _sessionNumberOrder; }

private:
    void OnBannerClicked();
    bool IsPlayed(const GameData& game) const;
    bool IsPassed(const GameData& game) const;
    const GameProgress* ProgressOf(const GameData& game) const;

    std::vector<GameProgress> _gamesInProgress;
    std::shared_ptr<GameData> _quickPlayableGame;
    int _sessionNumberOrder{-1};
    Offer _offer{Offer::None};
    bool _isReplay{false};
    bool _bound{false};
};
