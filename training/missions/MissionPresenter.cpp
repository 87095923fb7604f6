/*
 * Drives the missions panel from the chosen action-learning item to a list of rows. On enable it
 * loads the item's cached missions and refreshes them from the learning data, or without a cache
 * fetches them as one archive or as a list plus its media. LoadMissionContent turns the model into
 * rows, reusing those that stand, and then restores the scroll position. The request roads share
 * _request, so a new one replaces the last, and _missionsModel doubles as the mark of the current
 * entry: late answers compare against it. Their failures end in FailRoad, which offers a retry.
 */
#include "training/missions/MissionPresenter.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/rx/FrameStreams.h"
#include "engine/rx/WhenAll.h"
#include "model/CoreGameModel.h"
#include "model/RequestFailure.h"
#include "model/actionlearning/ActionLearningModel.h"
#include "model/download/ArchiveUnpacking.h"
#include "model/download/ResumeableDownloader.h"
#include "model/records/MissionsModel.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"
#include "services/localization/LocalizationManager.h"
#include "services/navigation/NavigationController.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/PersistentService.h"
#include "training/ClickBinding.h"
#include "training/missions/MissionContent.h"
#include "training/missions/MissionDownloadRoute.h"
#include "training/missions/MissionItemPresenterV2.h"
#include "training/ports/INotesPage.h"
#include "training/ports/ITaskPageHost.h"

#include <stdexcept>

using engine::Debug;
using engine::rx::Observable;

namespace {

std::shared_ptr<ActionLearningModel> ActionLearning()
{
    auto* session = PersistentService::Instance();
    return session ? session->GetActionLearningModel() : nullptr;
}

std::shared_ptr<model::CoreGameModel> Core()
{
    auto* session = PersistentService::Instance();
    return session ? session->GetCoreGameModel() : nullptr;
}

// A plain function that holds no panel, so it can be passed as the callback of a request.
void StopIndicator()
{
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
}

} // namespace

// The panel owns the route and the downloader holds it weakly, so the route lasts as long as the
// panel. The downloader's initialiser reads _downloadRoute, and members are built in declaration
// order, so the route must be declared first.
MissionPresenter::MissionPresenter()
    : _downloadRoute{std::make_shared<MissionDownloadRoute>()},
      _downloader{std::make_unique<model::ResumeableDownloader>(
          "missions", std::weak_ptr<model::DownloadErrorRoute>(_downloadRoute))}
{}

// Defined here because destroying the unique_ptr needs ResumeableDownloader as a complete type,
// which this file includes.
MissionPresenter::~MissionPresenter() = default;

void MissionPresenter::Awake()
{
    _webviewController = GetComponent<ITaskPageHost>();
    _noteWebviewController = GetComponent<INotesPage>();
    RegistryHeaderEventHandler();
}

void MissionPresenter::RegistryHeaderEventHandler()
{
    BindClick(_backButton.Get(), this, &MissionPresenter::OnBack);
    BindClick(_notesButton.Get(), this, &MissionPresenter::OnNotes);
}

void MissionPresenter::OnBack()
{
    if (auto* navigation = NavigationController::Instance())
        navigation->OpenPanel("ActionLearning");
    if (auto* scenes = ScenesManager::Instance())
        scenes->SetCurrentPanel("ActionLearning", std::nullopt, std::nullopt, -1, -1);
    // A static call outside the checks above, so the recent panel is recorded even when neither
    // controller instance exists.
    ScenesManager::SetRecentActionLearningPanel("ActionLearning");
}

void MissionPresenter::OnNotes()
{
    if (auto* notes = _noteWebviewController.Get())
        notes->Construct(true);
}

void MissionPresenter::OnEnable()
{
    auto* session = PersistentService::Instance();
    // The token check keeps the panel to one subscription: a second handler would start the
    // refresh twice for each closed page.
    if (session && !_webViewClosedToken) {
        engine::Ref<MissionPresenter> self{this};
        _webViewClosedToken = session->OnWebViewClosed.Add([self] {
            if (auto* panel = self.Get())
                panel->OnTaskWebviewClosed();
        });
    }
    auto learning = ActionLearning();
    if (!learning)
        return;
    auto item = learning->CurrentActionLearning;
    // The current item may not be set yet, so the cache gets one try before the panel gives up and
    // opens the action-learning panel.
    if (!item) {
        learning->LoadFromCache();
        item = learning->CurrentActionLearning;
    }
    if (!item) {
        if (auto* navigation = NavigationController::Instance())
            navigation->OpenPanel(Category::ActionLearning, false);
        return;
    }
    if (auto* name = _missionName.Get())
        name->SetText(item->Name);
    LoadOrDownloadMissions(item);
}

