/*
 * Fills the performance panel from the session's models and starts games from its buttons.
 * Enabling covers the panel and starts a chain: statistics first, badges second, then
 * ConstructData writes the widgets and ShowPerformance lifts the cover. Disabling drops both
 * requests and destroys the category rows. ConstructData also leaves two game ids that decide
 * which play buttons are shown. Quick play runs apart from that chain: it resolves the game's
 * module, registers its progress over the web, loads the module and ends in PlayGame. Late
 * callbacks reach the panel through engine::Ref and test it before use.
 */
#include "progress/performance/PerformancePresenterV3.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/rx/Errors.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/web/WebError.h"
#include "model/CoreGameModel.h"
#include "model/MiniGameLocalModel.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgesModel.h"
#include "model/performance/PerformanceModel.h"
#include "model/records/GameData.h"
#include "platform/culture/DateTime.h"
#include "progress/badges/BadgePerformancePresenter.h"
#include "progress/performance/PerformanceCategoryScoreItemPresenterV3.h"
#include "progress/performance/PerformanceDayOfWeekStatusPresenterV2.h"
#include "progress/performance/PerformanceOverallScorePresenterV3.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/navigation/Category.h"
#include "services/navigation/NavigationController.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/PersistentService.h"
#include "training/TrainingText.h"

#include <algorithm>
#include <cmath>

namespace {

std::shared_ptr<model::CoreGameModel> Core()
{
    // The session may be absent, and the result is then null, so callers test it before use.
    auto* session = PersistentService::Instance();
    return session ? session->GetCoreGameModel() : nullptr;
}

std::string ErrorText(const std::exception_ptr& error)
{
    return engine::rx::ErrorMessage(error);
}

// "{0}" of a format replaced by the value.
std::string FormatWith(std::string format, const std::string& value)
{
    // Replaces the first placeholder, whose length is 3: "of {0} trainees" with "250" gives "of
    // 250 trainees". A translation without the placeholder comes back unchanged.
    if (auto at = format.find("{0}"); at != std::string::npos)
        format.replace(at, 3, value);
    return format;
}

int TodayDayOfWeek()
{
    // Built from local ticks, so the day changes at the user's own midnight rather than at UTC
    // midnight.
    return platform::DateTime{engine::Time::LocalNowTicks(), platform::DateTimeKind::Local}.DayOfWeek();
}

} // namespace

int64_t PerformancePresenterV3::RoundPercent(float value)
{
    return static_cast<int64_t>(std::round(value));
}

std::string PerformancePresenterV3::ToMinuteString(int second)
{
    // Integer division drops the remainder and the test below puts it back as one more minute: 120
    // gives 2, 121 gives 2 + 1 = 3, and 0 stays 0.
    int minutes = second / 60;
    if (second % 60 != 0)
        ++minutes;
    return std::to_string(minutes);
}

void PerformancePresenterV3::Awake()
{
    // Both calls append click subscriptions to _clicks, so running either one twice would make a
    // single click act twice.
    CacheUIElement();
    RegisterEventHandlers();
}

// Finds the widgets that are located by path or child order instead of having a field of their
// own. A path that isn't found leaves an empty reference, which the fill methods skip.
void PerformancePresenterV3::CacheUIElement()
{
    if (auto* activity = _activity.Get()) {
        auto textAt = [activity](const char* path) -> engine::Text* {
            auto* t = activity->transform()->Find(path);
            return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
        };
        _currentStreakText = engine::Ref<engine::Text>(textAt("DayCount"));
        _bestStreakText = engine::Ref<engine::Text>(textAt("BestValue/DayValue"));
    }
    // Slot i is child i of the root, and children past the seventh are ignored. The order of the
    // children therefore matters: FillActivityData matches slots to days by index.
    if (auto* root = dayOfWeekRoot.Get())
        for (int i = 0; i < root->childCount() && i < 7; ++i)
            _dayOfWeekPresenter[static_cast<size_t>(i)] = engine::Ref<PerformanceDayOfWeekStatusPresenterV2>(
                root->GetChild(i)->gameObject()->GetComponent<PerformanceDayOfWeekStatusPresenterV2>());
    // The handler holds a Ref rather than a bare this, so a click that arrives after the component
    // is gone finds null and does nothing.
    engine::Ref<PerformancePresenterV3> self{this};
    for (const auto& button : _overallScoreButtons)
        if (auto* b = button.Get())
            _clicks.push_back(
                b->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
                    if (auto* screen = self.Get())
                        screen->ShowOverallView();
                }));
}

