/*
 * Loads the stored state, requests the basic information and decides by the company's data version
 * whether the stored content can stay. OnAnswer either finishes with the cached content or takes
 * the new records into `_content`, downloads their media and binds the bytes to the records; both
 * ways end in OnDone, which saves. `_inFlight` covers this whole path, so a second Load during it
 * does nothing, and OnDone and OnFailed clear it. Failures meet in OnFailed, which signs out or
 * offers another Load. Stream callbacks hold the object weakly, so answers that come after its end
 * are dropped.
 */
#include "model/core/BasicInformation.h"

#include "engine/Debug.h"
#include "engine/rx/Errors.h"
#include "foundation/web/WebError.h"
#include "model/RequestFailure.h"
#include "model/core/CoreMediaRecords.h"
#include "model/download/ResumeableDownloader.h"
#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace model {

using engine::Debug;
using engine::rx::Observable;

// The session is locked anew at each use, and the steps that need it are skipped once it is gone.
BasicInformation::BasicInformation(const CoreSettings& settings, CoreContent& content, CoreGameStore& store,
                                   UploadQueues& uploads, std::weak_ptr<CoreGameSession> session,
                                   std::shared_ptr<const Backend> backend,
                                   std::shared_ptr<MediaPlaceholders> media)
    : _settings(settings), _content(content), _store(store), _uploads(uploads), _session(std::move(session)),
      _backend(std::move(backend)), _media(std::move(media))
{}

// Throws std::runtime_error for an unreadable answer; OnAnswer catches it and goes on to OnFailed.
BasicInfoDTO BasicInformation::Parse(const std::string& answer)
{
    BasicInfoDTO dto;
    if (auto status = platform::json::JsonRecord::Parse(answer, dto); !status)
        throw std::runtime_error("E90310103: The basic information cannot be read: " + status.error());
    return dto;
}

void BasicInformation::Load()
{
    Debug::Log("Load basic data");
    if (_inFlight)
        return;
    _isDone = false;
    bool loaded = _store.Load();
    _uploads.TakeTraineeQueues();
    Debug::Log("TrainingModel.LoadDataOrDownload has Cache: " + std::string(loaded ? "True" : "False"));
    // Taken before the request, so the answer is compared with the version held at the start; -1
    // stands for no profile.
    int32_t currentVersion = _content.userProfile ? _content.userProfile->Company.DataVersion : -1;
    _inFlight = true;
    auto self = _weakFactory.GetWeakPtr();
    _backend->Get(_backend->GetBasicInfoUrl())
        .Subscribe(
            [self, loaded, currentVersion](const std::string& answer) {
                if (auto* basic = self.Get())
                    basic->OnAnswer(answer, loaded, currentVersion);
            },
            [self](std::exception_ptr error) {
                auto* basic = self.Get();
                if (!basic)
                    return;
                // A WebError's own text replaces the general message, because OnFailed searches
                // the text for the backend's words about an unknown trainee.
                std::string text = engine::rx::ErrorMessage(error);
                if (auto web = engine::rx::ErrorAs<WebError>(error))
                    text = web->ToString();
                basic->OnFailed(text);
            });
}

void BasicInformation::OnFailed(const std::string& reason)
{
    // Cleared before the retry is offered, since Load returns at once while the flag is set.
    _inFlight = false;
    auto session = _session.lock();
    if (!session)
        return;
    if (reason.find("Can not find user with external id") != std::string::npos) {
        Debug::LogError("E90310104: The backend does not know the trainee; signing out");
        session->OnUserLoggedOut();
        return;
    }
    // Everything else, a malformed answer included, is offered again: a sign-out here would
    // take the cache and its unsent work with it.
    auto self = _weakFactory.GetWeakPtr();
    session->OnDownloadFailed(DownloadFailure{DownloadFailureKind::BadAnswer, 0, "basic information"},
                              [self] {
                                  if (auto* basic = self.Get())
                                      basic->Load();
                              });
}