void MissionPresenter::OnDisable()
{
    // The position must be taken while the scroll view still shows this list; the next listing
    // scrolls back to it.
    SaveCurrentScrollPosition();
    if (auto* session = PersistentService::Instance(); session && _webViewClosedToken)
        session->OnWebViewClosed.Remove(_webViewClosedToken);
    // An empty token lets the next OnEnable subscribe again.
    _webViewClosedToken = {};
}

void MissionPresenter::OnDestroy()
{
    // Drops the answer still awaited, so its handlers no longer run for a destroyed panel.
    _request.Dispose();
    // The download belongs to this panel; its partial file and counts stay for the next entry.
    if (_downloader)
        _downloader->Cancel();
}

void MissionPresenter::SaveCurrentScrollPosition()
{
    auto* scenes = ScenesManager::Instance();
    auto* scroll = _missionScrollRect.Get();
    if (scenes && scroll)
        scenes->RecentMissionScrollVerticalValue = scroll->verticalNormalizedPosition();
}

void MissionPresenter::OnTaskWebviewClosed()
{
    // The refresh below ends in LoadMissionContent, which scrolls to the saved value. Without this
    // save the list would jump back to an older position.
    SaveCurrentScrollPosition();
    auto learning = ActionLearning();
    auto item = learning ? learning->CurrentActionLearning : nullptr;
    if (!item || !_missionsModel)
        return;
    // Started just before the refresh, which gets StopIndicator as its callback; on failure
    // FailRoad stops it instead.
    if (auto* session = PersistentService::Instance())
        session->PlayFullScreenLoadingIndicator();
    RefreshMissionCompleteStatusAndLoadMissions(item, StopIndicator);
}

// ---- Roads ----

void MissionPresenter::LoadOrDownloadMissions(const std::shared_ptr<ActionLearningItemModel>& item)
{
    auto* session = PersistentService::Instance();
    if (!item || !session)
        return;
    // The tag names the cache, the archive and its mission list: it must stay one plain name.
    if (!platform::Path::IsSafeComponent(item->Tag) ||
        !platform::Path::IsSafeComponent(item->Tag + "-tasks.zip")) {
        // The retry keeps a Ref and also asks that the panel is active, so a retry pressed after
        // leaving the panel starts nothing.
        engine::Ref<MissionPresenter> self{this};
        FailRoad("E36010001: The action-learning module's tag is not a plain name: " + item->Tag, nullptr,
                 [self, item] {
                     if (auto* panel = self.Get(); panel && panel->isActiveAndEnabled())
                         panel->LoadOrDownloadMissions(item);
                 });
        return;
    }
    // A new model object is made on each entry, even for the same tag. Requests keep the pointer
    // they started with, and a mismatch with this member tells them that their answer is out of
    // date.
    _missionsModel =
        std::make_shared<MissionsModel>(engine::Application::persistentDataPath(), item->Tag + ".zarvo");
    session->PlayFullScreenLoadingIndicator();
    if (_missionsModel->LoadFromCache()) {
        RefreshMissionCompleteStatusAndLoadMissions(item, StopIndicator);
        return;
    }
    // The indicator served the cache attempt. Each download road shows its own progress: the
    // archive road opens a loading panel, the REST road starts the indicator again.
    session->StopLoadingIndicator();
    DownloadAndLoadMissions(item);
}

Observable<std::string> MissionPresenter::GetLearningData(const ActionLearningItemModel& item) const
{
    auto core = Core();
    auto profile = core ? core->GetUserProfile() : nullptr;
    auto learning = ActionLearning();
    // The missing profile is reported through the stream and not thrown, so it reaches the
    // subscriber's error handler like a failed request.
    if (!learning || !profile)
        return Observable<std::string>::Throw(std::runtime_error("No signed-in trainee to ask for missions"));
    return learning->GetLearningData(profile->EscapeUserId(), item.ActionModuleId);
}

