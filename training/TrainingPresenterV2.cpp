/*
 * Runs the carousel of one training module: it waits for the module's content, refreshes the
 * user's progress, builds the session and mission pages, then opens the season view or an episode.
 * OnEnable chooses between rebuilding and reusing what stands. A rebuild goes through
 * CreateContent, RefreshProgressAndBuild and BuildContent in that order, the first two each
 * waiting on an asynchronous result. Callbacks may come back late, so they look the presenter up
 * through a Ref before touching it. The scenes manager carries the open episode and page from one
 * visit to the next, and surveys are checked only once the content stands.
 */
#include "training/TrainingPresenterV2.h"

#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "engine/rx/Errors.h"
#include "engine/rx/FrameStreams.h"
#include "foundation/web/WebError.h"
#include "model/CoreGameModel.h"
#include "model/badges/BadgesModel.h"
#include "model/records/MissionsModel.h"
#include "model/records/TrainingModuleData.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/navigation/NavigationController.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/PersistentService.h"
#include "training/EpisodeBannerPresenter.h"
#include "training/EpisodeGamesPresenter.h"
#include "training/EpisodePresenterV2.h"
#include "training/TrainingHeaderPresenter.h"
#include "training/TrainingText.h"
#include "training/ports/IGuidelinesCoachMark.h"
#include "training/ports/IMissionDetailPresenter.h"
#include "training/ports/IMissionItemPresenter.h"
#include "training/ports/INotesPage.h"
#include "training/ports/ITaskPageHost.h"

#include <algorithm>