void BasicInformation::OnAnswer(const std::string& answer, bool loadedFromCache, int32_t cachedVersion)
{
    BasicInfoDTO dto;
    try {
        dto = Parse(answer);
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        OnFailed(e.what());
        return;
    }
    // With a held version of 7 and a loaded cache, an answer of 7 keeps the cached content and
    // drops the new records. An answer of 8 resets and downloads. A 7 without a loaded cache
    // downloads but skips the reset. Without a profile the held version is -1, so any other
    // version takes the reset as well.
    if (loadedFromCache && dto.UserProfile.Company.DataVersion == cachedVersion) {
        OnDone();
        return;
    }
    if (cachedVersion != dto.UserProfile.Company.DataVersion) {
        if (auto session = _session.lock())
            session->ResetPersistentData();
        ResumeableDownloader::ForgetAllDownloads();
        // Emptied before DownloadAssets runs, because that skips each URL the map still holds; the
        // media of the new version are thus fetched again.
        _media->Clear();
        _content.currentModuleId = -1;
        // The reset keeps the trainee's queue file; written again in case it went all the same.
        _uploads.Save();
    }
    DownloadAssets(TakeAndListAssetUrls(dto));
}

// Replaces the held content before its media have arrived, because BindAssets later finds the
// records to fill through `_content`.
std::vector<std::string> BasicInformation::TakeAndListAssetUrls(const BasicInfoDTO& basicInfo)
{
    _content.userProfile = std::make_shared<UserProfile>(basicInfo.UserProfile);
    _content.programs = basicInfo.TrainingPrograms;
    _content.task0 = basicInfo.Task0;
    _uploads.TakeTraineeQueues();
    auto records = CoreMediaRecords::BasicInfoRecords(_content.userProfile.get(), _content.programs);
    // The task's records are listed by the URL they hold, so a context image with image-service
    // parameters is bound to the download made for it.
    for (auto& record : CoreMediaRecords::TaskRecords(_content.task0.get()))
        records.push_back(std::move(record));
    // Each URL is listed once, in order of first appearance: records with A, B, A give A, B.
    // BindAssets then hands the single download to every record with that URL.
    std::vector<std::string> urls;
    for (const auto& record : records)
        if (std::find(urls.begin(), urls.end(), record->url) == urls.end())
            urls.push_back(record->url);
    for (const auto& url : urls)
        Debug::Log("Module asset url: " + url);
    return urls;
}

void BasicInformation::DownloadAssets(std::vector<std::string> urls)
{
    std::vector<Observable<WebRequestHelper::Request>> downloads;
    for (const auto& url : urls) {
        // The lookup adds the protocol because BindAssets stores media under the full download
        // URL.
        if (_media->GetExisting(_settings.assetProtocol + url))
            continue;
        Debug::Log("Module assets : " + url);
        downloads.push_back(WebRequestHelper::GetRequest(_settings.assetProtocol + url));
    }
    auto self = _weakFactory.GetWeakPtr();
    auto done = [self](const std::vector<WebRequestHelper::Request>& finished) {
        auto* basic = self.Get();
        if (!basic)
            return;
        basic->BindAssets(finished);
        basic->OnDone();
    };
    // With nothing to fetch, `done` is called directly, so OnDone and its save still follow.
    if (downloads.empty()) {
        done({});
        return;
    }
    // One failed medium fails the whole set: nothing is bound and OnFailed takes over.
    engine::rx::WhenAll(std::move(downloads)).Subscribe(done, [self](std::exception_ptr error) {
        if (auto* basic = self.Get())
            basic->OnFailed("A medium of the basic information: " + FailureText(error));
    });
}