void PerformancePresenterV3::RegisterEventHandlers()
{
    engine::Ref<PerformancePresenterV3> self{this};
    // Common wiring for the buttons below: a missing button is skipped, the subscription ends with
    // this component, and the action runs only if the component can still be reached.
    auto bind = [this](engine::Button* button, std::function<void(PerformancePresenterV3&)> action) {
        if (!button)
            return;
        engine::Ref<PerformancePresenterV3> me{this};
        _clicks.push_back(button->OnClickAsObservable().TakeUntilDestroy(this).Subscribe(
            [me, action](const engine::rx::Unit&) {
                if (auto* screen = me.Get())
                    action(*screen);
            }));
    };
    // Only the buttons shown when the screen is made take part.
    if (auto* locked = _performanceLockedPopup.Get())
        for (auto* button : locked->GetComponentsInChildren<engine::Button>(false))
            bind(button, [](PerformancePresenterV3&) {
                if (auto* navigation = NavigationController::Instance())
                    navigation->OpenHomeTraining();
            });
    if (auto* info = _performanceOverallScoreInfoPopup.Get())
        for (auto* button : info->GetComponentsInChildren<engine::Button>(false))
            bind(button, [](PerformancePresenterV3& screen) { screen.ShowOverallScoreInfoPopup(false); });
    // The id -1 sends QuickPlayGame to fetch today's game afresh instead of using the id cached at
    // the last fill.
    bind(_playGameTodayButton.Get(), [](PerformancePresenterV3& screen) { screen.QuickPlayGame(-1); });
    // The id is read at the click, not at binding time, when it is still 0; a later ConstructData
    // therefore takes effect without rebinding.
    for (const auto& button : _increaseScoreButtons)
        bind(button.Get(),
             [](PerformancePresenterV3& screen) { screen.QuickPlayGame(screen._increaseScoreGameId); });
    for (const auto& button : _overallScoreInfoButtons)
        bind(button.Get(), [](PerformancePresenterV3& screen) { screen.ShowOverallScoreInfoPopup(true); });
    bind(_overallScoreBackButton.Get(), [](PerformancePresenterV3& screen) { screen.ShowMyStatsView(); });
}

void PerformancePresenterV3::OnEnable()
{
    // Returns early when there is no performance model, before it covers anything; the
    // HidePerformance call that follows covers the panel in that case too.
    CreateContentAsync();
    HidePerformance();
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->TrackPerformanceScreenViewed();
}

// Undoes what a showing has set up, including one left halfway through loading, so that the next
// OnEnable starts from an empty panel.
void PerformancePresenterV3::OnDisable()
{
    if (auto* scroll = _myStatsScroll.Get())
        scroll->SetVerticalNormalizedPosition(1);
    // CreateContentAsync disables this button and its callbacks enable it again, but those return
    // early once the panel is inactive. Without this call, leaving during a load would keep the
    // button disabled.
    SetPerformanceButtonInteractable(true);
    // Both stages are dropped, as the panel may be left while either the statistics or the badges
    // are still on their way.
    _disposableRefreshPerformanceBadge.Dispose();
    _disposableRefreshPerformance.Dispose();
    if (auto* session = PersistentService::Instance()) {
        session->StopLoadingIndicator();
        engine::Debug::Log("Stop loading indicator when disable game object");
    }
    // FillOverallData only appends rows, so they have to go here or the next showing would list
    // the categories twice.
    ClearOverallPerformanceItems();
    _filled = false;
}

