/*
 * Loads the action-learning offer from its cache file or the backend, and stores it together with
 * its media. RefreshFromBackend drives the rest: it reads the cache, requests the modules and
 * merges the answer through TakeAnswer. When there was no cache, it goes on to DownloadMedia and
 * SetDataAndSaveMedia, which ends in SaveData. MediaUrls and MediaRecords walk the same modules
 * and introductory task, one for what to fetch and one for where the bytes go, and the two are
 * joined by request URL. The asynchronous steps hold a weak pointer, so an answer arriving after
 * the model's end becomes an error.
 */
#include "model/actionlearning/ActionLearningModel.h"

#include "engine/Debug.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/UrlText.h"
#include "model/ports/BackendUnavailable.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"
#include "platform/json/JsonRecord.h"
#include "platform/serialize/ObjectGraphSerializer.h"

#include <algorithm>
#include <stdexcept>

// The file path is built from the directory member, which works because members are initialised in
// declaration order and the directory is declared first. A data path of "/data" gives
// "/data/combinedModules/" and "/data/combinedModules/actionLearning.zarvo".
ActionLearningModel::ActionLearningModel(const std::string& persistentDataPath,
                                         std::shared_ptr<const model::Backend> backend,
                                         std::shared_ptr<model::MediaPlaceholders> media)
    : ActionLearningDirPath(persistentDataPath + ActionLearningDirName),
      ActionLearningFilePath(ActionLearningDirPath + ActionLearningFileName), _backend(std::move(backend)),
      _media(std::move(media))
{}

bool ActionLearningModel::HasCache() const
{
    // A default-constructed model has empty paths and so reports no cache without asking the disk.
    return !ActionLearningDirPath.empty() && !ActionLearningFilePath.empty() &&
           platform::ObjectGraphSerializer::Exists(ActionLearningFilePath);
}

bool ActionLearningModel::LoadFromCache()
{
    if (!HasCache())
        return false;
    // Reading goes into a separate model so that a read failing halfway leaves this one untouched.
    // The paths, backend and media map stay the ones this model was built with.
    ActionLearningModel kept;
    if (!platform::ObjectGraphSerializer::ReadInto(ActionLearningFilePath, kept))
        return false;
    Task0 = kept.Task0;
    ActionModules = std::move(kept.ActionModules);
    CurrentActionLearning = kept.CurrentActionLearning;
    return true;
}

platform::Status ActionLearningModel::SaveData() const
{
    if (auto status = platform::Directory::Create(ActionLearningDirPath); !status) {
        engine::Debug::LogError("Cannot save action learning: " + status.error());
        return status;
    }
    return platform::ObjectGraphSerializer::Keep(ActionLearningFilePath, *this,
                                                 "Cannot save action learning: ");
}

std::shared_ptr<ActionLearningModel> ActionLearningModel::ParseAnswer(const std::string& answer)
{
    auto model = std::make_shared<ActionLearningModel>();
    if (auto status = platform::json::JsonRecord::Parse(answer, *model); !status)
        throw std::runtime_error("Not an action-learning answer: " + status.error());
    return model;
}

void ActionLearningModel::TakeAnswer(const ActionLearningModel& answer, bool hadCache)
{
    // This branch shares the answer's task and module objects rather than cloning them, and a null
    // Task0 is taken over as null. CurrentActionLearning is left as it was.
    if (!hadCache) {
        Task0 = answer.Task0;
        ActionModules = answer.ActionModules;
        return;
    }
    if (!answer.Task0)
        return;
    // A cache may have been stored without an introductory task. The new one then carries just the
    // two fields below, with its media URLs left at their defaults.
    if (!Task0)
        Task0 = std::make_shared<TaskItemModel>();
    Task0->TaskId = answer.Task0->TaskId;
    Task0->Completed = answer.Task0->Completed;
}

engine::rx::Observable<bool> ActionLearningModel::RefreshFromBackend(const std::string& userId)
{
    // The cache is read at the call itself, before the backend check and before any subscription.
    // Cached modules are therefore in place even when the backend is absent or the request fails
    // later. The result is captured because it decides both how the answer is merged and whether
    // media are fetched.
    const bool hadCache = LoadFromCache();
    if (!_backend)
        return engine::rx::Observable<bool>::Throw(model::BackendUnavailable());
    auto self = _weakFactory.GetWeakPtr();
    return _backend->Get(_backend->GetLearningModules(model::UrlText::EscapeUserId(userId)))
        .Select([self, hadCache](const std::string& text) {
            auto answer = ParseAnswer(text);
            auto* model = self.Get();
            if (!model)
                throw std::runtime_error("Action learning is gone");
            model->TakeAnswer(*answer, hadCache);
            return hadCache;
        })
        .SelectMany([self](bool usedCache) {
            // A cached model ends here: no media request and no save follow, so the refreshed
            // TaskId and Completed stay in memory.
            if (usedCache)
                return engine::rx::Observable<bool>::Return(true);
            auto* model = self.Get();
            if (!model)
                return engine::rx::Observable<bool>::Throw(std::runtime_error("Action learning is gone"));
            return model->DownloadMedia().Select(
                [self](const std::vector<WebRequestHelper::Request>& requests) {
                    auto* owner = self.Get();
                    if (!owner)
                        throw std::runtime_error("Action learning is gone");
                    if (auto status = owner->SetDataAndSaveMedia(requests); !status)
                        throw std::runtime_error(status.error());
                    return false;
                });
        });
}