void BasicInformation::BindAssets(const std::vector<std::shared_ptr<platform::http::WebRequest>>& downloads)
{
    auto records = CoreMediaRecords::BasicInfoRecords(_content.userProfile.get(), _content.programs);
    auto taskRecords = CoreMediaRecords::TaskRecords(_content.task0.get());
    std::error_code ignored;
    std::filesystem::create_directories(_settings.modelFolder, ignored);
    const std::string& protocol = _settings.assetProtocol;
    for (const auto& download : downloads) {
        if (!download)
            continue;
        std::string key = download->url();
        if (key.starts_with(protocol))
            key.erase(0, protocol.size());
        for (const auto& record : records)
            if (record->url == key) {
                record->SetData(*download);
                // Records that share a URL each get their own copy of the bytes, while the map
                // keeps the last one set.
                _media->Set(download->url(), record);
            }
        // Task media are written right here, because SaveBasicData goes through the profile and
        // program records only.
        for (const auto& record : taskRecords)
            if (record->url == key) {
                record->SetData(*download);
                _media->Set(download->url(), record);
                CoreMediaRecords::WriteMedia(record, _settings.modelFolder, *_media);
            }
    }
}

// Also reached when the cached content stays, so the language step and the save run then too. The
// flags change before the session is called, so a Load started from there is not turned away.
void BasicInformation::OnDone()
{
    _inFlight = false;
    _isDone = true;
    auto& profile = _content.userProfile;
    if (profile && !profile->CurrentLocale.empty()) {
        Debug::Log("Current language : " + profile->CurrentLocale);
        if (auto session = _session.lock())
            session->OnLoadLanguage(profile->CurrentLocale);
    }
    Debug::Log("<b><color=green>Load basic data done!</color></b>");
    SaveBasicData();
}

void BasicInformation::SaveBasicData()
{
    Debug::Log("Save Basic info data");
    std::error_code ignored;
    std::filesystem::create_directories(_settings.modelFolder, ignored);
    auto& programs = _content.programs;
    for (const auto& record : CoreMediaRecords::BasicInfoRecords(_content.userProfile.get(), programs))
        CoreMediaRecords::WriteMedia(record, _settings.modelFolder, *_media);
    // Used with a stable sort, so entries of equal SortOrder keep their given order.
    auto bySortOrder = [](const auto& a, const auto& b) { return a->SortOrder < b->SortOrder; };
    for (const auto& program : programs) {
        if (!program)
            continue;
        std::stable_sort(program->Modules.begin(), program->Modules.end(), bySortOrder);
        for (const auto& module : program->Modules)
            if (module)
                SaveGuidelinesData(*module);
    }
    if (_content.userProfile) {
        const auto& company = _content.userProfile->Company;
        // The company's custom base URL wins over the one in its content data; with neither, the
        // text becomes empty. Without a profile the earlier value stays.
        _content.baseAssetUrl = !company.CustomAssetURLBase.empty() ? company.CustomAssetURLBase
                                : company.FtxContentfulData         ? company.FtxContentfulData->AssetURLBase
                                                                    : std::string();
    }
    // Null programs go first, since the comparator dereferences both sides.
    std::erase(programs, nullptr);
    std::stable_sort(programs.begin(), programs.end(), bySortOrder);
    // Requested last, after the lists are sorted and the base URL is set.
    _store.SaveLater();
}

// Builds the guideline set of a module once: a set already held is not rebuilt, and a module
// without PDFs still gets an empty one.
void BasicInformation::SaveGuidelinesData(const TrainingModuleData& module)
{
    if (_content.moduleGuidelines.contains(module.DatabaseId))
        return;
    auto set = std::make_shared<ModuleGuidelineData>();
    for (const auto& pdf : module.richPdfs) {
        if (!pdf)
            continue;
        // Reached only for a PDF entry that is present, so modules without any leave the version
        // as it was.
        _content.guidelinesVersion = GuidelinesVersion::Guidelines;
        set->EpisodeGuidelines.push_back(std::make_shared<EpisodeGuidelineData>(
            module.DatabaseId, pdf->richPdfContentfulId, pdf->pdfUrl, pdf->thumbnailUrl, pdf->customUrl));
        // The row and the analytics event name the guideline by its title.
        if (auto& file = set->EpisodeGuidelines.back()->PDFContentData; file && file->title.empty())
            file->title = pdf->name;
    }
    set->ModuleId = module.DatabaseId;
    set->ModuleName = module.Name;
    _content.moduleGuidelines[module.DatabaseId] = set;
}

} // namespace model