void MissionPresenter::RefreshMissionCompleteStatusAndLoadMissions(
    const std::shared_ptr<ActionLearningItemModel>& item, std::function<void()> callback)
{
    auto missions = _missionsModel;
    if (!item || !missions)
        return;
    // The cached missions show at once while the refresh runs, unless the rows already stand.
    if (RowCount() != static_cast<int>(missions->listMissionModel.size()))
        LoadMissionContent(nullptr);
    engine::Ref<MissionPresenter> self{this};
    // Starts the indicator again, since FailRoad has stopped it by the time a retry can be
    // pressed. It carries the same callback, so a successful retry finishes as the first attempt
    // would have.
    auto retry = [self, item, callback] {
        if (auto* panel = self.Get()) {
            if (auto* session = PersistentService::Instance())
                session->PlayFullScreenLoadingIndicator();
            panel->RefreshMissionCompleteStatusAndLoadMissions(item, callback);
        }
    };
    // Ends the earlier request first, so two answers do not compete to fill the same list.
    _request.Dispose();
    _request = GetLearningData(*item).TakeUntilDestroy(this).Subscribe(
        [self, missions, callback, retry](const std::string& answer) {
            auto* panel = self.Get();
            // An answer for an earlier entry's missions is not this list's.
            if (!panel || panel->_missionsModel != missions)
                return;
            // Parsed into a separate list, so an unreadable answer leaves the cached missions and
            // their rows untouched.
            MissionContent::Missions fresh;
            if (auto status = MissionContent::ParseList(answer, fresh); !status) {
                panel->FailRoad("E36010002: The learning-data answer is not a mission list: " +
                                    status.error(),
                                nullptr, retry);
                return;
            }
            MissionContent::MergeFresh(missions->listMissionModel, fresh);
            // The list shows what came either way; a cache that cannot be written is logged and
            // fetched again on the next entry.
            (void)missions->SaveData();
            panel->LoadMissionContent(nullptr);
            // Runs after the rows are rebuilt, so the indicator goes away over a finished list.
            if (callback)
                callback();
        },
        [self, retry](std::exception_ptr error) {
            if (auto* panel = self.Get())
                panel->FailRoad("E36010003: The learning-data request failed", error, retry);
        });
}

void MissionPresenter::DownloadAndLoadMissions(const std::shared_ptr<ActionLearningItemModel>& item)
{
    auto* session = PersistentService::Instance();
    auto missions = _missionsModel;
    if (!session || !item || !missions)
        return;
    engine::Ref<MissionPresenter> self{this};
    // A base asset URL selects the archive road. With language "en" and tag "m1" the address is
    // the base followed by "/en/m1-tasks.zip". Without a base URL the missions come over REST.
    if (!session->BaseAssetUrl().empty()) {
        if (auto* navigation = NavigationController::Instance())
            navigation->OpenPanel(Category::LoadingActionModule, false);
        const std::string url = session->BaseAssetUrl() + "/" + LocalizationManager::CurrentLanguageCode() +
                                "/" + item->Tag + "-tasks.zip";
        DownloadZipAndParseMissionsData(item, url);
        return;
    }

    // The REST road: the list, then every medium it names at once.
    session->PlayFullScreenLoadingIndicator();
    auto retry = [self, item] {
        if (auto* panel = self.Get())
            panel->DownloadAndLoadMissions(item);
    };
    const std::string protocol = session->AssetProtocol();
    _request.Dispose();
    // Runs in two steps: the learning-data answer becomes the mission list, then that list names
    // the media to fetch. A parse failure is sent down the stream and reaches the error handler at
    // the end, which logs it inside its own message.
    _request =
        GetLearningData(*item)
            .SelectMany([missions, protocol](const std::string& answer) {
                MissionContent::Missions list;
                if (auto status = MissionContent::ParseList(answer, list); !status)
                    return Observable<std::vector<model::Backend::Request>>::Throw(std::runtime_error(
                        "E36010002: The learning-data answer is not a mission list: " + status.error()));
                // The list goes into the model held by this request, which may no longer be the
                // panel's; the subscriber checks that before it shows or saves anything.
                missions->listMissionModel = std::move(list);
                auto core = Core();
                std::vector<Observable<model::Backend::Request>> downloads;
                for (auto& url : MissionContent::MediaUrls(missions->listMissionModel,
                                                           core ? core->Media().get() : nullptr)) {
                    std::string full = MissionContent::RequestUrl(url, protocol);
                    // A refused URL is skipped with a warning, so one bad address does not stop
                    // the other downloads.
                    if (full.empty()) {
                        Debug::LogWarning("Media URL refused: " + url);
                        continue;
                    }
                    Debug::Log("Module assets : " + url);
                    downloads.push_back(ActionLearningModel::DownloadMedium(full));
                }
                // Missions without media still need one result, since binding, saving and listing
                // all happen in the subscriber. The empty vector provides it.
                if (downloads.empty())
                    return Observable<std::vector<model::Backend::Request>>::Return({});
                return engine::rx::WhenAll(std::move(downloads));
            })
            .TakeUntilDestroy(this)
            .Subscribe(
                [self, missions, protocol, retry](const std::vector<model::Backend::Request>& requests) {
                    auto* panel = self.Get();
                    // These requests belong to an earlier entry. BindDownloads will not receive
                    // them, so they are disposed here.
                    if (!panel || panel->_missionsModel != missions) {
                        for (auto& request : requests)
                            if (request)
                                request->Dispose();
                        return;
                    }
                    auto core = Core();
                    auto status = MissionContent::BindDownloads(missions->listMissionModel, requests,
                                                                protocol, missions->MissionsDirPath + "/",
                                                                core ? core->Media().get() : nullptr);
                    // Saving waits for the media to be bound, so the cache does not record
                    // missions whose files could not be stored. Either failure leads to the same
                    // message and retry.
                    if (status)
                        status = missions->SaveData();
                    if (!status) {
                        panel->FailRoad("E36010004: The missions' media could not be stored", nullptr, retry);
                        return;
                    }
                    panel->LoadMissionContent(StopIndicator);
                },
                [self, retry](std::exception_ptr error) {
                    if (auto* panel = self.Get())
                        panel->FailRoad("E36010005: The missions could not be fetched", error, retry);
                });
}

