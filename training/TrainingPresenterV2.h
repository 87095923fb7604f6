#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Event.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "training/ports/SlideTransition.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class EpisodeBannerPresenter;
class EpisodePresenterV2;
class EpisodeGamesPresenter;
class IGuidelinesCoachMark;
class IMissionDetailPresenter;
class IMissionItemPresenter;
class INotesPage;
class ITaskPageHost;
class MiniGamePresenterV2;
class TrainingHeaderPresenter;
struct MissionItemModel;
struct ModuleProgress;
struct ProgramProgress;
struct TrainingModuleData;
struct TrainingSessionData;
struct TrainingSessionProgress;
struct UserProfile;

// The Training panel: the current module as a paged carousel, one page per session (episode)
// followed by one per mission, under the module header or the episode header, with the game list
// of the shown episode below and the role-play banner above. It also offers the module's surveys,
// opens the guideline coach mark on a first visit, and refreshes mission state when a task page
// closes.
class TrainingPresenterV2 : public engine::Component {
public:
    // ---- Set in the scene ----
    engine::Ref<engine::GameObject> _seasonHeader;
    engine::Ref<engine::Text> _seasonHeaderName;
    engine::Ref<engine::GameObject> _episodeHeader;
    // Carries a localised label whose key names the episode word.
    engine::Ref<engine::Text> _episodeHeaderName;
    engine::Ref<engine::RectTransform> _missionHeader;
    engine::Ref<engine::Text> _missionHeaderName;
    engine::Ref<engine::GameObject> _alertEpisodeGuidelineToolTip;
    engine::Ref<engine::GameObject> _alertSeasonGuidelineToolTip;
    engine::Ref<engine::GameObject> _guidelinesCoachMark;
    engine::Ref<engine::GameObject> _trainingDumpBackground;
    engine::Ref<EpisodeBannerPresenter> _episodeBanner;
    engine::Prefab _episodeItemPrefab;
    engine::Prefab _episodeGamesPrefab;
    engine::Prefab _missionItemPrefab;
    engine::Ref<engine::RectTransform> _episodeGamesRootTransform;
    engine::Ref<engine::ScrollSnap> _episodeHorizontalScrollSnap;
    engine::Prefab _episodeItemPagination;
    engine::Ref<engine::Transform> _episodePaginationRoot;
    engine::Ref<engine::ToggleGroup> _episodePaginationManager;
    engine::Ref<engine::GameObject> _episodeContent;
    engine::Ref<IMissionDetailPresenter> _missionDetailPresenter;

    // ---- Called by the cards, the header and the mission views ----
    void ShowSeason();
    void HiddenEpisode();
    void ShowEpisode(int episodeIndex, SlideTransition slideTransition);
    void ShowEpisodeBanner(int episodeIndex);
    void HiddenAllEpisodes();
    void ShowMission(SlideTransition slideTransition);
    void UpdateMissionDetail(const std::shared_ptr<MissionItemModel>& mission);
    void RefreshMissionsStatus();
    int FindNearestIncompleteEpisodeIndex();
    void OnCarouselEpisodeItemChanged(int page);
    void ShowTraining(bool beShown);
    void CloseGuidelinesCoachMark();
    EpisodeBannerPresenter* GetEpisodeBannerPresenter() const;
    ITaskPageHost* WebviewController() const { return _webviewController.Get(); }
    INotesPage* NotesWebview() const { return _notesWebview.Get(); }
    static bool IsEpisodeUnLocked(const std::shared_ptr<TrainingSessionData>& previousTrainingSession,
                                  const std::vector<TrainingSessionProgress>& progressSessionses);
    static const ModuleProgress*
    GetModuleSelectedProgress(const std::vector<ProgramProgress>& programsInProgress,
                              const TrainingModuleData& moduletraining);

    // ---- State, for the panel's own parts and for tests ----
    bool IsCreatedContent() const { return _isCreatedContent; }
    bool IsShowingBriefCoachMark() const { return _isShowingBriefCoachMark; }
    const std::shared_ptr<TrainingModuleData>& CurrentTrainingModuleData() const
    {
        return _currentTrainingModuleData;
    }
    int PageCount() const;
    EpisodePresenterV2* EpisodeCard(int episodeIndex) const;
    EpisodeGamesPresenter* EpisodeGames(int episodeIndex) const;
    EpisodePresenterV2* SelectedEpisode() const { return _episodeSelected.Get(); }
    std::vector<MiniGamePresenterV2*> CurrentOptionalGames() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Listens to the header bar on the same object: its back buttons and its menu button.
    void ConnectHeader();
    void OnEpisodeBack();
    void CreateContent();
    void RefreshProgressAndBuild();
    void BuildContent();
    void BuildEpisodes();
    void BuildMissions();
    int BuildPaginationAndStartPage();
    void MoveToPage(int page);
    void AddPageChangedHandler();
    void ClearContent();
    // `badgeNoticeDue`: a new-badge notice was due when the badges model called back.
    void CheckSurveys(const std::shared_ptr<TrainingModuleData>& module, bool badgeNoticeDue);
    void OnModuleSurveyHasViewed(int64_t moduleId, bool isPreSurvey);
    void ShowGuidelineAlerts();
    void ShowFirstVisitCoachMark();
    void ActivateCoachMark(bool isTryAgain);
    void RefreshAfterWebPage();
    void StopWebPageIndicator();
    // Looked up afresh: a progress refresh replaces every progress record.
    ModuleProgress* ModuleSelectedProgress() const;

    engine::Ref<ITaskPageHost> _webviewController;
    engine::Ref<INotesPage> _notesWebview;
    engine::Ref<engine::RectTransform> _episodeContentRectTransform;
    engine::Ref<engine::RectTransform> _episodeHeaderRectTransform;
    engine::Ref<engine::RectTransform> _seasonHeaderRectTransform;

    std::vector<engine::Ref<EpisodePresenterV2>> _episodeTitles;
    std::vector<engine::Ref<EpisodeGamesPresenter>> _episodeGames;
    std::vector<engine::Ref<engine::GameObject>> _missionGameObjects;
    std::vector<engine::Ref<engine::Toggle>> _episodePaginationInstantiated;
    engine::Ref<EpisodePresenterV2> _episodeSelected;
    std::vector<engine::Ref<MiniGamePresenterV2>> _currentOptionalGames;

    std::shared_ptr<TrainingModuleData> _currentTrainingModuleData;
    int64_t _moduleSelectedId{-1};
    std::shared_ptr<UserProfile> _userProfile;
    bool _isCreatedContent{false};
    bool _isShowingBriefCoachMark{false};
    // A survey check waiting for the build, with the badge notice state it was called with.
    std::optional<bool> _pendingSurveyCheck;
    engine::rx::Subscription _createContentObservable;
    bool _waitingForContent{false};
    engine::rx::Subscription _refreshBadgeDataObservable;
    engine::rx::Subscription _progressRefresh;
    // The progress refresh after a task page, and whether its full-screen indicator is up.
    engine::rx::Subscription _webPageRefresh;
    bool _webPageIndicator{false};
    engine::rx::EventToken _webViewClosedToken{};
    bool _webViewClosedSubscribed{false};
    engine::Connection _pageChanged;
    std::vector<engine::Connection> _headerEvents;
    // The episode cards' and game lists' presses, for the content built.
    std::vector<engine::Connection> _episodeEvents;
};
