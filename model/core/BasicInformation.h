#pragma once

#include "engine/WeakFactory.h"
#include "model/content/MediaPlaceholders.h"
#include "model/core/CoreContent.h"
#include "model/core/CoreGameStore.h"
#include "model/core/CoreSettings.h"
#include "model/core/UploadQueues.h"
#include "model/ports/Backend.h"
#include "model/ports/CoreGameSession.h"
#include "model/records/BasicInfoDTO.h"
#include "platform/http/WebRequest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace model {

// The start-up load of the trainee's profile, programmes and introductory task: the cache first,
// then the backend's answer and its media. An unchanged data version keeps the cache; a changed
// one resets the session's data first.
class BasicInformation {
public:
    BasicInformation(const CoreSettings& settings, CoreContent& content, CoreGameStore& store,
                     UploadQueues& uploads, std::weak_ptr<CoreGameSession> session,
                     std::shared_ptr<const Backend> backend, std::shared_ptr<MediaPlaceholders> media);
    BasicInformation(const BasicInformation&) = delete;
    BasicInformation& operator=(const BasicInformation&) = delete;

    void Load();
    bool IsDone() const { return _isDone; }
    void ResetDownloadFlag() { _isDone = false; }
    // Throws std::runtime_error for an answer that is not the basic information.
    static BasicInfoDTO Parse(const std::string& answer);
    // Takes the answer's profile, programmes and introductory task and lists their media URLs.
    std::vector<std::string> TakeAndListAssetUrls(const BasicInfoDTO& basicInfo);

private:
    void OnAnswer(const std::string& answer, bool loadedFromCache, int32_t cachedVersion);
    void OnFailed(const std::string& reason);
    void DownloadAssets(std::vector<std::string> urls);
    void BindAssets(const std::vector<std::shared_ptr<platform::http::WebRequest>>& downloads);
    void OnDone();
    void SaveBasicData();
    void SaveGuidelinesData(const TrainingModuleData& module);

    const CoreSettings& _settings;
    CoreContent& _content;
    CoreGameStore& _store;
    UploadQueues& _uploads;
    std::weak_ptr<CoreGameSession> _session;
    std::shared_ptr<const Backend> _backend;
    std::shared_ptr<MediaPlaceholders> _media;
    bool _isDone{false};
    bool _inFlight{false};
    engine::WeakFactory<BasicInformation> _weakFactory{this};
};

} // namespace model