void MissionPresenter::DownloadZipAndParseMissionsData(const std::shared_ptr<ActionLearningItemModel>& item,
                                                       const std::string& url)
{
    if (!_downloader || !item)
        return;
    // A second entry joins the download under way: one writer per file.
    if (_downloader->IsDownloading() && _downloader->url() == url)
        return;
    auto* session = PersistentService::Instance();
    // Set before Download, so the protocol is in place when the transfer starts.
    if (session)
        _downloader->SetAssetProtocol(session->AssetProtocol());
    engine::Ref<MissionPresenter> self{this};
    // Three callbacks go along. The first runs this method again with the same item and URL, the
    // second unpacks the finished file and reports whether the missions are usable, and the third
    // passes progress to the core model. The first two look the panel up again, and a panel that
    // is gone makes the second report false.
    _downloader->Download(
        url, engine::Application::persistentDataPath(),
        [self, item, url] {
            if (auto* panel = self.Get())
                panel->DownloadZipAndParseMissionsData(item, url);
        },
        [self, item] {
            auto* panel = self.Get();
            return panel && panel->DecompressZipAsset(item, panel->_downloader->FilePath());
        },
        [](float progress) {
            if (auto core = Core())
                core->DownloadModuleProgress().Emit(progress);
        });
}

bool MissionPresenter::DecompressZipAsset(const std::shared_ptr<ActionLearningItemModel>& item,
                                          const std::string& filePath)
{
    auto* session = PersistentService::Instance();
    if (!session || !_missionsModel)
        return false;
    using model::ArchiveUnpacking;
    // Modules and other missions share the folder: the archive's files join it only when all came
    // out, so a failed entry leaves nothing a later start would take for the missions.
    const auto outcome = ArchiveUnpacking::Run(
        {filePath, session->ContentArchivePassword(), _missionsModel->MissionsDirPath,
         ArchiveUnpacking::Into::Merge, "E36010007: The mission archive could not be opened: ",
         "E36010008: The mission archive could not be extracted: ", nullptr});
    // Refused entries and an archive that cannot be removed are just logged; a filled error is
    // what makes the step fail.
    for (const auto& refused : outcome.refused)
        Debug::LogWarning("Mission archive entry skipped: " + refused);
    if (!outcome.error.empty()) {
        Debug::LogError(outcome.error);
        return false;
    }
    if (!outcome.unremoved.empty())
        Debug::LogWarning("The extracted mission archive cannot be removed: " + outcome.unremoved);
    return ParseMissionsData(item);
}