namespace {

// Gives null when there is no session, so callers test the result. The shared pointer keeps the
// model alive for as long as the caller holds it.
std::shared_ptr<model::CoreGameModel> Core()
{
    auto* session = PersistentService::Instance();
    return session ? session->GetCoreGameModel() : nullptr;
}

// Any type other than Foundation takes the MorePackage branch. The first -1 stands where
// ShowEpisode passes its episode index, so no episode is recorded for these panels.
void OpenProgramMenu(CompanyData::ProgramTypeDefine programType)
{
    // Foundation programmes list their modules; pilot ones offer the packages.
    const bool foundation = programType == CompanyData::ProgramTypeDefine::Foundation;
    if (auto* navigation = NavigationController::Instance())
        navigation->OpenPanel(foundation ? Category::Program : Category::MorePackage, false);
    if (auto* scenes = ScenesManager::Instance())
        scenes->SetCurrentPanel(foundation ? "Program" : "MorePackage", std::nullopt, std::nullopt, -1, -1);
}

// The result points into the progress's own vector and must not be kept across a progress refresh.
// Null covers both no progress at all and no entry for this session.
const TrainingSessionProgress* FindSessionProgress(const ModuleProgress* progress, int64_t sessionId)
{
    if (!progress)
        return nullptr;
    for (const auto& session : progress->SessionProgresses)
        if (session.SessionId == sessionId)
            return &session;
    return nullptr;
}

// Returns a copy, unlike FindSessionProgress, so the result stays usable after the progress it
// came from has changed.
std::optional<GameProgress> FindGameProgress(const TrainingSessionProgress* progress, int64_t gameId)
{
    if (!progress)
        return std::nullopt;
    for (const auto& game : progress->GameProgresses)
        if (game.GameId == gameId)
            return game;
    return std::nullopt;
}

// Null entries are counted too, so the number matches the positions in listMissionModel that page
// numbers are turned back into.
size_t MissionCount(const TrainingModuleData& module)
{
    return module.MissionsModel ? module.MissionsModel->listMissionModel.size() : 0;
}

void LogStream(const std::string& what, const std::string& answer)
{
    engine::Debug::Log(what + ": " + answer);
}

// An exception_ptr can only be read by rethrowing it. A null pointer and an exception not derived
// from std::exception both end at the fixed text.
std::string ErrorText(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

} // namespace

void TrainingPresenterV2::Awake()
{
    _webviewController = GetComponent<ITaskPageHost>();
    _notesWebview = GetComponent<INotesPage>();
    // The casts give null for an object whose transform is not a RectTransform, so each cached
    // reference may stay empty and is read through Get later.
    if (auto* content = _episodeContent.Get())
        _episodeContentRectTransform = dynamic_cast<engine::RectTransform*>(content->transform());
    if (auto* header = _episodeHeader.Get())
        _episodeHeaderRectTransform = dynamic_cast<engine::RectTransform*>(header->transform());
    if (auto* header = _seasonHeader.Get())
        _seasonHeaderRectTransform = dynamic_cast<engine::RectTransform*>(header->transform());
    ConnectHeader();
    engine::Ref<TrainingPresenterV2> self{this};
    if (auto* mark = _guidelinesCoachMark.Get())
        if (auto* coachMark = mark->GetComponent<IGuidelinesCoachMark>())
            _headerEvents.push_back(coachMark->CloseEvent().Connect([self] {
                if (auto* training = self.Get())
                    training->CloseGuidelinesCoachMark();
            }));
}

// Needs the header on this same game object; without one nothing is connected. Two events come
// back to this presenter through a Ref, while menuOpened goes straight to a free function that
// needs no presenter.
void TrainingPresenterV2::ConnectHeader()
{
    auto* header = GetComponent<TrainingHeaderPresenter>();
    if (!header)
        return;
    engine::Ref<TrainingPresenterV2> self{this};
    _headerEvents.push_back(header->episodeBack().Connect([self] {
        if (auto* training = self.Get())
            training->OnEpisodeBack();
    }));
    _headerEvents.push_back(header->missionBack().Connect([self] {
        if (auto* training = self.Get())
            training->ShowMission(SlideTransition::Out);
    }));
    _headerEvents.push_back(header->menuOpened().Connect(&OpenProgramMenu));
}

void TrainingPresenterV2::OnEpisodeBack()
{
    engine::Debug::Log("Show season (module) and fade episode");
    // Besides showing the module's hints, this sets the recent episode to -1, so a later build
    // does not reopen the episode just left on that account.
    ShowSeason();
    HiddenEpisode();
    if (auto* scenes = ScenesManager::Instance())
        scenes->SetCurrentPanel("Training", "", "", -2, -1);
}

// Runs on each activation and has three outcomes: no current module sends the user to the Program
// panel, content already built for the same module only gets its page restored, and anything else
// starts a build. The web page handler is added before the module test, so it is in place even
// when the early return is taken; OnDisable removes it.
void TrainingPresenterV2::OnEnable()
{
    auto* session = PersistentService::Instance();
    auto core = Core();
    if (session && !_webViewClosedSubscribed) {
        engine::Ref<TrainingPresenterV2> self{this};
        _webViewClosedToken = session->OnWebViewClosed.Add([self] {
            // The handler acts only while the carousel is active, so a page closed over another
            // panel does not start a refresh here.
            if (auto* training = self.Get(); training && training->isActiveAndEnabled())
                training->RefreshAfterWebPage();
        });
        _webViewClosedSubscribed = true;
    }
    auto module = core ? core->CurrentTrainingModule() : nullptr;
    if (!module) {
        if (auto* navigation = NavigationController::Instance())
            navigation->OpenPanel(Category::Program, false);
        return;
    }
    // Both tips start hidden; ShowGuidelineAlerts sets them again once a view is shown.
    if (auto* tip = _alertEpisodeGuidelineToolTip.Get())
        tip->SetActive(false);
    if (auto* tip = _alertSeasonGuidelineToolTip.Get())
        tip->SetActive(false);

    if (session && session->GetBadgesModel()) {
        engine::Ref<TrainingPresenterV2> self{this};
        // Drops a badge refresh left from an earlier activation, so that one answer, not two,
        // leads to the survey check.
        _refreshBadgeDataObservable.Dispose();
        _refreshBadgeDataObservable =
            session->GetBadgesModel()
                ->RefreshUnlockBadges([self] {
                    auto* training = self.Get();
                    auto* s = PersistentService::Instance();
                    if (!training || !s)
                        return;
                    // Read now: the model raises its new-badge events right after this call.
                    const bool noticeDue =
                        s->GetBadgesModel() && s->GetBadgesModel()->IsShowBadgeNotification;
                    // While the content is built its progress refresh is under way, and its
                    // answer would undo the marks: the check waits for the build.
                    if (!training->_isCreatedContent)
                        training->_pendingSurveyCheck = noticeDue;
                    else
                        training->CheckSurveys(training->_currentTrainingModuleData, noticeDue);
                })
                .Subscribe([](const auto&) {},
                           [](std::exception_ptr error) {
                               engine::Debug::LogWarning("Badge refresh failed: " + ErrorText(error));
                           });
    }

    // Compares the module pointers, not their ids: a reloaded module with the same id is a
    // different object and leads to a full rebuild.
    if (_isCreatedContent && _currentTrainingModuleData == module) {
        engine::Ref<TrainingPresenterV2> self{this};
        // Waits a frame before scrolling, and TakeUntilDisable drops the step if the carousel is
        // disabled within that frame.
        engine::rx::NextFrame().TakeUntilDisable(this).Subscribe([self](int64_t) {
            auto* training = self.Get();
            if (!training)
                return;
            auto* navigation = NavigationController::Instance();
            auto* scenes = ScenesManager::Instance();
            int page = navigation && navigation->AutoSelectEpisode
                           ? training->FindNearestIncompleteEpisodeIndex()
                           : (scenes ? scenes->GetCurrentEpisodeCarouselIndex() : 0);
            // A negative remembered page becomes the first page, and the clamped value is also the
            // one stored below.
            page = std::max(page, 0);
            training->MoveToPage(page);
            // OnDisable disconnected the page handler, so it is connected again here. That happens
            // after the jump, and the page reached is stored explicitly.
            training->AddPageChangedHandler();
            if (scenes)
                scenes->SetLastestEpisodeCarouselIndex(page);
            training->ShowSeason();
        });
        return;
    }
    CreateContent();
}

void TrainingPresenterV2::OnDisable()
{
    if (auto* session = PersistentService::Instance(); session && _webViewClosedSubscribed)
        session->OnWebViewClosed.Remove(_webViewClosedToken);
    _webViewClosedSubscribed = false;
    // Only a wait for the module's download is cancelled here, together with its indicator.
    // _isCreatedContent is still false at that point, so the next OnEnable goes through
    // CreateContent again.
    if (_waitingForContent) {
        _waitingForContent = false;
        _createContentObservable.Dispose();
        if (auto* session = PersistentService::Instance()) {
            engine::Debug::Log("Stop loading indicator when disable game object");
            session->StopLoadingIndicator();
        }
    }
    _refreshBadgeDataObservable.Dispose();
    // A survey check left waiting belongs to the visit that is ending and is not carried into the
    // next one.
    _pendingSurveyCheck.reset();
    _pageChanged.Disconnect();
}

void TrainingPresenterV2::OnDestroy()
{
    _isCreatedContent = false;
    _progressRefresh.Dispose();
    // A refresh after a task page ends with the carousel: nothing else would stop its indicator.
    _webPageRefresh.Dispose();
    StopWebPageIndicator();
}

// ---- Building ----

void TrainingPresenterV2::ClearContent()
{
    // Cards, game lists and mission pages are destroyed, but the page marks are not:
    // BuildPaginationAndStartPage reuses them and hides the surplus.
    for (auto& card : _episodeTitles)
        if (auto* c = card.Get())
            engine::Destroy(c->gameObject());
    for (auto& list : _episodeGames)
        if (auto* l = list.Get())
            engine::Destroy(l->gameObject());
    for (auto& mission : _missionGameObjects)
        if (auto* m = mission.Get())
            engine::Destroy(m);
    // Emptied after the objects are destroyed, so no list keeps entries of the previous module
    // when BuildEpisodes and BuildMissions append to them.
    _episodeEvents.clear();
    _episodeTitles.clear();
    _episodeGames.clear();
    _missionGameObjects.clear();
    _episodeSelected.Reset();
    _currentOptionalGames.clear();
}

// First stage of a build. It clears the old pages, covers the view and polls each frame until the
// module reports its download done. Calling it again while a wait is running replaces that wait.
void TrainingPresenterV2::CreateContent()
{
    auto core = Core();
    auto module = core ? core->CurrentTrainingModule() : nullptr;
    if (!module)
        return;
    engine::Debug::Log("----- Current Training module 1" + module->Name);
    // This indicator runs through the whole build: BuildContent stops it, or OnDisable does if the
    // carousel goes away while still waiting for the download.
    if (auto* session = PersistentService::Instance())
        session->PlayLoadingIndicator();
    ClearContent();
    ShowTraining(false);
    _currentTrainingModuleData = module;
    // While this is false, OnEnable will not reuse the content and a badge answer is held back in
    // _pendingSurveyCheck.
    _isCreatedContent = false;

    engine::Ref<TrainingPresenterV2> self{this};
    // The per-frame test holds the module weakly, so the polling does not keep it alive. A module
    // that has been released answers false, not done.
    std::weak_ptr<TrainingModuleData> weakModule = module;
    _createContentObservable.Dispose();
    // Set before subscribing, so that the callback's reset to false would still be the last write
    // even if it ran at once.
    _waitingForContent = true;
    auto done = [weakModule] {
        auto m = weakModule.lock();
        return m && m->DownloadContentDone;
    };
    _createContentObservable = engine::rx::EveryUpdateUntil(done).Subscribe([self](const engine::rx::Unit&) {
        if (auto* training = self.Get()) {
            // Cleared first: from here on the download wait is over, and OnDisable must no longer
            // treat the indicator as belonging to it.
            training->_waitingForContent = false;
            training->_createContentObservable.Dispose();
            training->RefreshProgressAndBuild();
        }
    });
}

// Second stage. Disposing the previous request means that only the newest answer can build the
// pages; two answers would append a second set. On failure nothing is built, and the raised event
// carries a call back into this method.
void TrainingPresenterV2::RefreshProgressAndBuild()
{
    auto core = Core();
    if (!core)
        return;
    engine::Ref<TrainingPresenterV2> self{this};
    _progressRefresh.Dispose();
    _progressRefresh = core->RefreshTrainingProgress().Subscribe(
        [self](const UserProgress&) {
            if (auto* training = self.Get())
                training->BuildContent();
        },
        [self](std::exception_ptr) {
            // The retry popup holds the retry; the indicator stays until it succeeds.
            if (auto* session = PersistentService::Instance())
                session->OnDownloadErrorEvent.Raise([self] {
                    if (auto* training = self.Get())
                        training->RefreshProgressAndBuild();
                });
        });
}

// Last stage, and its order matters: ShowEpisode needs the cards made by BuildEpisodes, and the
// pagination counts the pages of both kinds. The content is marked as created only after a view is
// open, just before a held-back survey check is run.
void TrainingPresenterV2::BuildContent()
{
    engine::Debug::Log("Stop loading indicator after progress was loaded");
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
    ShowTraining(true);
    BuildEpisodes();
    BuildMissions();
    BuildPaginationAndStartPage();

    auto* scenes = ScenesManager::Instance();
    // The scene's current episode wins, then the recent one, then the season view. With 2 and any
    // recent value episode 2 opens; with -1 and a recent 1 episode 1 opens; with -1 and -1 the
    // season is shown.
    const int inMemory = scenes ? scenes->GetCurrentEpisodeIndex() : -1;
    if (inMemory >= 0) {
        engine::Debug::Log("Show episode (training session)");
        ShowEpisode(inMemory, SlideTransition::None);
    } else if (ScenesManager::RecentEpisode() < 0) {
        engine::Debug::Log("Show season (module)");
        ShowSeason();
    } else {
        ShowEpisode(ScenesManager::RecentEpisode(), SlideTransition::None);
    }
    AddPageChangedHandler();
    _isCreatedContent = true;
    // The optional has two layers: holding a value means a badge answer arrived during the build,
    // and the value says whether a badge notice is due. It is copied before the reset, so it can
    // still be read in the call.
    if (auto noticeDue = _pendingSurveyCheck) {
        _pendingSurveyCheck.reset();
        CheckSurveys(_currentTrainingModuleData, *noticeDue);
    }
}

// Hands the module and its progress to the header and banner, then makes a game list and a card
// for each session that is present. ClearContent must have run before, since the cards and lists
// are appended.
void TrainingPresenterV2::BuildEpisodes()
{
    auto core = Core();
    auto module = _currentTrainingModuleData;
    if (!core || !module)
        return;
    engine::Debug::Log("Current module id: " + std::to_string(module->DatabaseId));
    // Must be set before ModuleSelectedProgress is called, because that lookup goes by this id.
    _moduleSelectedId = module->DatabaseId;
    const ModuleProgress* progress = ModuleSelectedProgress();
    // Gives the reference below something lasting to bind to when there is no progress. Both arms
    // of the choice are then const lvalues of one type, so nothing is copied.
    static const std::vector<TrainingSessionProgress> kNoProgress;
    const auto& sessionProgresses = progress ? progress->SessionProgresses : kNoProgress;

    if (auto* header = _seasonHeader.Get())
        header->transform()->SetAsLastSibling();
    if (auto* header = GetComponent<TrainingHeaderPresenter>())
        header->Construct(module->TrainingSessions, sessionProgresses);
    if (auto* banner = _episodeBanner.Get())
        banner->Construct(module->TrainingSessions, sessionProgresses, this);
    if (auto* name = _seasonHeaderName.Get())
        name->SetText(module->Name);

    auto* snap = _episodeHorizontalScrollSnap.Get();
    const int last = static_cast<int>(module->TrainingSessions.size()) - 1;
    engine::Transform* gamesRoot =
        _episodeGamesRootTransform ? _episodeGamesRootTransform.Get() : transform();
    for (int i = 0; i <= last; ++i) {
        const auto& session = module->TrainingSessions[static_cast<size_t>(i)];
        if (!session)
            continue;
        const TrainingSessionProgress* sessionProgress = FindSessionProgress(progress, session->DatabaseId);
        // A session without a role-play is allowed: its card gets an empty name and no progress.
        auto rolePlay = session->SimsGame();
        auto rolePlayProgress =
            rolePlay ? FindGameProgress(sessionProgress, rolePlay->DatabaseId) : std::nullopt;

        engine::Ref<TrainingPresenterV2> self{this};
        // The list is made before the card because the card takes the list's game object when
        // constructed. If the list cannot be made, the card gets null for it.
        auto* games = engine::Instantiate<EpisodeGamesPresenter>(_episodeGamesPrefab, gamesRoot);
        if (games) {
            games->Construct(session, sessionProgress, i, last);
            _episodeGames.emplace_back(games);
            _episodeEvents.push_back(games->nextEpisodeSelected().Connect([self](int nextIndex) {
                if (auto* training = self.Get()) {
                    // Moving on from within a list closes the old episode at once and opens the
                    // next without a slide, so the two lists do not animate across each other.
                    training->HiddenAllEpisodes();
                    training->ShowEpisode(nextIndex, SlideTransition::None);
                }
            }));
        }
        auto* card = engine::Instantiate<EpisodePresenterV2>(_episodeItemPrefab,
                                                             snap ? snap->transform() : transform());
        if (!card)
            continue;
        // The card was already created under the list's transform; AddChild also registers it as
        // one of the carousel's pages.
        if (snap)
            snap->AddChild(card->gameObject());
        card->Construct(session, i, games ? games->gameObject() : nullptr, _episodeContentRectTransform.Get(),
                        _episodeHeaderRectTransform.Get(), rolePlay ? rolePlay->Name : std::string{},
                        rolePlayProgress);
        _episodeTitles.emplace_back(card);
        _episodeEvents.push_back(card->episodeSelected().Connect([self](int episodeIndex) {
            if (auto* training = self.Get())
                training->ShowEpisode(episodeIndex, SlideTransition::In);
        }));
    }
    // Read at the end of the build, after the progress answer that led here.
    _userProfile = core->GetUserProfile();
}

// Mission pages go into the carousel after the session pages, so a mission's page is the session
// count plus its place in the list: with 5 sessions, mission 1 counted from 0 is page 6.
void TrainingPresenterV2::BuildMissions()
{
    auto module = _currentTrainingModuleData;
    if (!module || !module->MissionsModel)
        return;
    // The locks are worked out before the cards are constructed, so the cards see the current
    // state from the start.
    RefreshMissionsStatus();
    auto* snap = _episodeHorizontalScrollSnap.Get();
    for (const auto& mission : module->MissionsModel->listMissionModel) {
        auto* page = engine::Instantiate(_missionItemPrefab, snap ? snap->transform() : transform());
        if (!page)
            continue;
        if (snap)
            snap->AddChild(page);
        if (auto* card = page->GetComponent<IMissionItemPresenter>())
            card->Construct(this, mission);
        _missionGameObjects.emplace_back(page);
    }
}

// Sessions and missions share one run of pages: 5 sessions and 2 missions give 7, numbered 0 to 6.
int TrainingPresenterV2::PageCount() const
{
    if (!_currentTrainingModuleData)
        return 0;
    return static_cast<int>(_currentTrainingModuleData->TrainingSessions.size() +
                            MissionCount(*_currentTrainingModuleData));
}

// Brings the number of visible page marks in line with the page count and picks the page to open
// on. The page is returned at once, while the scroll itself happens a frame later.
int TrainingPresenterV2::BuildPaginationAndStartPage()
{
    auto module = _currentTrainingModuleData;
    if (!module)
        return 0;
    const int pages = PageCount();
    const int sessionCount = static_cast<int>(module->TrainingSessions.size());
    const int missionCount = static_cast<int>(MissionCount(*module));

    engine::Transform* root = _episodePaginationRoot ? _episodePaginationRoot.Get() : nullptr;
    auto* group = _episodePaginationManager.Get();
    if (group)
        group->gameObject()->SetActive(true);
    // Marks are only ever added and are kept from one module to the next. Going from 5 pages to 7
    // adds two, labelled 6 and 7; going on to 4 pages adds none and the loop below leaves 4
    // active.
    while (root && static_cast<int>(_episodePaginationInstantiated.size()) < pages) {
        auto* toggle = engine::Instantiate<engine::Toggle>(_episodeItemPagination, root);
        // Leaving the loop is necessary: without a new mark the list does not grow, and the
        // condition would stay true forever.
        if (!toggle)
            break;
        const int index = static_cast<int>(_episodePaginationInstantiated.size());
        toggle->SetGroup(group);
        if (auto* label = toggle->GetComponentInChildren<engine::Text>(true))
            label->SetText(std::to_string(index + 1));
        // A tap on a page mark turns the carousel to that page.
        engine::Ref<TrainingPresenterV2> self{this};
        toggle->OnValueChangedAsObservable().TakeUntilDestroy(toggle).Subscribe([self, index](bool on) {
            auto* training = self.Get();
            auto* snap = training ? training->_episodeHorizontalScrollSnap.Get() : nullptr;
            // A group switches one mark off as another goes on, so the off change is ignored. The
            // page comparison keeps a mark that merely follows the carousel from asking it to
            // scroll again.
            if (on && snap && snap->CurrentPage() != index)
                snap->GoToScreen(index);
        });
        _episodePaginationInstantiated.emplace_back(toggle);
    }
    for (size_t i = 0; i < _episodePaginationInstantiated.size(); ++i)
        if (auto* toggle = _episodePaginationInstantiated[i].Get())
            toggle->gameObject()->SetActive(static_cast<int>(i) < pages);

    auto* scenes = ScenesManager::Instance();
    auto* navigation = NavigationController::Instance();
    int startPage = 0;
    // The sources are tried in order: a role-play mission just played, the scene's current
    // episode, the recent episode, the nearest incomplete one if auto-selection is on, and last
    // the remembered carousel page.
    if (scenes && scenes->JustPlayedRoleplayMission) {
        startPage = ScenesManager::RecentEpisodeCarouselIndex();
        // Cleared as soon as it is used, so the mission return applies to one build only.
        scenes->JustPlayedRoleplayMission = false;
        auto core = Core();
        const auto& task0 = core ? core->Task0() : nullptr;
        // Turns a page back into a place in the mission list: with 5 sessions page 6 gives 1,
        // while page 3 gives -2, a session page that the range test rejects.
        const int missionIndex = startPage - sessionCount;
        // The range test also covers a module without a missions model, whose count is 0, so the
        // list is dereferenced only when it exists. The detail view is filled before it is shown.
        if (task0 && task0->Completed && missionIndex >= 0 && missionIndex < missionCount) {
            UpdateMissionDetail(module->MissionsModel->listMissionModel[static_cast<size_t>(missionIndex)]);
            ShowMission(SlideTransition::None);
        }
    } else if (scenes && scenes->GetCurrentEpisodeIndex() >= 0) {
        startPage = scenes->GetCurrentEpisodeIndex();
    } else if (ScenesManager::RecentEpisode() >= 0) {
        startPage = ScenesManager::RecentEpisode();
    } else if (navigation && navigation->AutoSelectEpisode) {
        startPage = FindNearestIncompleteEpisodeIndex();
    } else {
        startPage = ScenesManager::RecentEpisodeCarouselIndex();
    }

    // One frame later, once the paged list has laid out its new pages.
    engine::Ref<TrainingPresenterV2> self{this};
    engine::rx::NextFrame().TakeUntilDestroy(this).Subscribe([self, startPage](int64_t) {
        auto* training = self.Get();
        if (!training)
            return;
        // The page marks are attached before the move, so the carousel already has them when it
        // turns to the start page.
        if (auto* snap = training->_episodeHorizontalScrollSnap.Get())
            snap->SetPagination(training->_episodePaginationManager.Get());
        training->MoveToPage(startPage);
    });
    return startPage;
}

void TrainingPresenterV2::MoveToPage(int page)
{
    auto* snap = _episodeHorizontalScrollSnap.Get();
    if (!snap)
        return;
    // The layout is brought up to date first, because the scroll target depends on where the pages
    // now lie.
    snap->UpdateLayout();
    snap->GoToScreen(std::max(page, 0));
}

// Both the build and the reuse path call this, and OnDisable disconnects it. Page changes
// therefore reach the scenes manager only between those points.
void TrainingPresenterV2::AddPageChangedHandler()
{
    auto* snap = _episodeHorizontalScrollSnap.Get();
    if (!snap)
        return;
    engine::Ref<TrainingPresenterV2> self{this};
    _pageChanged = snap->pageChanged().Connect([self](int page) {
        if (auto* training = self.Get())
            training->OnCarouselEpisodeItemChanged(page);
    });
}

void TrainingPresenterV2::OnCarouselEpisodeItemChanged(int page)
{
    if (auto* scenes = ScenesManager::Instance())
        scenes->SetLastestEpisodeCarouselIndex(page);
}

// Looked up afresh on each call instead of being stored, since progress is refreshed between calls
// and an old pointer could go stale. Null also stands for no core or a negative id.
ModuleProgress* TrainingPresenterV2::ModuleSelectedProgress() const
{
    auto core = Core();
    return core && _moduleSelectedId >= 0 ? core->FindModuleProgressById(_moduleSelectedId) : nullptr;
}

// ---- Missions ----

void TrainingPresenterV2::RefreshMissionsStatus()
{
    // The first mission gates all the others. With three missions and the first not completed, the
    // second and third are locked; completing the first unlocks both at once, whatever the state
    // of the second. The first one's own lock is left as it is.
    auto module = _currentTrainingModuleData;
    if (!module || !module->MissionsModel)
        return;
    auto& missions = module->MissionsModel->listMissionModel;
    if (missions.empty() || !missions.front())
        return;
    const bool firstCompleted = missions.front()->Completed;
    for (size_t i = 1; i < missions.size(); ++i)
        if (missions[i])
            missions[i]->IsLocked = !firstCompleted;
}

// Only fills the detail view. ShowMission is what slides it, and may be called again to slide out
// without filling it anew.
void TrainingPresenterV2::UpdateMissionDetail(const std::shared_ptr<MissionItemModel>& mission)
{
    if (auto* detail = _missionDetailPresenter.Get())
        detail->Construct(this, mission, _missionHeader.Get(), _missionHeaderName.Get());
}

// Serves both directions: the back button calls it with Out. The expand menu is closed either way.
void TrainingPresenterV2::ShowMission(SlideTransition slideTransition)
{
    if (auto* detail = _missionDetailPresenter.Get())
        detail->SlideMission(slideTransition);
    if (auto* header = GetComponent<TrainingHeaderPresenter>())
        header->SetActiveExpandMenu(false);
}

// Updates the existing mission pages in place after a task page closes, without rebuilding the
// carousel or changing its page.
void TrainingPresenterV2::RefreshAfterWebPage()
{
    auto core = Core();
    auto* session = PersistentService::Instance();
    if (!core || !session)
        return;
    session->PlayFullScreenLoadingIndicator();
    // Records that the running indicator was started here, so that StopWebPageIndicator ends this
    // one and nothing else.
    _webPageIndicator = true;
    engine::Ref<TrainingPresenterV2> self{this};
    _webPageRefresh.Dispose();
    _webPageRefresh = core->RefreshTrainingProgress().Subscribe(
        [self](const UserProgress&) {
            auto* training = self.Get();
            if (!training)
                return;
            training->StopWebPageIndicator();
            // Completion has just been refreshed, so the locks are recalculated before the cards
            // redraw their tasks.
            training->RefreshMissionsStatus();
            for (auto& page : training->_missionGameObjects)
                if (auto* object = page.Get())
                    if (auto* card = object->GetComponent<IMissionItemPresenter>())
                        card->RefreshTasksProgress();
            // Comes after the cards have updated, as their new task states can change how much
            // room the detail view needs.
            if (auto* detail = training->_missionDetailPresenter.Get())
                detail->ForceUpdateLayout();
        },
        [self](std::exception_ptr error) {
            engine::Debug::LogWarning("Progress refresh after a task page failed: " + ErrorText(error));
            // The indicator stays until the refresh comes back (or the carousel goes); the retry
            // popup above it holds the retry, as for the carousel's own refresh.
            if (auto* s = PersistentService::Instance())
                s->OnDownloadErrorEvent.Raise([self] {
                    if (auto* t = self.Get())
                        t->RefreshAfterWebPage();
                });
        });
}

// May be called at any time: without the flag, OnDestroy would stop an indicator that some other
// part had started. The flag is cleared first, so a second call does nothing.
void TrainingPresenterV2::StopWebPageIndicator()
{
    if (!_webPageIndicator)
        return;
    _webPageIndicator = false;
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
}

// ---- Surveys ----

void TrainingPresenterV2::CheckSurveys(const std::shared_ptr<TrainingModuleData>& module, bool badgeNoticeDue)
{
    auto* session = PersistentService::Instance();
    auto core = Core();
    if (!module || !session || !core)
        return;
    ModuleProgress* progress = core->FindModuleProgressById(module->DatabaseId);
    // A badge notice that is due holds back both surveys. Their shown flags are left untouched, so
    // a later check can still raise them.
    if (!progress || badgeNoticeDue)
        return;

    // One passed game in any session is enough for the pre-survey, while the post-survey below
    // needs the whole module completed.
    bool anyPassed = false;
    for (const auto& sessionProgress : progress->SessionProgresses)
        for (const auto& game : sessionProgress.GameProgresses)
            anyPassed = anyPassed || game.IsPassed();
    if (!progress->IsModulePreSurveyShowed && !module->PreSurveyUrl.empty() && anyPassed) {
        // Marked as shown before the event goes out, so a handler that leads to another check does
        // not raise the same survey twice. The post-survey follows the same order.
        OnModuleSurveyHasViewed(module->DatabaseId, true);
        session->OnRequestSubmitSurveyEvent.Raise(
            SurveyModel{module->PreSurveyTitle, module->PreSurveyDescription, module->PreSurveyUrl,
                        module->PreSurveyButtonText});
    }
    // Looked up again: the pre-survey's handlers may have refreshed the progress.
    progress = core->FindModuleProgressById(module->DatabaseId);
    // Both surveys can be raised in one call: a completed module with a passed game and neither
    // survey shown gets the first and then the second.
    if (progress && !progress->IsModulePostSurveyShowed && !module->PostSurveyUrl.empty() &&
        progress->IsCompleted()) {
        OnModuleSurveyHasViewed(module->DatabaseId, false);
        session->OnRequestSubmitSurveyEvent.Raise(
            SurveyModel{module->PostSurveyTitle, module->PostSurveyDescription, module->PostSurveyUrl,
                        module->PostSurveyButtonText});
    }
}

// Sets the local flag at once, without waiting for the backend, so the survey is not raised again
// from this progress even if the request fails. The request then tries to create the module's
// process and falls back to updating it.
void TrainingPresenterV2::OnModuleSurveyHasViewed(int64_t moduleId, bool isPreSurvey)
{
    auto core = Core();
    if (!core)
        return;
    ModuleProgress* progress = core->FindModuleProgressById(moduleId);
    if (!progress)
        return;
    if (isPreSurvey)
        progress->IsModulePreSurveyShowed = true;
    else
        progress->IsModulePostSurveyShowed = true;
    // The request's handler holds the model weakly, so a pending answer does not keep it alive. If
    // the model has gone by then, the update is dropped.
    std::weak_ptr<model::CoreGameModel> weakCore = core;
    core->PostModuleProcess(moduleId, progress->IsModuleTrailerPlayed)
        .Subscribe([](const std::string& answer) { LogStream("Module process created", answer); },
                   [weakCore, moduleId](std::exception_ptr error) {
                       engine::Debug::LogWarning("Module process creation failed: " + ErrorText(error));
                       auto web = engine::rx::ErrorAs<WebError>(error);
                       auto c = weakCore.lock();
                       // Only a web error with status 400 leads to the update; a lost connection
                       // or any other status is logged and ends here.
                       if (!web || web->StatusCode != 400 || !c)
                           return;
                       // The backend already holds this module's process: update it instead.
                       c->PutModuleProcess(moduleId).Subscribe(
                           [](const std::string& answer) { LogStream("Module process updated", answer); },
                           [](std::exception_ptr e) {
                               engine::Debug::LogWarning("Module process update failed: " + ErrorText(e));
                           });
                   });
}

// ---- Views ----

void TrainingPresenterV2::ShowSeason()
{
    auto module = _currentTrainingModuleData;
    if (module)
        if (auto* analytics = AnalyticsServiceHelper::Instance())
            analytics->TrackSeasonScreenViewed(
                {{"module_name", module->Name}, {"module_id", static_cast<int32_t>(module->DatabaseId)}});
    // Progress whose brief has not been shown gets the first-visit coach mark. A brief already
    // shown, or no progress at all, gets the ordinary guideline alerts, since without progress
    // there is no flag to record the visit in.
    const ModuleProgress* progress = ModuleSelectedProgress();
    if (progress && progress->IsModuleBriefShowed)
        ShowGuidelineAlerts();
    else if (progress)
        ShowFirstVisitCoachMark();
    else
        ShowGuidelineAlerts();
    // Clears the remembered episode, which BuildContent and the start page choice would otherwise
    // go back to.
    ScenesManager::SetRecentEpisode(-1);
}

void TrainingPresenterV2::ActivateCoachMark(bool isTryAgain)
{
    auto* mark = _guidelinesCoachMark.Get();
    if (!mark)
        return;
    // The object is activated before its component is given the mode: false for a first visit,
    // true for a later hint.
    mark->SetActive(true);
    if (auto* coachMark = mark->GetComponent<IGuidelinesCoachMark>())
        coachMark->Construct(isTryAgain);
}

void TrainingPresenterV2::ShowFirstVisitCoachMark()
{
    ActivateCoachMark(false);
    _isShowingBriefCoachMark = true;
    auto core = Core();
    ModuleProgress* progress = ModuleSelectedProgress();
    if (!core || !progress)
        return;
    // Set before the request is sent, so the next ShowSeason takes the alerts path even if the
    // backend never receives it. A failure is logged and not retried here.
    progress->IsModuleBriefShowed = true;
    core->PutModuleProcess(_moduleSelectedId)
        .Subscribe([](const std::string& answer) { LogStream("Module brief flag sent", answer); },
                   [](std::exception_ptr error) {
                       engine::Debug::LogError("Module brief flag failed: " + ErrorText(error));
                   });
}

// Asks the core's current module, not the one the carousel was built from. The alert tips and the
// coach mark hint are separate answers, each acting only on the value 1, so either can appear
// without the other.
void TrainingPresenterV2::ShowGuidelineAlerts()
{
    auto core = Core();
    auto module = core ? core->CurrentTrainingModule() : nullptr;
    const bool alert = module && module->IsShowAlertTheGuidelinesToolTip() == 1;
    if (auto* tip = _alertEpisodeGuidelineToolTip.Get())
        tip->SetActive(alert);
    if (auto* tip = _alertSeasonGuidelineToolTip.Get())
        tip->SetActive(alert);
    if (module && module->IsShowHintTheGuidelinesToolTip() == 1)
        ActivateCoachMark(true);
}

// Lets the open card play its own closing, whereas HiddenAllEpisodes closes it immediately.
// Neither one clears _episodeSelected.
void TrainingPresenterV2::HiddenEpisode()
{
    if (auto* card = _episodeSelected.Get())
        card->OnEpisodeDeselect();
}

void TrainingPresenterV2::HiddenAllEpisodes()
{
    // The lists share this root, so its position is put back before the next episode opens in it.
    if (auto* root = _episodeGamesRootTransform.Get())
        root->SetAnchoredPosition({0, 0});
    if (auto* card = _episodeSelected.Get())
        card->OnEpisodeDeselectImmediately();
}

void TrainingPresenterV2::ShowEpisodeBanner(int episodeIndex)
{
    if (auto* banner = _episodeBanner.Get())
        banner->FillEpisodeBannerContent(episodeIndex);
}

// Makes one episode the open one: it fills the banner, closes another open card, collects the
// episode's game tiles and only then selects the card. An index with no card falls back to the
// season view and leaves the open episode as it is.
void TrainingPresenterV2::ShowEpisode(int episodeIndex, SlideTransition slideTransition)
{
    // A remembered index from another module may be past this one's sessions.
    if (episodeIndex < 0 || episodeIndex >= static_cast<int>(_episodeTitles.size()) ||
        !_episodeTitles[static_cast<size_t>(episodeIndex)]) {
        engine::Debug::LogWarning("No episode " + std::to_string(episodeIndex) +
                                  " in this module: show season");
        ShowSeason();
        return;
    }
    engine::Debug::Log("Show episode");
    ShowEpisodeBanner(episodeIndex);
    auto* card = _episodeTitles[static_cast<size_t>(episodeIndex)].Get();
    // One game list at a time: a card tapped while another episode is open takes its place.
    if (auto* shown = _episodeSelected.Get(); shown && shown != card)
        shown->OnEpisodeDeselectImmediately();
    _episodeSelected = card;
    // Emptied first, so an episode without a game list leaves no tiles of the previous one behind.
    _currentOptionalGames.clear();
    if (auto* games = episodeIndex < static_cast<int>(_episodeGames.size())
                          ? _episodeGames[static_cast<size_t>(episodeIndex)].Get()
                          : nullptr)
        for (auto* tile : games->Games())
            _currentOptionalGames.emplace_back(tile);
    card->OnEpisodeSelected(slideTransition);
    // Indices start at 0 and the titles at 1, so episode 0 is shown with the number 1. The
    // analytics day below is counted the same way.
    if (auto* header = _episodeHeaderName.Get())
        header->SetText(TrainingText::Numbered(header, episodeIndex + 1, TrainingText::kEpisodeFallback));
    if (auto* scenes = ScenesManager::Instance())
        scenes->SetCurrentPanel("Training", "", "", episodeIndex, -1);

    auto core = Core();
    auto module = _currentTrainingModuleData;
    if (auto* analytics = AnalyticsServiceHelper::Instance(); analytics && core && module) {
        int32_t rpCompleted = 0;
        if (const ModuleProgress* progress = ModuleSelectedProgress())
            for (const auto& sessionProgress : progress->SessionProgresses)
                for (const auto& game : sessionProgress.GameProgresses) {
                    // The bar is strictly above 60: a best score of 60 is not counted, 61 is.
                    if (game.HighestScore <= 60)
                        continue;
                    // The progress entry is matched by game id to the module's own game, which
                    // tells whether it is a 3D simulation. Other kinds of game are left out of the
                    // count.
                    for (const auto& session : module->TrainingSessions)
                        if (session)
                            for (const auto& g : session->Games)
                                if (g && g->DatabaseId == game.GameId && g->IsSimulation3D())
                                    ++rpCompleted;
                }
        auto currentSession = core->CurrentTrainingSession();
        analytics->TrackEpisodeScreenViewed(
            {{"module_name", module->Name},
             {"module_id", static_cast<int32_t>(module->DatabaseId)},
             {"day", episodeIndex + 1},
             {"training_session_id", currentSession ? static_cast<int32_t>(currentSession->DatabaseId) : 0},
             {"rp_completed", rpCompleted}});
    }
    ShowGuidelineAlerts();
}

// The cover works the other way round: showing the training means switching the cover off.
void TrainingPresenterV2::ShowTraining(bool beShown)
{
    if (auto* cover = _trainingDumpBackground.Get())
        cover->SetActive(!beShown);
}

void TrainingPresenterV2::CloseGuidelinesCoachMark()
{
    _isShowingBriefCoachMark = false;
}

EpisodeBannerPresenter* TrainingPresenterV2::GetEpisodeBannerPresenter() const
{
    return _episodeBanner.Get();
}

// Orders the sessions by SortOrder and returns the position of the first incomplete one. Orders 3,
// 1, 2 with completed no, yes, no become yes, no, no, which gives 1. Sessions without a progress
// entry are left out before counting, and 0 is returned when none is incomplete.
int TrainingPresenterV2::FindNearestIncompleteEpisodeIndex()
{
    auto core = Core();
    auto module = _currentTrainingModuleData;
    if (!core || !module)
        return 0;
    const ModuleProgress* progress = core->FindModuleProgressById(module->DatabaseId);
    struct Pair {
        int32_t sortOrder;
        bool completed;
    };
    std::vector<Pair> pairs;
    for (const auto& session : module->TrainingSessions) {
        if (!session)
            continue;
        if (const auto* sessionProgress = FindSessionProgress(progress, session->DatabaseId))
            pairs.push_back({session->SortOrder, sessionProgress->IsCompleted});
    }
    // A stable sort keeps sessions with equal SortOrder in the module's own order, so the answer
    // does not vary between calls.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.sortOrder < b.sortOrder; });
    for (size_t i = 0; i < pairs.size(); ++i)
        if (!pairs[i].completed)
            return static_cast<int>(i);
    return 0;
}

// An episode opens once the role-play of the session before it is passed. No previous session, no
// role-play in it or no progress for it all give false, so this test alone never unlocks a first
// episode.
bool TrainingPresenterV2::IsEpisodeUnLocked(
    const std::shared_ptr<TrainingSessionData>& previousTrainingSession,
    const std::vector<TrainingSessionProgress>& progressSessionses)
{
    if (!previousTrainingSession)
        return false;
    auto rolePlay = previousTrainingSession->SimsGame();
    if (!rolePlay)
        return false;
    for (const auto& session : progressSessionses)
        if (session.SessionId == previousTrainingSession->DatabaseId) {
            // The first entry for that session decides: a role-play without progress there counts
            // as not passed.
            auto game = FindGameProgress(&session, rolePlay->DatabaseId);
            return game && game->IsPassed();
        }
    return false;
}

// Searches the programmes in order and returns the first entry for the module. The pointer leads
// into the caller's vector, which must stay alive and unchanged while the result is in use.
const ModuleProgress*
TrainingPresenterV2::GetModuleSelectedProgress(const std::vector<ProgramProgress>& programsInProgress,
                                               const TrainingModuleData& moduletraining)
{
    for (const auto& program : programsInProgress)
        for (const auto& module : program.ModulesInProgress)
            if (module.ModuleId == moduletraining.DatabaseId)
                return &module;
    return nullptr;
}

// Null means either an index out of range or a card that has since been destroyed.
EpisodePresenterV2* TrainingPresenterV2::EpisodeCard(int episodeIndex) const
{
    if (episodeIndex < 0 || episodeIndex >= static_cast<int>(_episodeTitles.size()))
        return nullptr;
    return _episodeTitles[static_cast<size_t>(episodeIndex)].Get();
}

EpisodeGamesPresenter* TrainingPresenterV2::EpisodeGames(int episodeIndex) const
{
    if (episodeIndex < 0 || episodeIndex >= static_cast<int>(_episodeGames.size()))
        return nullptr;
    return _episodeGames[static_cast<size_t>(episodeIndex)].Get();
}

// Tiles destroyed since the episode was opened are skipped, so the result can be shorter than the
// stored list. The raw pointers are meant for use at once, as they do not follow a later
// destruction.
std::vector<MiniGamePresenterV2*> TrainingPresenterV2::CurrentOptionalGames() const
{
    std::vector<MiniGamePresenterV2*> out;
    for (const auto& ref : _currentOptionalGames)
        if (auto* tile = ref.Get())
            out.push_back(tile);
    return out;
}
