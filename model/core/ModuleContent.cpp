#include "model/core/ModuleContent.h"

#include "engine/Debug.h"
#include "model/ModuleContentParser.h"
#include "model/RequestFailure.h"
#include "model/core/CoreMediaRecords.h"
#include "model/download/ArchiveUnpacking.h"
#include "model/records/MissionsModel.h"
#include "platform/BackgroundTasks.h"
#include "platform/files/File.h"

#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace model {

using engine::Debug;

// The parameters are moved into the members first, so the downloader and the REST road are built
// from the members; their declarations must stay below those of _session, _backend and _media. An
// expired session gives the downloader an empty error route. The progress lambda may hold this
// because _restRoad is a member and goes with the object.
ModuleContent::ModuleContent(const CoreSettings& settings, CoreContent& content, CoreGameStore& store,
                             std::weak_ptr<CoreGameSession> session, std::shared_ptr<const Backend> backend,
                             std::shared_ptr<MediaPlaceholders> media)
    : _settings(settings), _content(content), _store(store), _session(std::move(session)),
      _backend(std::move(backend)), _media(std::move(media)),
      _downloader(std::make_unique<ResumeableDownloader>(
          "core",
          std::weak_ptr<DownloadErrorRoute>(std::static_pointer_cast<DownloadErrorRoute>(_session.lock())))),
      _restRoad(settings, content, store, _session, _backend, _media,
                [this](float fraction) { OnNotifyDownloadModuleProgress.Emit(fraction); })
{}

ModuleContent::~ModuleContent()
{
    // The flag is shared with the running extraction, which holds its own pointer to it and can
    // still read it after this object is gone.
    _cancelled->store(true);
}

bool ModuleContent::IsDownloadCurrentModuleDone() const
{
    auto module = _content.CurrentTrainingModule();
    return module && module->DownloadContentDone;
}

void ModuleContent::DownloadOrLoadModuleV2(const std::shared_ptr<TrainingModuleData>& module)
{
    // Set before the early returns, so a module whose content is done becomes current too; -1
    // stands for no module.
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
        // With false, the retry given to the session does nothing: fetching the training data
        // alone would not help, as no archive has been extracted.
        ReportModuleFailure(module->DatabaseId, "the module's tag is not a plain name", false);
        return;
    }
    // For the language "en" and the tag "m1" the address ends in /en/m1.zip, or in
    // /en/m1-combined.zip for a combined module.
    std::string url = _content.baseAssetUrl + "/" + _settings.languageCode + "/" + module->Tag +
                      (module->IsCombined ? "-combined.zip" : ".zip");
    // The chain belongs to this module, whichever is current when its steps end.
    int32_t moduleId = module->DatabaseId;
    auto self = _weakFactory.GetWeakPtr();
    // Runs the whole method again, which also makes this module current again. If the id is no
    // longer known, the retry ends quietly.
    auto retry = [self, moduleId] {
        auto* content = self.Get();
        if (!content)
            return;
        if (auto target = content->_content.FindModuleById(moduleId))
            content->DownloadOrLoadModuleV2(target);
    };
    // The downloader hears the outcome through done before the training data is asked for. The
    // object is looked up again after that call, since done is the downloader's code and this
    // object may not outlast it. A failed extraction ends the chain here.
    auto extract = [self, moduleId](std::function<void(bool)> done) {
        auto* content = self.Get();
        if (!content)
            return;
        content->DecompressZipAsset(content->_downloader->FilePath(), [self, moduleId, done](bool ok) {
            done(ok);
            if (auto* owner = self.Get(); owner && ok)
                owner->ParseCombinedModuleAssets(moduleId);
        });
    };
    auto progress = [self](float fraction) {
        if (auto* content = self.Get())
            content->OnNotifyDownloadModuleProgress.Emit(fraction);
    };
    _downloader->DownloadThen(url, _settings.modelFolder, retry, extract, progress);
}

void ModuleContent::DecompressZipAsset(const std::string& filePath, std::function<void(bool)> done)
{
    // Several modules share the folder: the archive's files join it only when all came out.
    ArchiveUnpacking::Job job{filePath,
                              _settings.archivePassword,
                              _settings.AssetsFolder(),
                              ArchiveUnpacking::Into::Merge,
                              "E90310203: The module archive cannot be opened: ",
                              "E90310204: The module archive cannot be extracted: ",
                              nullptr};
    // Copies only: the extraction must not touch this object, which may go meanwhile.
    auto work = [job = std::move(job), cancelled = _cancelled]() mutable {
        job.cancelled = cancelled.get();
        auto outcome = ArchiveUnpacking::Run(job);
        // The archive went first, so that its unwritten pages are dropped rather than written
        // back here. The extracted files reach the disk here, on the worker: the downloader's
        // next durable save on the main loop would otherwise wait for their write-back (a frame
        // of 70 ms for 50 MiB of replaced files).
        if (outcome.ok)
            platform::File::WriteBackFileSystem(job.folder);
        return outcome;
    };
    auto self = _weakFactory.GetWeakPtr();
    platform::BackgroundTasks::Current().Run<ArchiveUnpacking::Outcome>(
        std::move(work), [self, done = std::move(done)](ArchiveUnpacking::Outcome outcome) {
            if (!self.Get())
                return;
            for (const auto& refused : outcome.refused)
                Debug::LogWarning("W90310202: An archive entry was skipped: " + refused);
            if (!outcome.unremoved.empty())
                Debug::LogWarning("The extracted module archive cannot be removed: " + outcome.unremoved);
            if (!outcome.error.empty())
                Debug::LogError(outcome.error);
            done(outcome.ok);
        });
}

