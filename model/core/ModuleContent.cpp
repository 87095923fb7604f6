#include "model/core/ModuleContent.h"

#include "engine/Debug.h"
#include "model/ModuleContentParser.h"
#include "model/RequestFailure.h"
#include "model/core/CoreMediaRecords.h"
#include "model/records/MissionsModel.h"
#include "platform/files/File.h"
#include "platform/json/JsonRecord.h"
#include "platform/zip/ZipArchive.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace model {

using engine::Debug;

ModuleContent::ModuleContent(const CoreSettings& settings, CoreContent& content, CoreGameStore& store,
                             std::weak_ptr<CoreGameSession> session, std::shared_ptr<const Backend> backend,
                             std::shared_ptr<MediaPlaceholders> media)
    : _settings(settings), _content(content), _store(store), _session(std::move(session)),
      _backend(std::move(backend)), _media(std::move(media)),
      _downloader(std::make_unique<ResumeableDownloader>(
          "core",
          std::weak_ptr<DownloadErrorRoute>(std::static_pointer_cast<DownloadErrorRoute>(_session.lock())))),
      _restRoad(settings, content, store, _session, _backend, _media, [this](float fraction) {
          if (OnNotifyDownloadModuleProgress)
              OnNotifyDownloadModuleProgress(fraction);
      })
{}

bool ModuleContent::IsDownloadCurrentModuleDone() const
{
    auto module = _content.CurrentTrainingModule();
    return module && module->DownloadContentDone;
}

void ModuleContent::DownloadOrLoadModuleV2(const std::shared_ptr<TrainingModuleData>& module)
{
    _content.currentModuleId = module ? module->DatabaseId : -1;
    if (!module)
        return;
    Debug::Log("Download module: " + std::to_string(module->DatabaseId));
    Debug::Log("Download module contentful id: " + module->ExtModuleId);
    if (module->DownloadContentDone) {
        Debug::Log("Current module already download, do not need call again");
        return;
    }
    if (_content.baseAssetUrl.empty() || module->Tag.empty()) {
        _restRoad.DownloadOrLoadModule(module);
        return;
    }
    // The tag becomes part of the archive's path and of local file names.
    if (!ModuleContentParser::IsSafeName(module->Tag)) {
        ReportModuleFailure(module->DatabaseId, "the module's tag is not a plain name", false);
        return;
    }
    std::string url = _content.baseAssetUrl + "/" + _settings.languageCode + "/" + module->Tag +
                      (module->IsCombined ? "-combined.zip" : ".zip");
    // The chain belongs to this module, whichever is current when its steps end.
    int32_t moduleId = module->DatabaseId;
    auto self = _weakFactory.GetWeakPtr();
    auto retry = [self, moduleId] {
        auto* content = self.Get();
        if (!content)
            return;
        if (auto target = content->_content.FindModuleById(moduleId))
            content->DownloadOrLoadModuleV2(target);
    };
    auto extract = [self, moduleId]() {
        auto* content = self.Get();
        if (!content)
            return false;
        if (!content->DecompressZipAsset(content->_downloader->FilePath()))
            return false;
        content->ParseCombinedModuleAssets(moduleId);
        return true;
    };
    auto progress = [self](float fraction) {
        if (auto* content = self.Get(); content && content->OnNotifyDownloadModuleProgress)
            content->OnNotifyDownloadModuleProgress(fraction);
    };
    _downloader->Download(url, _settings.modelFolder, retry, extract, progress);
}

bool ModuleContent::DecompressZipAsset(const std::string& filePath)
{
    std::string error;
    auto zip = platform::ZipArchive::OpenFile(filePath, _settings.archivePassword, &error);
    if (!zip) {
        Debug::LogError("E90310203: The module archive cannot be opened: " + error);
        return false;
    }
    auto result = zip->ExtractTo(_settings.AssetsFolder());
    for (const auto& refused : result.refused)
        Debug::LogWarning("W90310202: An archive entry was skipped: " + refused);
    if (!result.status) {
        Debug::LogError("E90310204: The module archive cannot be extracted: " + result.status.error());
        return false;
    }
    zip.reset();
    platform::File::Delete(filePath);
    return true;
}

void ModuleContent::ParseCombinedModuleAssets(int32_t moduleId)
{
    auto module = _content.FindModuleById(moduleId);
    if (!module)
        return;
    auto self = _weakFactory.GetWeakPtr();
    _backend->Get(_backend->GetCombinedModuleTrainingDataUrl(_content.EscapedUserId(), moduleId))
        .Subscribe(
            [self, moduleId](const std::string& answer) {
                if (auto* content = self.Get())
                    content->ParseTrainingData(moduleId, answer);
            },
            [self, moduleId](std::exception_ptr error) {
                if (auto* content = self.Get())
                    content->ReportModuleFailure(moduleId, "training data: " + FailureText(error), true);
            });
}