// Expects a non-null item and _missionsModel, which the callers have checked. It reads the list
// the archive unpacked, named after the tag: "m1" gives "m1.json" in the missions folder.
bool MissionPresenter::ParseMissionsData(const std::shared_ptr<ActionLearningItemModel>& item)
{
    const std::string& folder = _missionsModel->MissionsDirPath;
    auto path = platform::Path::JoinComponent(folder, item->Tag + ".json");
    std::string error;
    // No valid path and an unreadable file both end up as missing text, so one check covers them.
    auto text = path ? platform::File::ReadAllText(*path, &error) : std::nullopt;
    if (!text) {
        Debug::LogError("E36010009: The mission archive holds no mission list " + item->Tag +
                        ".json: " + error);
        return false;
    }
    MissionContent::Missions list;
    if (auto status = MissionContent::ParseList(*text, list); !status) {
        Debug::LogError("E36010010: The mission list " + item->Tag +
                        ".json cannot be read: " + status.error());
        return false;
    }
    _missionsModel->listMissionModel = std::move(list);
    auto core = Core();
    // Binding comes before saving, so the cache holds the missions with their extracted media
    // already attached.
    MissionContent::BindExtracted(_missionsModel->listMissionModel, folder,
                                  core ? core->Media().get() : nullptr);
    if (!_missionsModel->SaveData())
        return false;
    // Marked last: the item counts as downloaded once the list was read, bound and saved, and any
    // earlier failure leaves the flag alone.
    item->DownloadContentDone = true;
    return true;
}

// ---- The list ----

int MissionPresenter::RowCount() const
{
    auto* root = _missionItemParentRoot.Get();
    return root ? root->childCount() : 0;
}

// Gives null for an index outside the list, and also for a child that carries no row component.
MissionItemPresenterV2* MissionPresenter::Row(int index) const
{
    auto* root = _missionItemParentRoot.Get();
    if (!root || index < 0 || index >= root->childCount())
        return nullptr;
    return root->GetChild(index)->gameObject()->GetComponent<MissionItemPresenterV2>();
}

void MissionPresenter::RemoveRedundantMissions(size_t missionCount)
{
    auto* root = _missionItemParentRoot.Get();
    if (!root)
        return;
    // Goes from the end, so the rows that stay keep their index. With 5 rows and 3 missions it
    // removes index 4, then 3, and stops.
    for (int i = root->childCount(); i > static_cast<int>(missionCount); --i) {
        engine::GameObject* row = root->GetChild(i - 1)->gameObject();
        // Out of the list at once: the destroy itself waits for the frame's end.
        row->transform()->SetParent(nullptr);
        engine::Destroy(row);
    }
}

void MissionPresenter::LoadMissionContent(const std::function<void()>& callback)
{
    auto* root = _missionItemParentRoot.Get();
    if (!_missionsModel || !root)
        return;
    const auto& missions = _missionsModel->listMissionModel;
    RemoveRedundantMissions(missions.size());
    // The list is filled again below, so it holds the connections of this listing and not those of
    // an earlier one.
    _rowEvents.clear();
    engine::Ref<MissionPresenter> self{this};
    for (size_t i = 0; i < missions.size(); ++i) {
        MissionItemPresenterV2* row = nullptr;
        // Standing rows are bound again and the rest are created: with 2 rows and 4 missions, 0
        // and 1 are reused, 2 and 3 instantiated. The child count is read on each pass because new
        // rows join the same root.
        if (static_cast<int>(i) < root->childCount())
            row = root->GetChild(static_cast<int>(i))->gameObject()->GetComponent<MissionItemPresenterV2>();
        else
            row = engine::Instantiate<MissionItemPresenterV2>(_missionItemPrefab, root);
        if (!row)
            continue;
        row->Construct(WebviewController(), missions[i]);
        // A row raises this before the conversation scene loads, so the position is saved while
        // the list can still be read.
        _rowEvents.push_back(row->conversationOpening().Connect([self] {
            if (auto* panel = self.Get())
                panel->SaveCurrentScrollPosition();
        }));
    }
    ++_listings;
    ScrollToRecentPosition();
    if (callback)
        callback();
}

void MissionPresenter::ScrollToRecentPosition()
{
    engine::Ref<MissionPresenter> self{this};
    // The scroll is set one frame later and reads the saved value at that moment, so a save made
    // in between is the one applied.
    engine::rx::NextFrame().TakeUntilDestroy(this).Subscribe([self](int64_t) {
        auto* panel = self.Get();
        auto* scenes = ScenesManager::Instance();
        if (panel && scenes)
            if (auto* scroll = panel->_missionScrollRect.Get())
                scroll->SetVerticalNormalizedPosition(scenes->RecentMissionScrollVerticalValue);
    });
}

// The shared end of the request roads. The error may be null, in which case the message is logged
// alone. The indicator is stopped before the event goes out, so it does not keep running while the
// user decides on the retry.
void MissionPresenter::FailRoad(const std::string& what, std::exception_ptr error,
                                std::function<void()> retry)
{
    Debug::LogError(what + (error ? ": " + model::FailureText(error) : std::string{}));
    StopIndicator();
    if (auto* session = PersistentService::Instance())
        session->OnDownloadErrorEvent.Raise(std::move(retry));
}
