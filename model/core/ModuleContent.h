#pragma once

#include "engine/Signal.h"
#include "engine/WeakFactory.h"
#include "model/ModuleContentParser.h"
#include "model/content/MediaPlaceholders.h"
#include "model/core/CoreContent.h"
#include "model/core/CoreGameStore.h"
#include "model/core/CoreSettings.h"
#include "model/core/ModuleRestRoad.h"
#include "model/download/ResumeableDownloader.h"
#include "model/ports/Backend.h"
#include "model/ports/CoreGameSession.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace model {

// A module's content: its archive downloaded (resumably) and extracted, then the training data
// fetched and parsed into sessions, games and missions bound to their media. Without an archive
// base URL or a module tag there is no archive: the module comes through the REST road.
class ModuleContent {
public:
    ModuleContent(const CoreSettings& settings, CoreContent& content, CoreGameStore& store,
                  std::weak_ptr<CoreGameSession> session, std::shared_ptr<const Backend> backend,
                  std::shared_ptr<MediaPlaceholders> media);
    ~ModuleContent();
    ModuleContent(const ModuleContent&) = delete;
    ModuleContent& operator=(const ModuleContent&) = delete;

    // Makes the module current and, unless its content is done, downloads, extracts and parses it.
    void DownloadOrLoadModuleV2(const std::shared_ptr<TrainingModuleData>& module);
    bool IsDownloadCurrentModuleDone() const;
    ResumeableDownloader& Downloader() { return *_downloader; }
    // Fetches the training data and parses the module whose archive is extracted.
    void ParseCombinedModuleAssets(int32_t moduleId);
    // Its second half: parses the answer off the frame and binds the module on the main loop.
    void ParseTrainingData(int32_t moduleId, std::string answer);
    // Module download progress, 0 to 1, to every loading screen that listens.
    engine::Signal<float> OnNotifyDownloadModuleProgress;

private:
    // Extraction and parsing run off the frame; their results come back on the main loop.
    void DecompressZipAsset(const std::string& filePath, std::function<void(bool)> done);
    void BindParsedModule(int32_t moduleId, ModuleContentParser::ParsedModule parsed);
    void ReportModuleFailure(int32_t moduleId, const std::string& reason, bool reparseOnly);

    const CoreSettings& _settings;
    CoreContent& _content;
    CoreGameStore& _store;
    std::weak_ptr<CoreGameSession> _session;
    std::shared_ptr<const Backend> _backend;
    std::shared_ptr<MediaPlaceholders> _media;
    std::unique_ptr<ResumeableDownloader> _downloader;
    ModuleRestRoad _restRoad;
    // Set when this goes: an extraction in flight stops at its next entry.
    std::shared_ptr<std::atomic<bool>> _cancelled{std::make_shared<std::atomic<bool>>(false)};
    engine::WeakFactory<ModuleContent> _weakFactory{this};
};

} // namespace model
