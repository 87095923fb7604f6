#pragma once

#include "engine/WeakFactory.h"
#include "model/ModuleContentParser.h"
#include "model/content/MediaPlaceholders.h"
#include "model/core/CoreContent.h"
#include "model/core/CoreGameStore.h"
#include "model/core/CoreSettings.h"
#include "model/ports/Backend.h"
#include "model/ports/CoreGameSession.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace model {

// The REST road of a module's content, for a company whose basic information names no archive
// base URL or a module without a tag: the training data (v2) lists the games with their own ids
// and orders, and each medium is downloaded on its own into the asset folder. Any failure offers
// the download-error retry, which starts the road again; media already fetched are not fetched
// twice.
class ModuleRestRoad {
public:
    ModuleRestRoad(const CoreSettings& settings, CoreContent& content, CoreGameStore& store,
                   std::weak_ptr<CoreGameSession> session, std::shared_ptr<const Backend> backend,
                   std::shared_ptr<MediaPlaceholders> media, std::function<void(float)> progress);
    ModuleRestRoad(const ModuleRestRoad&) = delete;
    ModuleRestRoad& operator=(const ModuleRestRoad&) = delete;

    // Makes the module current and, unless its content is done or on its way, loads it.
    void DownloadOrLoadModule(const std::shared_ptr<TrainingModuleData>& module);

    // The games of a v2 training-data answer for the module, with the media they use by URL.
    // A game, or its "questionsAnswers", may come as a JSON text of its own. Throws
    // std::runtime_error for content that is not the module's.
    struct Parsed {
        std::vector<std::shared_ptr<GameData>> games;
        ModuleContentParser::AssetDict assets;
    };
    static Parsed ParseAndDownloadModuleAssets(const std::string& moduleResponse, TrainingModuleData& module,
                                               bool withBriefs);

private:
    void OnTrainingData(int32_t moduleId, uint64_t load, const std::string& answer);
    void OnMedium(uint64_t load, const std::string& url,
                  const std::vector<std::shared_ptr<ContentfulAsset>>& records,
                  const platform::http::WebRequest& download);
    void Finish(uint64_t load);
    void Fail(int32_t moduleId, uint64_t load, const DownloadFailure& failure, const std::string& reason);
    void Progress(uint64_t load);

    const CoreSettings& _settings;
    CoreContent& _content;
    CoreGameStore& _store;
    std::weak_ptr<CoreGameSession> _session;
    std::shared_ptr<const Backend> _backend;
    std::shared_ptr<MediaPlaceholders> _media;
    std::function<void(float)> _progress;

    // The load under way: answers of an earlier one (before a retry) are dropped.
    uint64_t _load{0};
    int32_t _moduleId{-1};
    bool _inFlight{false};
    Parsed _parsed;
    size_t _mediaTotal{0};
    size_t _mediaDone{0};
    engine::WeakFactory<ModuleRestRoad> _weakFactory{this};
};

} // namespace model