void PerformancePresenterV3::SetPerformanceButtonInteractable(bool interactable)
{
    if (auto* navigation = NavigationController::Instance())
        if (auto* button = navigation->PerformanceButton.Get())
            button->SetInteractable(interactable);
}

// Runs the two refreshes one inside the other: the badge request starts from the callback of the
// statistics request. Nothing is written to the widgets until the badges have answered or failed,
// so the panel goes from covered to filled in one step.
void PerformancePresenterV3::CreateContentAsync()
{
    auto* session = PersistentService::Instance();
    const auto performance = session ? session->GetPerformanceModel() : nullptr;
    if (!performance)
        return;
    // The indicator and the disabled button last until one of the badge callbacks ends them, or
    // OnDisable does if the panel is left first.
    session->PlayLoadingIndicator();
    SetPerformanceButtonInteractable(false);
    HidePerformance();
    _filled = false;
    engine::Ref<PerformancePresenterV3> self{this};
    _disposableRefreshPerformance = performance->RefreshPerformanceData([self] {
        // A retry that succeeds after the panel was left fills nothing.
        auto* screen = self.Get();
        auto* s = PersistentService::Instance();
        if (!screen || !screen->isActiveAndEnabled() || !s || !s->GetBadgesModel())
            return;
        if (auto* content = screen->_myStatsContent.Get())
            if (auto* fitter = content->gameObject()->GetComponent<engine::ContentSizeFitter>())
                fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
        screen->_disposableRefreshPerformanceBadge = s->GetBadgesModel()->RefreshUnlockBadges().Subscribe(
            [self](const model::BadgesModel::BadgeList& badges) {
                auto* me = self.Get();
                // Tested again because the panel can be left between the statistics answer and the
                // badge answer.
                if (!me || !me->isActiveAndEnabled())
                    return;
                // Has to come before ShowPerformance, which reads the game ids and the model
                // stored here.
                me->ConstructData();
                model::BadgesModel::BadgeList progress;
                // Null entries are filtered out here, which the sort below relies on, since its
                // comparison dereferences both badges.
                for (const auto& badge : badges)
                    if (badge && badge->GetCategory() == BadgeCategory::Progress)
                        progress.push_back(badge);
                // Badges with an equal sortOrder keep the order in which they were received: A(2),
                // B(1), C(2) becomes B, A, C.
                std::stable_sort(progress.begin(), progress.end(),
                                 [](const auto& a, const auto& b) { return a->sortOrder < b->sortOrder; });
                if (auto* strip = me->_performanceBadgePresenter.Get())
                    strip->Construct(progress);
                me->ShowPerformance();
                if (auto* s2 = PersistentService::Instance())
                    s2->StopLoadingIndicator();
                me->SetPerformanceButtonInteractable(true);
                me->_filled = true;
            },
            [self](std::exception_ptr error) {
                // The screen is shown with the strip as it is rather than left covered.
                engine::Debug::LogError("Badge refresh of the performance screen failed: " +
                                        ErrorText(error));
                auto* me = self.Get();
                if (!me || !me->isActiveAndEnabled())
                    return;
                // The statistics have already arrived at this point, so they are shown even though
                // the badges failed.
                me->ConstructData();
                me->ShowPerformance();
                if (auto* s2 = PersistentService::Instance())
                    s2->StopLoadingIndicator();
                me->SetPerformanceButtonInteractable(true);
                me->_filled = true;
            });
    });
}

// Copies the model's current data into the widgets and the two game ids. Without data it returns
// early, leaving the widgets and ids as they were; _model may then be null, which later users test
// for.
void PerformancePresenterV3::ConstructData()
{
    auto* session = PersistentService::Instance();
    _model = session ? session->GetPerformanceModel() : nullptr;
    const auto data = _model ? _model->GetPerformanceDataV3() : nullptr;
    if (!data)
        return;
    const auto& overall = data->Overall;
    // Zero stands for no game, and ShowPerformance hides the matching buttons on it.
    _todayGameId = overall ? overall->GamePlayTodayId : 0;
    _increaseScoreGameId = overall ? overall->LowestScoreGameId : 0;
    FillMyStatsData(*data);
    if (overall)
        FillOverallData(overall->PerformanceCategories);
    // The raw pointer is needed only during this call; FillActivityData reads from it and keeps
    // nothing.
    FillActivityData(_model->Activity().get());
}

