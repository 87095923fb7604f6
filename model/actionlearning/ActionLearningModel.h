#pragma once

#include "engine/WeakFactory.h"
#include "engine/rx/Rx.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/actionlearning/ActionLearningItemModel.h"
#include "model/content/AssetProtocol.h"
#include "model/content/MediaPlaceholders.h"
#include "model/ports/Backend.h"
#include "model/records/ModelBase.h"
#include "model/records/TaskItemModel.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The trainee's action-learning offer: the introductory task, the modules, and the module opened
// last, whose missions the missions panel shows. It holds, loads and saves; the action-learning
// screen fills it (RefreshFromBackend is that road). Main loop only.
class ActionLearningModel : public ModelBase {
public:
    static constexpr const char* ActionLearningDirName = "/combinedModules/";
    static constexpr const char* ActionLearningFileName = "actionLearning.zarvo";

    // Without a data folder, as the JSON reader and the cache reader make it.
    ActionLearningModel() = default;
    // `media` is the session's media map.
    ActionLearningModel(const std::string& persistentDataPath, std::shared_ptr<const model::Backend> backend,
                        std::shared_ptr<model::MediaPlaceholders> media);
    ActionLearningModel(const ActionLearningModel&) = delete;
    ActionLearningModel& operator=(const ActionLearningModel&) = delete;

    std::string ActionLearningDirPath;
    std::string ActionLearningFilePath;
    std::shared_ptr<TaskItemModel> Task0;
    std::vector<std::shared_ptr<ActionLearningItemModel>> ActionModules;
    // One of ActionModules after a selection.
    std::shared_ptr<ActionLearningItemModel> CurrentActionLearning;

    bool HasCache() const;
    // False without a usable cache (a damaged or foreign file counts as none), and nothing changes.
    bool LoadFromCache();
    // Replaces the cache file atomically; the failure is reported (and logged) to the caller.
    platform::Status SaveData() const;

    // The action-learning answer, read whole; throws std::runtime_error for one that is not.
    static std::shared_ptr<ActionLearningModel> ParseAnswer(const std::string& answer);
    // With a cache, only the introductory task's TaskId and Completed are taken from the answer
    // and nothing is saved; without one, Task0 and the modules are taken, their media downloaded
    // and written into the folder, and the model saved; a failed download saves nothing. Yields whether
    // a cache was used; a failed request or answer changes nothing. The answer is dropped when the
    // model has gone.
    engine::rx::Observable<bool> RefreshFromBackend(const std::string& userId);
    // The answer's part of RefreshFromBackend.
    void TakeAnswer(const ActionLearningModel& answer, bool hadCache);
    // The missions of an action module, the Missions panel's road:
    // "{0}v3/ActiveLearning/GetLearningData?userGuid={1}&actionModuleId={2}" with the token.
    engine::rx::Observable<std::string> GetLearningData(std::string_view escapedUserId,
                                                        int32_t actionModuleId) const;
    // A medium that a mission list names, fetched without a token.
    static engine::rx::Observable<model::Backend::Request> DownloadMedium(const std::string& url)
    {
        return model::Backend::Download(url);
    }

    // A media record of the modules or of Task0 with the URL it was built from (a record may
    // carry image-service parameters on its own URL; downloads are matched by the source).
    using MediaRecord = std::pair<std::shared_ptr<ContentfulAsset>, std::string>;
    // The media to fetch on a first load, in order: the modules' thumbnails, their icons, then
    // Task0's conversation, context-screen images, flash cards, face animation and audio. Each
    // URL once, none already in the session's media map.
    std::vector<std::string> MediaUrls() const;
    // Every URL of MediaUrls fetched at once; fails with the first failed download.
    engine::rx::Observable<std::vector<WebRequestHelper::Request>> DownloadMedia() const;
    // Task0's records, then the thumbnails, then the icons; built on first use.
    std::vector<MediaRecord> MediaRecords();
    // Binds each record to the download of exactly its source URL, writes it into the folder,
    // releases the downloads and saves. A failed write stops before the save.
    platform::Status SetDataAndSaveMedia(const std::vector<WebRequestHelper::Request>& requests);
    // The local file name (without extension) of a medium: the asset id (the second folder of
    // the URL's path) and its file name without extension, joined by "_"; the id part is empty
    // for a path without one.
    static std::string LocalMediaName(std::string_view url);

    // What goes before a scheme-relative media URL to fetch it ("https:" unless a test serves
    // plain HTTP).
    void SetAssetProtocol(std::string protocol) { _assetProtocol = std::move(protocol); }

    VOXLA_RECORD(ActionLearningModel, VOXLA_BASE(ModelBase),
                 VOXLA_FIELD_F(ActionLearningDirPath, platform::json::NoJson),
                 VOXLA_FIELD_F(ActionLearningFilePath, platform::json::NoJson), VOXLA_FIELD(Task0),
                 VOXLA_FIELD(ActionModules), VOXLA_FIELD(CurrentActionLearning))

private:
    // The fetched URL of a media URL; empty for one that is refused.
    std::string MediaRequestUrl(const std::string& url) const;

    std::string _assetProtocol{model::kDefaultAssetProtocol};
    std::shared_ptr<const model::Backend> _backend;
    std::shared_ptr<model::MediaPlaceholders> _media;
    engine::WeakFactory<ActionLearningModel> _weakFactory{this};
};
