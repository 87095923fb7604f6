/*
 * Declares a panel whose references are public for outside wiring, while the state gathered during
 * a showing is private. Awake looks up the remaining widgets and connects the buttons, OnEnable
 * starts the loading, and OnDisable clears what was loaded. The Fill methods write widgets from
 * data handed to them, and the Show and Hide methods change visibility and order. The public
 * accessors expose the outcome of the last fill without changing it.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
} // namespace engine
namespace model {
class PerformanceModel;
}
struct PerformanceActivity;
struct PerformanceCategoryV3;
struct PerformanceDataV3;
class BadgePerformancePresenter;
class PerformanceDayOfWeekStatusPresenterV2;
class PerformanceOverallScorePresenterV3;

// The Performance panel: a my-stats page (rank, completion against the group, the overall-score
// dials, the week strip with its streaks, the Progress badge strip) and an overall page with a row
// per skill category; and quick play, which starts a game straight from the screen. Each showing
// covers the screen, refreshes the statistics, then the badges, then fills it anew.
class PerformancePresenterV3 : public engine::Component {
public:
    // This page and the next are both active once shown; the one moved last among its siblings is
    // in front.
    engine::Ref<engine::RectTransform> _performanceMyStatsView;
    engine::Ref<engine::RectTransform> _performanceOverallView;
    engine::Ref<engine::GameObject> _performanceLockedPopup;
    engine::Ref<engine::GameObject> _performanceOverallScoreInfoPopup;
    // The cover that hides the panel's content while data is loading.
    engine::Ref<engine::GameObject> _performanceDumpBackground;
    engine::Ref<engine::RectTransform> _myStatsContent;
    engine::Ref<engine::ScrollRect> _myStatsScroll;
    engine::Ref<engine::Text> _rankNumber;
    engine::Ref<engine::Text> _totalUserText;
    engine::Ref<engine::Image> _overallCompletionProgress;
    engine::Ref<engine::Image> _missionCompletionProgress;
    engine::Ref<engine::Text> _overallCompletionValue;
    engine::Ref<engine::Text> _missionCompletionValue;
    engine::Ref<engine::Text> _groupAverage;
    engine::Ref<engine::Text> _missionGroupAverage;
    // Receives the same overall data as _overallScoreCoverPresenter, and either may be missing.
    engine::Ref<PerformanceOverallScorePresenterV3> _overallScorePresenter;
    engine::Ref<PerformanceOverallScorePresenterV3> _overallScoreCoverPresenter;
    engine::Ref<BadgePerformancePresenter> _performanceBadgePresenter;
    // Shares its place with _bottomPercentageText: FillRankingData shows one and hides the other.
    engine::Ref<engine::Text> _topPercentageText;
    engine::Ref<engine::Text> _bottomPercentageText;
    std::vector<engine::Ref<engine::Button>> _overallScoreButtons;
    engine::Ref<engine::Button> _playGameTodayButton;
    std::vector<engine::Ref<engine::Button>> _overallScoreInfoButtons;
    std::vector<engine::Ref<engine::Button>> _increaseScoreButtons;
    engine::Ref<engine::Button> _overallScoreBackButton;
    engine::Ref<engine::RectTransform> _overallScoreParent;
    // Instantiated once for each category that has items, under _overallScoreParent.
    engine::Prefab _categoryItemTemplate;
    // Root under which the two streak texts are looked up by path.
    engine::Ref<engine::GameObject> _activity;
    // Its first seven children become the day slots, in child order.
    engine::Ref<engine::Transform> dayOfWeekRoot;
    engine::Ref<engine::Text> _currentMinutesPlayedText;
    engine::Ref<engine::Text> _bestMinutesPlayedText;

    // Half away from zero: 72.5 gives 73.
    static int64_t RoundPercent(float value);
    // Whole minutes, a started minute counting whole.
    static std::string ToMinuteString(int second);

    void CacheUIElement();
    void RegisterEventHandlers();
    void CreateContentAsync();
    void ConstructData();
    void FillMyStatsData(const PerformanceDataV3& model);
    void FillRankingData(double topPercentage, int32_t rankOrder, int32_t totalUser);
    void FillOverallData(const std::vector<PerformanceCategoryV3>& performanceCategories);
    void FillActivityData(const PerformanceActivity* activity);
    void ShowPerformance();
    void HidePerformance();
    void ShowMyStatsView();
    void ShowOverallView();
    void ShowOverallScoreInfoPopup(bool isShown);
    void ClearOverallPerformanceItems();
    // -1 plays the game proposed for today.
    void QuickPlayGame(int64_t gameId);
    void FetchGameTodayData();
    // The callback runs only after the server has accepted the creation or the update.
    void ProcessedModule(int64_t moduleId, std::function<void()> callBackWhenDone);
    void PlayGame(int64_t gameId);
    bool IsDataExist() const;

    // Read by tests and the console.
    int64_t TodayGameId() const { return _todayGameId; }
    int64_t IncreaseScoreGameId() const { return _increaseScoreGameId; }
    // True once a showing has run to its end, also when the badge refresh failed; false again
    // while loading and after the panel is disabled.
    bool IsFilled() const { return _filled; }
    const std::vector<engine::Ref<engine::GameObject>>& OverallPerformanceItems() const
    {
        return _overallPerformanceItems;
    }
    const std::array<engine::Ref<PerformanceDayOfWeekStatusPresenterV2>, 7>& DaySlots() const
    {
        return _dayOfWeekPresenter;
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetPerformanceButtonInteractable(bool interactable);
    // Ignores ids of 0 and below, so -1 must be resolved by QuickPlayGame first.
    void StartQuickPlay(int64_t gameId);

    // Empty until the first ConstructData, which takes it from the session anew at each fill.
    std::shared_ptr<model::PerformanceModel> _model;
    std::array<engine::Ref<PerformanceDayOfWeekStatusPresenterV2>, 7> _dayOfWeekPresenter{};
    engine::Ref<engine::Text> _currentStreakText;
    engine::Ref<engine::Text> _bestStreakText;
    int64_t _todayGameId{0};
    int64_t _increaseScoreGameId{0};
    // The category rows of the current showing, kept so that they can be destroyed when it ends.
    std::vector<engine::Ref<engine::GameObject>> _overallPerformanceItems;
    engine::rx::Subscription _disposableRefreshPerformance;
    engine::rx::Subscription _disposableRefreshPerformanceBadge;
    // Holds the click subscriptions made in Awake for as long as the panel exists.
    std::vector<engine::rx::Subscription> _clicks;
    engine::Connection _quickPlay;
    bool _filled{false};
};