void PerformancePresenterV3::FillMyStatsData(const PerformanceDataV3& model)
{
    FillRankingData(model.TopPercentage, model.Rank, model.TotalUser);
    // The same figure is printed with a percent sign below, so it is on a scale of 100 and is
    // divided to give the bar a fraction.
    if (auto* bar = _overallCompletionProgress.Get())
        bar->SetFillAmount(model.OverallCompletion / 100);
    if (auto* bar = _missionCompletionProgress.Get())
        bar->SetFillAmount(model.OverallMissionCompletion / 100);
    // Looked up once under the key of _groupAverage and used for the mission average as well, so
    // both lines carry the same wording.
    const std::string label =
        TrainingText::Localized(TrainingText::LabelKey(_groupAverage.Get()), "Group average");
    auto percent = [](float value) { return std::to_string(RoundPercent(value)) + "%"; };
    if (auto* text = _groupAverage.Get())
        text->SetText(label + ": " + percent(model.GroupAvgCompletion));
    if (auto* text = _overallCompletionValue.Get())
        text->SetText(percent(model.OverallCompletion));
    if (auto* text = _missionGroupAverage.Get())
        text->SetText(label + ": " + percent(model.GroupAvgMissionCompletion));
    if (auto* text = _missionCompletionValue.Get())
        text->SetText(percent(model.OverallMissionCompletion));
    // The score dial exists twice, and both copies get the same data so that they agree.
    if (model.Overall)
        for (auto* dial : {_overallScorePresenter.Get(), _overallScoreCoverPresenter.Get()})
            if (dial)
                dial->Construct(*model.Overall, false);
}

// Shows the rank from its flattering side: up to and including 50 the "Top" text is used, above
// that the "Bottom" text with the complement, and the other text is hidden.
void PerformancePresenterV3::FillRankingData(double topPercentage, int32_t rankOrder, int32_t totalUser)
{
    const bool top = topPercentage <= 50.0;
    auto* shown = top ? _topPercentageText.Get() : _bottomPercentageText.Get();
    if (auto* hidden = top ? _bottomPercentageText.Get() : _topPercentageText.Get())
        hidden->gameObject()->SetActive(false);
    double value = top ? topPercentage : 100.0 - topPercentage;
    // Fractions are cut off and the result is at least 1, so 0% never appears: 0.4 gives Top 1%,
    // 12.9 gives Top 12%, 50.5 becomes 49.5 and gives Bottom 49%, and 100 gives Bottom 1%.
    const auto whole = static_cast<int64_t>(std::max(value, 1.0));
    if (shown) {
        shown->gameObject()->SetActive(true);
        shown->SetText(TrainingText::Localized(TrainingText::LabelKey(shown), top ? "Top" : "Bottom") + " " +
                       std::to_string(whole) + "%");
    }
    if (auto* rank = _rankNumber.Get())
        rank->SetText(std::to_string(rankOrder));
    if (auto* total = _totalUserText.Get())
        total->SetText(FormatWith(TrainingText::Localized(TrainingText::LabelKey(total), "of {0} trainees"),
                                  std::to_string(totalUser)));
}

void PerformancePresenterV3::FillOverallData(const std::vector<PerformanceCategoryV3>& performanceCategories)
{
    for (const auto& category : performanceCategories) {
        // A category without items gets no row, so there can be fewer rows than categories.
        if (category.PerformanceItems.empty())
            continue;
        auto* row = engine::Instantiate<PerformanceCategoryScoreItemPresenterV3>(_categoryItemTemplate,
                                                                                 _overallScoreParent.Get());
        if (!row)
            continue;
        row->Construct(category);
        // Remembered so that ClearOverallPerformanceItems can destroy the row when the panel is
        // disabled.
        _overallPerformanceItems.emplace_back(row->gameObject());
    }
}