void ModuleContent::ReportModuleFailure(int32_t moduleId, const std::string& reason, bool reparseOnly)
{
    Debug::LogError("E90310205: Module " + std::to_string(moduleId) + " cannot be loaded: " + reason);
    auto session = _session.lock();
    if (!session)
        return;
    auto self = _weakFactory.GetWeakPtr();
    session->OnDownloadFailed(DownloadFailure{DownloadFailureKind::BadAnswer, 0, reason},
                              [self, moduleId, reparseOnly] {
                                  auto* content = self.Get();
                                  if (!content)
                                      return;
                                  if (reparseOnly)
                                      content->ParseCombinedModuleAssets(moduleId);
                              });
}

void ModuleContent::ParseTrainingData(int32_t moduleId, const std::string& answer)
{
    auto module = _content.FindModuleById(moduleId);
    if (!module)
        return; // the programmes were replaced meanwhile: nothing to fill
    try {
        auto tree = ModuleContentParser::ParseJson(answer, "The training data");
        if (!tree.is_object() || !tree.contains("elx"))
            throw std::runtime_error("E90310206: The training data has no module content");
        const auto& elx = tree["elx"];
        auto mapping = ModuleContentParser::MappingInfo(*module, elx);

        nlohmann::json content = elx;
        bool fromFile = false;
        if (platform::Path::IsSafeComponent(module->ExtModuleId + ".json")) {
            auto file = platform::Path::Combine(_settings.AssetsFolder(), module->ExtModuleId + ".json");
            if (platform::File::Exists(file)) {
                auto text = platform::File::ReadAllText(file);
                if (!text)
                    throw std::runtime_error("E90310207: The module content file cannot be read");
                content = ModuleContentParser::ParseJson(*text, "The module content file");
                fromFile = true;
            }
        }
        auto contentId = ModuleContentParser::ContentModuleId(content);
        if (!mapping.contains(contentId))
            throw std::runtime_error(contentId + " is invalid id");

        auto games = ModuleContentParser::ReadGames(content, mapping);
        ModuleContentParser::AssetDict assets;
        auto add = [&](const std::shared_ptr<ContentfulAsset>& asset) {
            if (asset && !asset->url.empty())
                assets[asset->url].push_back(asset);
        };
        if (_content.guidelinesVersion == GuidelinesVersion::Briefs)
            for (const auto& brief : module->Briefs)
                add(brief);
        if (auto video = module->VideoData(); video && !video->url.empty()) {
            add(video);
            add(module->EndingImageData());
        }
        for (const auto& game : games)
            for (const auto& asset : game->GetContentfulAssets())
                add(asset);
        ModuleContentParser::BindMedia(assets, _settings.AssetsFolder(), *_media);

        std::shared_ptr<MissionsModel> missions;
        if (!fromFile && tree.contains("alx") && tree["alx"].is_array()) {
            missions = std::make_shared<MissionsModel>(_settings.dataFolder, module->Tag + "-ALX.zarvo");
            if (auto status = platform::json::JsonRecord::ReadValue(tree["alx"], missions->listMissionModel);
                !status)
                throw std::runtime_error("E90310208: The missions cannot be read: " + status.error());
            ModuleContentParser::AssetDict missionAssets;
            for (const auto& mission : missions->listMissionModel) {
                if (!mission)
                    continue;
                if (!mission->ShortDescriptionImageUrl.empty())
                    if (auto background = mission->BackgroundImageData())
                        missionAssets[background->url].push_back(background);
                for (const auto& task : mission->tasks)
                    for (const auto& record : CoreMediaRecords::TaskRecords(task.get()))
                        missionAssets[record->url].push_back(record);
            }
            ModuleContentParser::BindMedia(missionAssets, missions->MissionsDirPath, *_media);
        }

        module->TrainingSessions = ModuleContentParser::GroupIntoSessions(games);
        if (missions)
            module->MissionsModel = std::move(missions);
        module->DownloadContentDone = true;
        Debug::Log("<b><color=green> Download module: " + module->Name + " done!</color></b>");
        _store.Save();
    } catch (const std::exception& e) {
        ReportModuleFailure(moduleId, e.what(), true);
    }
}

} // namespace model
