#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Transform.h"
#include "engine/rx/Event.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class INotesPage;
class ITaskPageHost;
class MissionDownloadRoute;
class MissionItemPresenterV2;
struct ActionLearningItemModel;
struct MissionsModel;
namespace model {
class ResumeableDownloader;
}

// The Missions panel: the missions of the action-learning module chosen last, one row each. Each
// entry reads the module's missions cache and refreshes it from the backend, or fetches the
// missions first: as the module's mission archive when the company has a content base URL (the
// LoadingActionModule panel shows the download), else from the backend with each medium fetched
// by itself. The page host and the notes page are components on the same object.
class MissionPresenter : public engine::Component {
public:
    // ---- Set in the scene ----
    engine::Ref<engine::Button> _backButton;
    engine::Ref<engine::Text> _missionName;
    engine::Ref<engine::Button> _notesButton;
    engine::Prefab _missionItemPrefab;
    engine::Ref<engine::Transform> _missionItemParentRoot;
    engine::Ref<engine::ScrollRect> _missionScrollRect;

    ITaskPageHost* WebviewController() const { return _webviewController.Get(); }
    const std::shared_ptr<MissionsModel>& Missions() const { return _missionsModel; }
    model::ResumeableDownloader* Downloader() const { return _downloader.get(); }

    void SaveCurrentScrollPosition();
    void OnTaskWebviewClosed();

    // ---- The roads, in the order an entry takes them ----
    void LoadOrDownloadMissions(const std::shared_ptr<ActionLearningItemModel>& item);
    void RefreshMissionCompleteStatusAndLoadMissions(const std::shared_ptr<ActionLearningItemModel>& item,
                                                     std::function<void()> callback);
    void DownloadAndLoadMissions(const std::shared_ptr<ActionLearningItemModel>& item);
    void DownloadZipAndParseMissionsData(const std::shared_ptr<ActionLearningItemModel>& item,
                                         const std::string& url);
    void LoadMissionContent(const std::function<void()>& callback);

    // ---- State, for tests ----
    int RowCount() const;
    MissionItemPresenterV2* Row(int index) const;
    // How many times the list was drawn since the component was created.
    int Listings() const { return _listings; }

    MissionPresenter();
    ~MissionPresenter() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RegistryHeaderEventHandler();
    void OnBack();
    void OnNotes();
    // Extracts the archive into the missions folder, reads its mission list and binds its media.
    bool DecompressZipAsset(const std::shared_ptr<ActionLearningItemModel>& item,
                            const std::string& filePath);
    bool ParseMissionsData(const std::shared_ptr<ActionLearningItemModel>& item);
    void RemoveRedundantMissions(size_t missionCount);
    void ScrollToRecentPosition();
    // Ends the indicator and offers `retry` in the download-error popup.
    void FailRoad(const std::string& what, std::exception_ptr error, std::function<void()> retry);
    // The learning-data request of an item; fails for a trainee or backend that is not there.
    engine::rx::Observable<std::string> GetLearningData(const ActionLearningItemModel& item) const;

    engine::Ref<ITaskPageHost> _webviewController;
    engine::Ref<INotesPage> _noteWebviewController;
    // The rows' conversation openings, for the rows of the last listing.
    std::vector<engine::Connection> _rowEvents;
    std::shared_ptr<MissionsModel> _missionsModel;
    // Made with the component and kept for its life, so a second entry finds the download.
    std::shared_ptr<MissionDownloadRoute> _downloadRoute;
    std::unique_ptr<model::ResumeableDownloader> _downloader;
    engine::rx::Subscription _request;
    engine::rx::EventToken _webViewClosedToken{};
    int _listings{0};
};