// Fills the streaks and the week strip. With activity data each slot takes the status of the day
// at its index; without it the streak texts stay untouched and the slots are reset.
void PerformancePresenterV3::FillActivityData(const PerformanceActivity* activity)
{
    const int today = TodayDayOfWeek();
    if (activity) {
        if (auto* text = _currentStreakText.Get())
            text->SetText(std::to_string(activity->CurrentStreak));
        if (auto* text = _bestStreakText.Get())
            text->SetText(std::to_string(activity->BestStreak));
        // Limits the loop to the shorter of the two lists. With five days received, slots 5 and 6
        // keep their previous look.
        const size_t count = std::min(activity->WeekActivities.size(), _dayOfWeekPresenter.size());
        for (size_t i = 0; i < count; ++i) {
            const auto& day = activity->WeekActivities[i];
            // Today is recognised by the day's own day-of-week value, not by its position in the
            // list.
            if (auto* slot = _dayOfWeekPresenter[i].Get())
                slot->OnChangeStatus(day.GetDayOfWeek() == today, day.GetActivityStatus());
        }
        return;
    }
    for (size_t i = 0; i < _dayOfWeekPresenter.size(); ++i)
        if (auto* slot = _dayOfWeekPresenter[i].Get()) {
            // The reset comes first and the mark for today is then applied on top of it. Here the
            // slot index itself is compared with the day of the week, so the slots must follow
            // that numbering.
            slot->OnNotPlayedYet();
            if (static_cast<int>(i) == today)
                slot->OnToday();
        }
}

// Lifts the cover and puts the panel in its starting state: my-stats page in front, info popup
// closed. It relies on the ids from ConstructData to decide which play buttons appear.
void PerformancePresenterV3::ShowPerformance()
{
    if (auto* strip = _performanceBadgePresenter.Get())
        strip->ShowDefaultView();
    if (_model)
        _model->SubscribePerformanceAlert();
    if (auto* cover = _performanceDumpBackground.Get())
        cover->SetActive(false);
    if (auto* locked = _performanceLockedPopup.Get())
        locked->SetActive(false);
    // Both pages stay active together; switching between them only changes their order among
    // siblings, as ShowMyStatsView and ShowOverallView do.
    for (auto* page : {_performanceMyStatsView.Get(), _performanceOverallView.Get()})
        if (page)
            page->gameObject()->SetActive(true);
    if (auto* today = _playGameTodayButton.Get())
        today->gameObject()->SetActive(_todayGameId != 0);
    for (const auto& button : _increaseScoreButtons)
        if (auto* b = button.Get())
            b->gameObject()->SetActive(_increaseScoreGameId != 0);
    ShowMyStatsView();
    ShowOverallScoreInfoPopup(false);
}

void PerformancePresenterV3::HidePerformance()
{
    if (auto* cover = _performanceDumpBackground.Get()) {
        // Moved last among its siblings before it is activated, because the pages and the popup
        // are also moved last whenever they are shown.
        cover->transform()->SetAsLastSibling();
        cover->SetActive(true);
    }
}

void PerformancePresenterV3::ShowMyStatsView()
{
    if (auto* page = _performanceMyStatsView.Get())
        page->SetAsLastSibling();
}

void PerformancePresenterV3::ShowOverallView()
{
    if (auto* page = _performanceOverallView.Get())
        page->SetAsLastSibling();
}

void PerformancePresenterV3::ShowOverallScoreInfoPopup(bool isShown)
{
    if (auto* popup = _performanceOverallScoreInfoPopup.Get()) {
        popup->SetActive(isShown);
        popup->transform()->SetAsLastSibling();
    }
}

void PerformancePresenterV3::ClearOverallPerformanceItems()
{
    for (const auto& item : _overallPerformanceItems)
        if (auto* go = item.Get())
            engine::Destroy(go);
    _overallPerformanceItems.clear();
}