std::vector<std::string> ActionLearningModel::MediaUrls() const
{
    std::vector<std::string> urls;
    // Skips empty URLs, media the session already holds and repeats. Two modules with the same
    // icon URL give one entry, which later serves both records.
    auto add = [&urls, this](const std::string& url) {
        if (!url.empty() && !(_media && _media->GetExisting(url)) &&
            std::find(urls.begin(), urls.end(), url) == urls.end())
            urls.push_back(url);
    };
    for (auto& module : ActionModules)
        if (module)
            add(module->ThumbnailUrl);
    for (auto& module : ActionModules)
        if (module)
            add(module->IconUrl);
    if (Task0) {
        add(Task0->XmlChatmapperUrl);
        for (auto& screen : Task0->ContextScreens)
            if (screen)
                add(screen->ImageUrl);
        add(Task0->FlashCardArchiveUrl);
        add(Task0->XmlAnimationUrl);
        add(Task0->AudioArchiveUrl);
    }
    return urls;
}

std::string ActionLearningModel::MediaRequestUrl(const std::string& url) const
{
    // Media URLs arrive scheme-relative; a URL with another scheme than https is not fetched.
    if (url.starts_with("//"))
        return _assetProtocol + url;
    if (url.starts_with("https://"))
        return url;
    return {};
}

engine::rx::Observable<std::string> ActionLearningModel::GetLearningData(std::string_view escapedUserId,
                                                                         int32_t actionModuleId) const
{
    // A missing backend is reported through the observable, as in RefreshFromBackend. Unlike
    // there, the user id must arrive escaped, since it goes to the URL builder as it is.
    if (!_backend)
        return engine::rx::Observable<std::string>::Throw(model::BackendUnavailable());
    return _backend->Get(_backend->GetLearningData(escapedUserId, actionModuleId));
}

engine::rx::Observable<std::vector<WebRequestHelper::Request>> ActionLearningModel::DownloadMedia() const
{
    std::vector<engine::rx::Observable<WebRequestHelper::Request>> requests;
    for (auto& url : MediaUrls()) {
        std::string full = MediaRequestUrl(url);
        if (full.empty()) {
            engine::Debug::LogWarning("Media URL refused: " + url);
            continue;
        }
        engine::Debug::Log("Module assets : " + url);
        requests.push_back(WebRequestHelper::GetRequest(full));
    }
    return engine::rx::WhenAll(std::move(requests));
}

std::vector<ActionLearningModel::MediaRecord> ActionLearningModel::MediaRecords()
{
    std::vector<MediaRecord> records;
    auto add = [&records](std::shared_ptr<ContentfulAsset> record, const std::string& source) {
        if (record && !source.empty())
            records.emplace_back(std::move(record), source);
    };
    if (Task0) {
        add(Task0->XmlChatmapper(), Task0->XmlChatmapperUrl);
        for (auto& screen : Task0->ContextScreens) {
            if (!screen)
                continue;
            // InitAssets has to run before Image is read on the next line; a record that is still
            // null is dropped by add.
            screen->InitAssets();
            add(screen->Image, screen->ImageUrl);
        }
        add(Task0->FlashCardArchive(), Task0->FlashCardArchiveUrl);
        add(Task0->XmlAnimation(), Task0->XmlAnimationUrl);
        add(Task0->AudioArchive(), Task0->AudioArchiveUrl);
    }
    for (auto& module : ActionModules)
        if (module)
            add(module->ThumbnailImageData(), module->ThumbnailUrl);
    for (auto& module : ActionModules)
        if (module)
            add(module->IconData(), module->IconUrl);
    return records;
}

platform::Status
ActionLearningModel::SetDataAndSaveMedia(const std::vector<WebRequestHelper::Request>& requests)
{
    platform::Status result = platform::Status::Ok();
    for (auto& [record, source] : MediaRecords()) {
        // The download of exactly this medium's URL: a URL that merely contains another one
        // would take the other medium's bytes.
        std::string wanted = MediaRequestUrl(source);
        auto found = std::find_if(requests.begin(), requests.end(), [&wanted](const auto& request) {
            return request && request->url() == wanted;
        });
        // No download is normal here: the medium was already in the session's media map or its URL
        // was refused. The record is then neither filled nor written.
        if (found == requests.end())
            continue;
        record->SetData(**found);
        // The first failure is kept and the loop goes on, so one unwritable medium does not stop
        // the others from being written.
        if (auto status = record->WriteFile(ActionLearningDirPath, LocalMediaName(source), _media.get());
            !status && result)
            result = status;
    }
    // The downloads are released after the whole loop because several records can use the same
    // one. This comes before the failure check, so they are released on both outcomes.
    for (auto& request : requests)
        if (request)
            request->Dispose();
    if (!result) {
        engine::Debug::LogError("Cannot write action-learning media: " + result.error());
        return result;
    }
    // The model file is written last. On a first load, a media failure thus leaves no cache file
    // behind, and the next refresh fetches everything again.
    return SaveData();
}

std::string ActionLearningModel::LocalMediaName(std::string_view url)
{
    // Past the scheme and the host: "//host/space/asset/hash/name.png" gives "asset_name". The
    // asset id tells media apart; the content space is the same for all of them.
    if (auto scheme = url.find("//"); scheme != std::string_view::npos)
        url.remove_prefix(scheme + 2);
    std::vector<std::string_view> segments;
    size_t start = url.find('/');
    while (start != std::string_view::npos) {
        size_t end = url.find('/', start + 1);
        segments.push_back(url.substr(start + 1, end == std::string_view::npos ? end : end - start - 1));
        start = end;
    }
    // At least three path segments are needed before the second counts as a folder.
    // "//host/space/name.png" has two, so its name becomes "_name" rather than repeating the file
    // name.
    std::string folder = segments.size() > 2 ? std::string{segments[1]} : std::string{};
    return folder + "_" + platform::Path::GetFileNameWithoutExtension(url);
}