// Can be repeated on its own: the archive's files stay in the assets folder, so a retry after a
// failed fetch or parse starts here and downloads no archive.
void ModuleContent::ParseCombinedModuleAssets(int32_t moduleId)
{
    auto module = _content.FindModuleById(moduleId);
    if (!module)
        return;
    auto self = _weakFactory.GetWeakPtr();
    _backend->Get(_backend->GetCombinedModuleTrainingDataUrl(_content.EscapedUserId(), moduleId))
        .Subscribe(
            [self, moduleId](const std::string& answer) {
                // The answer is only lent to this callback, while the parse on the worker outlives
                // it, hence the copy.
                if (auto* content = self.Get())
                    content->ParseTrainingData(moduleId, std::string(answer));
            },
            [self, moduleId](std::exception_ptr error) {
                if (auto* content = self.Get())
                    content->ReportModuleFailure(moduleId, "training data: " + FailureText(error), true);
            });
}

void ModuleContent::ReportModuleFailure(int32_t moduleId, const std::string& reason, bool reparseOnly)
{
    // Logged before the session is looked up, so a failure leaves a trace even when nobody is
    // there to show it.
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

void ModuleContent::ParseTrainingData(int32_t moduleId, std::string answer)
{
    auto module = _content.FindModuleById(moduleId);
    if (!module)
        return; // the programmes were replaced meanwhile: nothing to fill
    // All the parser needs is copied into the input, so the worker reads neither the module nor
    // the settings while the main loop may change them.
    ModuleContentParser::ModuleInput input;
    input.answer = std::move(answer);
    input.extModuleId = module->ExtModuleId;
    input.databaseId = module->DatabaseId;
    input.tag = module->Tag;
    input.assetsFolder = _settings.AssetsFolder();
    input.dataFolder = _settings.dataFolder;
    // The same choice of media is made again in BindParsedModule, there as records instead of
    // addresses. Change both together, or a file is read for no record or a record is left without
    // its file.
    if (_content.guidelinesVersion == GuidelinesVersion::Briefs)
        for (const auto& brief : module->Briefs)
            if (brief && !brief->url.empty())
                input.moduleMediaUrls.push_back(brief->url);
    // The ending image counts only together with a video that has an address.
    if (auto video = module->VideoData(); video && !video->url.empty()) {
        input.moduleMediaUrls.push_back(video->url);
        if (auto ending = module->EndingImageData(); ending && !ending->url.empty())
            input.moduleMediaUrls.push_back(ending->url);
    }
    auto self = _weakFactory.GetWeakPtr();
    platform::BackgroundTasks::Current().Run<ModuleContentParser::ParsedModule>(
        [input = std::move(input)] { return ModuleContentParser::ParseModule(input); },
        [self, moduleId](ModuleContentParser::ParsedModule parsed) {
            if (auto* content = self.Get())
                content->BindParsedModule(moduleId, std::move(parsed));
        });
}

void ModuleContent::BindParsedModule(int32_t moduleId, ModuleContentParser::ParsedModule parsed)
{
    // What the parse leaves (its trees, its lists of media) and the sessions the new ones
    // replace are freed on a worker: freeing them takes about as long as building them did, and
    // here it would also wait on the allocator's locks the workers hold.
    auto freeElsewhere = [](auto held) {
        platform::BackgroundTasks::Current().Run<bool>([held = std::move(held)] { return true; },
                                                       [](bool) {});
    };
    auto module = _content.FindModuleById(moduleId);
    if (!module) {
        freeElsewhere(std::move(parsed));
        return;
    }
    if (!parsed.error.empty()) {
        ReportModuleFailure(moduleId, parsed.error, true);
        return;
    }
    // The module's own media take the files the worker read with the games'; the games' and
    // missions' records are bound already and their media entries built, so that this frame only
    // links them in.
    ModuleContentParser::AssetDict moduleAssets;
    auto add = [&](const std::shared_ptr<ContentfulAsset>& asset) {
        if (asset && !asset->url.empty())
            moduleAssets[asset->url].push_back(asset);
    };
    if (_content.guidelinesVersion == GuidelinesVersion::Briefs)
        for (const auto& brief : module->Briefs)
            add(brief);
    if (auto video = module->VideoData(); video && !video->url.empty()) {
        add(video);
        add(module->EndingImageData());
    }
    ModuleContentParser::SetReadMedia(moduleAssets, parsed.gameFiles);
    ModuleContentParser::LogReadMedia(parsed.gameAssets, parsed.gameFiles, &moduleAssets);
    if (parsed.missions)
        ModuleContentParser::LogReadMedia(parsed.missionAssets, parsed.missionFiles);
    // A URL of the module's own enters its record unless a game's or mission's came after it.
    MediaPlaceholders::Entries ownEntries;
    ModuleContentParser::AddMediaEntries(moduleAssets, parsed.gameFiles, ownEntries);
    parsed.mediaEntries.merge(ownEntries);
    _media->SetAll(parsed.mediaEntries);

    auto replacedSessions = std::exchange(module->TrainingSessions, std::move(parsed.sessions));
    auto replacedMissions =
        parsed.missions ? std::exchange(module->MissionsModel, std::move(parsed.missions)) : nullptr;
    module->DownloadContentDone = true;
    Debug::Log("<b><color=green> Download module: " + module->Name + " done!</color></b>");
    // Nothing has changed the new sessions and missions since their copies were taken.
    _store.SaveLater(&parsed.kept);
    freeElsewhere(std::make_tuple(std::move(parsed), std::move(moduleAssets), std::move(ownEntries),
                                  std::move(replacedSessions), std::move(replacedMissions)));
}

} // namespace model