// Reads the model stored by ConstructData, so the answer is false until a first fill. It counts
// categories, not rows: a category without items is enough for true.
bool PerformancePresenterV3::IsDataExist() const
{
    const auto data = _model ? _model->GetPerformanceDataV3() : nullptr;
    return data && data->Overall && !data->Overall->PerformanceCategories.empty();
}

void PerformancePresenterV3::QuickPlayGame(int64_t gameId)
{
    // FetchGameTodayData calls back into this method with the id it received, which it has checked
    // to be above 0, so this branch isn't taken a second time.
    if (gameId == -1) {
        FetchGameTodayData();
        return;
    }
    StartQuickPlay(gameId);
}

void PerformancePresenterV3::FetchGameTodayData()
{
    auto* session = PersistentService::Instance();
    const auto performance = session ? session->GetPerformanceModel() : nullptr;
    if (!performance)
        return;
    session->PlayLoadingIndicator();
    engine::Ref<PerformancePresenterV3> self{this};
    // Held weakly so that the pending callback doesn't itself keep the model alive.
    std::weak_ptr<model::PerformanceModel> weakModel = performance;
    performance->RefreshTodayGameData([self, weakModel] {
        auto* screen = self.Get();
        auto model = weakModel.lock();
        if (!screen || !model)
            return;
        const auto data = model->GetPerformanceDataV3();
        // Updates the cached id as well, so TodayGameId reports the newly fetched game from here
        // on.
        screen->_todayGameId = data && data->Overall ? data->Overall->GamePlayTodayId : 0;
        // -1 asks for today's game again; 0 is none: either would never end.
        if (screen->_todayGameId <= 0) {
            engine::Debug::LogWarning("No game to play today (" + std::to_string(screen->_todayGameId) + ")");
            if (auto* s = PersistentService::Instance())
                s->StopLoadingIndicator();
            return;
        }
        screen->QuickPlayGame(screen->_todayGameId);
    });
}

// Takes a game id to a running game: finds its module, registers the module's progress, loads the
// module, then plays at once or goes through the loading panel if the content isn't downloaded
// yet.
void PerformancePresenterV3::StartQuickPlay(int64_t gameId)
{
    const auto core = Core();
    if (!core || gameId <= 0)
        return;
    const int64_t moduleId = core->FindModuleIdByGameId(gameId);
    auto module = core->FindModuleById(moduleId);
    // Checked before any request is sent, so a game outside the user's progress causes no server
    // call and the indicator is stopped.
    if (!module || !core->FindModuleProgressById(moduleId)) {
        engine::Debug::LogWarning("Quick play: game " + std::to_string(gameId) +
                                  " is in no module of the progress");
        if (auto* session = PersistentService::Instance())
            session->StopLoadingIndicator();
        return;
    }
    engine::Ref<PerformancePresenterV3> self{this};
    ProcessedModule(moduleId, [self, gameId, module] {
        // Session and model are looked up again because this runs after a web request, when either
        // may be gone.
        auto* session = PersistentService::Instance();
        auto c = Core();
        if (!session || !c)
            return;
        session->LoadTrainingModule(module);
        if (auto* scenes = ScenesManager::Instance())
            scenes->SetLastestEpisodeCarouselIndex(0);
        // The current module is the one loaded just above, so this test has to follow
        // LoadTrainingModule.
        if (c->IsDownloadCurrentModuleDone()) {
            session->PlayFullScreenLoadingIndicator();
            if (auto* screen = self.Get())
                screen->PlayGame(gameId);
            return;
        }
        // The id is stored and the handler connected before the loading panel opens, so an event
        // raised while it opens isn't missed.
        session->SetQuickPlayableGameId(gameId);
        // The loading panel raises the event once the content is there; the screen may be gone by then.
        auto connection = std::make_shared<engine::Connection>();
        *connection = session->OnPlayQuickPlayableGame.Connect([self, connection](int64_t id) {
            // A local copy keeps the connection object alive during Disconnect, even if that
            // releases the handler and the copy it captured.
            auto keep = connection;
            // Makes the handler fire once; otherwise a later quick play would also run the
            // handlers of earlier ones.
            keep->Disconnect();
            if (auto* screen = self.Get())
                screen->PlayGame(id);
        });
        if (auto* navigation = NavigationController::Instance())
            navigation->OpenPanel(Category::LoadingModule, false);
    });
}

// Creates the module's progress record and falls back to updating it when creation is refused with
// status 400. The callback runs after either success; on a final failure it isn't called and the
// loading indicator is stopped.
void PerformancePresenterV3::ProcessedModule(int64_t moduleId, std::function<void()> callBackWhenDone)
{
    const auto core = Core();
    if (!core)
        return;
    // The raw pointer is used before the request starts, and only the flag taken from it goes
    // further.
    auto* progress = core->FindModuleProgressById(moduleId);
    const bool trailerPlayed = progress && progress->IsModuleTrailerPlayed;
    std::weak_ptr<model::CoreGameModel> weakCore = core;
    core->PostModuleProcess(moduleId, trailerPlayed)
        .Subscribe(
            [callBackWhenDone](const std::string& answer) {
                if (callBackWhenDone)
                    callBackWhenDone();
                engine::Debug::Log("Module process created: " + answer);
            },
            [weakCore, moduleId, callBackWhenDone](std::exception_ptr error) {
                engine::Debug::LogWarning("Module process creation failed: " + ErrorText(error));
                auto web = engine::rx::ErrorAs<WebError>(error);
                auto c = weakCore.lock();
                // Only a web error with status 400 goes on to the update. A 500, an error of
                // another type or a model that is gone ends the attempt here.
                if (!web || web->StatusCode != 400 || !c) {
                    if (auto* session = PersistentService::Instance())
                        session->StopLoadingIndicator();
                    return;
                }
                c->PutModuleProcess(moduleId).Subscribe(
                    [callBackWhenDone](const std::string& answer) {
                        if (callBackWhenDone)
                            callBackWhenDone();
                        engine::Debug::Log("Module process updated: " + answer);
                    },
                    [](std::exception_ptr e) {
                        engine::Debug::LogError("Module process update failed: " + ErrorText(e));
                        if (auto* session = PersistentService::Instance())
                            session->StopLoadingIndicator();
                    });
            });
}

// Last step of quick play. It expects the module to be loaded already, looks up the game and its
// session, starts the scene load and records what is being played.
void PerformancePresenterV3::PlayGame(int64_t gameId)
{
    const auto core = Core();
    if (!core)
        return;
    auto game = core->FindGameDataById(gameId);
    auto sessionData = core->FindSessionDataByGameId(gameId);
    if (!game) {
        engine::Debug::LogWarning("Quick play: game " + std::to_string(gameId) +
                                  " is not in the current module");
        if (auto* session = PersistentService::Instance())
            session->StopLoadingIndicator();
        return;
    }
    // The zero-based position of the session in its module: the third session gives 2, and -1
    // remains when the module or the session isn't found.
    int32_t episodeIndex = -1;
    if (auto module = core->FindModuleById(core->FindModuleIdByGameId(gameId))) {
        auto it = std::find(module->TrainingSessions.begin(), module->TrainingSessions.end(), sessionData);
        if (it != module->TrainingSessions.end())
            episodeIndex = static_cast<int32_t>(it - module->TrainingSessions.begin());
    }
    auto* table = MiniGameLocalModel::Instance();
    if (const auto* entry = table ? table->GetMiniGameData(game->GameType) : nullptr)
        engine::SceneManager::LoadSceneAsync(entry->SceneName);
    else
        engine::Debug::LogError("No scene for game type " + std::to_string(static_cast<int>(game->GameType)));
    // The load above is asynchronous and only started there; the game, session and episode index
    // are recorded in the same call, right after it.
    core->SetCurrentTrainingGame(game);
    core->SetCurrentTrainingSession(sessionData);
    if (auto* scenes = ScenesManager::Instance()) {
        scenes->SetLastestEpisodeIndex(episodeIndex);
        scenes->SetCurrentPanel("Performance", std::nullopt, std::nullopt, -1, -1);
    }
}
