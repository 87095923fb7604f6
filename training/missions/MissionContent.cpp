/*
 * Reads mission lists, merges fresh answers into cached ones and ties each medium to its local
 * file. MediaRecords walks a list and pairs each record with its source URL; both binding methods
 * loop over those pairs. BindDownloads matches a pair to a finished request through RequestUrl,
 * while BindExtracted derives a file name from the record's own URL. No state is kept here between
 * calls: results go into the records passed in and, when one is given, the media map.
 */
#include "training/missions/MissionContent.h"

#include "engine/Debug.h"
#include "model/content/LocalMediaFiles.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"
#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <map>

using platform::Status;

namespace {

// Searches again from the position of the cut, since the text after it has moved there; adjacent
// repeats are therefore all removed. The part must not be empty, or the loop would not end.
void EraseAll(std::string& text, std::string_view part)
{
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

// The path of a URL: past the scheme and the host, query and fragment left out.
std::string_view PathOf(std::string_view url)
{
    if (auto scheme = url.find("//"); scheme != std::string_view::npos)
        url.remove_prefix(scheme + 2);
    auto slash = url.find('/');
    if (slash == std::string_view::npos)
        return {};
    url.remove_prefix(slash);
    return url.substr(0, url.find_first_of("?#"));
}

} // namespace

Status MissionContent::ParseList(std::string_view text, Missions& out)
{
    // Parses into a local list, so on failure the caller's list keeps its old content.
    Missions missions;
    if (auto status = platform::json::JsonRecord::ParseList(text, missions); !status)
        return status;
    // A null task names no task either.
    for (auto& mission : missions)
        std::erase(mission->tasks, nullptr);
    out = std::move(missions);
    return Status::Ok();
}

void MissionContent::MergeFresh(const Missions& cached, const Missions& fresh)
{
    // Collects the tasks of all fresh missions, so a cached task finds its counterpart even if
    // that now sits under another mission. The raw pointers are valid only while the fresh list is
    // alive. Null entries are tolerated in the cached list, but the fresh one must have none.
    std::vector<TaskItemModel*> freshTasks;
    for (auto& mission : fresh)
        for (auto& task : mission->tasks)
            freshTasks.push_back(task.get());
    for (auto& mission : cached) {
        if (!mission)
            continue;
        // A record without a content id has no counterpart: empty ids would all match each other.
        auto match = std::find_if(fresh.begin(), fresh.end(), [&](const auto& f) {
            return !mission->ContentfulId.empty() && f->ContentfulId == mission->ContentfulId;
        });
        if (match != fresh.end())
            mission->Name = (*match)->Name;
        for (auto& task : mission->tasks) {
            if (!task)
                continue;
            auto same = std::find_if(freshTasks.begin(), freshTasks.end(), [&](const TaskItemModel* f) {
                return !task->ContentfulId.empty() && f->ContentfulId == task->ContentfulId;
            });
            if (same != freshTasks.end())
                task->TakeProgressFrom(**same);
        }
    }
}

std::vector<std::string> MissionContent::MediaUrls(const Missions& missions,
                                                   const model::MediaPlaceholders* media)
{
    std::vector<std::string> urls;
    // Without a media map nothing counts as already present, so only empty and repeated URLs are
    // left out. The linear search keeps the order of first appearance.
    auto add = [&](const std::string& url) {
        if (!url.empty() && !(media && media->GetExisting(url)) &&
            std::find(urls.begin(), urls.end(), url) == urls.end())
            urls.push_back(url);
    };
    for (auto& mission : missions) {
        add(mission->IconUrl);
        add(mission->BackgroundUrl);
        add(mission->ShortDescriptionImageUrl);
        for (auto& task : mission->tasks) {
            add(task->XmlChatmapperUrl);
            for (auto& screen : task->ContextScreens)
                if (screen)
                    add(screen->ImageUrl);
            add(task->FlashCardArchiveUrl);
            add(task->XmlAnimationUrl);
            add(task->AudioArchiveUrl);
        }
    }
    return urls;
}

std::vector<MissionContent::MediaRecord> MissionContent::MediaRecords(const Missions& missions)
{
    std::vector<MediaRecord> records;
    auto add = [&records](std::shared_ptr<ContentfulAsset> record, const std::string& source) {
        if (record && !source.empty())
            records.emplace_back(std::move(record), source);
    };
    for (auto& mission : missions) {
        add(mission->IconData(), mission->IconUrl);
        // The background record is paired with the short description's image URL; BackgroundUrl
        // itself yields no pair here.
        add(mission->BackgroundImageData(), mission->ShortDescriptionImageUrl);
        for (auto& task : mission->tasks) {
            // The URL is tested before the accessor is called, so a task without this medium does
            // not have a record requested for it.
            if (!task->XmlChatmapperUrl.empty())
                add(task->XmlChatmapper(), task->XmlChatmapperUrl);
            for (auto& screen : task->ContextScreens) {
                if (!screen)
                    continue;
                // A screen's image record may not exist yet; InitAssets gets its chance before the
                // pair is added, and a record that is still null is dropped by add.
                if (!screen->Image)
                    screen->InitAssets();
                add(screen->Image, screen->ImageUrl);
            }
            if (!task->FlashCardArchiveUrl.empty())
                add(task->FlashCardArchive(), task->FlashCardArchiveUrl);
            if (!task->XmlAnimationUrl.empty())
                add(task->XmlAnimation(), task->XmlAnimationUrl);
            if (!task->AudioArchiveUrl.empty())
                add(task->AudioArchive(), task->AudioArchiveUrl);
        }
    }
    return records;
}

std::string MissionContent::AssetId(std::string_view url)
{
    // For "//host/space/asset/icon.png" the path is "/space/asset/icon.png": the slashes at 6 and
    // 12 enclose the five characters of "asset".
    std::string_view path = PathOf(url);
    // "/space/asset/...": the folder after the content space.
    size_t first = path.find('/', 1);
    if (path.empty() || first == std::string_view::npos)
        return {};
    size_t second = path.find('/', first + 1);
    if (second == std::string_view::npos)
        return {};
    return std::string{path.substr(first + 1, second - first - 1)};
}

std::string MissionContent::ArchiveFileName(std::string_view url)
{
    // Cuts after the last slash, or takes the whole text if there is none. "icon.png?fm=jpg&q=50"
    // loses its parameters and separators piece by piece and ends as "icon.png".
    std::string name{url.substr(url.rfind('/') == std::string_view::npos ? 0 : url.rfind('/') + 1)};
    EraseAll(name, "fm=jpg");
    EraseAll(name, "?");
    EraseAll(name, "&");
    EraseAll(name, "q=50");
    return name;
}

std::string MissionContent::RequestUrl(const std::string& url, const std::string& protocol)
{
    if (url.starts_with("//"))
        return protocol + url;
    if (url.starts_with("https://"))
        return url;
    return {};
}

Status MissionContent::BindDownloads(const Missions& missions,
                                     const std::vector<model::Backend::Request>& requests,
                                     const std::string& protocol, const std::string& folder,
                                     model::MediaPlaceholders* media)
{
    Status result = Status::Ok();
    for (auto& [record, source] : MediaRecords(missions)) {
        // The download of exactly this medium's URL: a URL that merely contains another one would
        // take the other medium's bytes.
        const std::string wanted = RequestUrl(source, protocol);
        auto found = std::find_if(requests.begin(), requests.end(),
                                  [&](const auto& request) { return request && request->url() == wanted; });
        if (wanted.empty() || found == requests.end())
            continue;
        record->SetData(**found);
        // "//host/space/asset/icon.png?q=50" gives "asset_icon"; the asset id keeps equal file
        // names of different assets apart.
        const std::string id =
            AssetId(source) + "_" + platform::Path::GetFileNameWithoutExtension(PathOf(source));
        if (auto status = record->WriteFile(folder, id, media); !status) {
            engine::Debug::LogError("E36013001: A mission medium could not be written: " + status.error());
            // Only the first write failure is returned, and the loop goes on so that the other
            // media are still bound. The failed record is not entered in the media map.
            if (result)
                result = status;
            continue;
        }
        if (media)
            media->Set(record->url, record);
    }
    // Released only after the loop, because two records with the same source URL read from one
    // request. Requests that matched no record are released too.
    for (auto& request : requests)
        if (request)
            request->Dispose();
    return result;
}

void MissionContent::BindExtracted(const Missions& missions, const std::string& folder,
                                   model::MediaPlaceholders* media)
{
    model::LocalMediaFiles files;
    for (auto& [record, source] : MediaRecords(missions)) {
        // The name comes from the record's own URL rather than the paired source, and is the asset
        // id, an underscore and the cleaned file name, extension included.
        std::string name = AssetId(record->url) + "_" + ArchiveFileName(record->url);
        auto local = platform::Path::JoinComponent(folder, name);
        // The name is built from list data, so a join that is refused skips this medium and leaves
        // the others to be bound.
        if (!local) {
            engine::Debug::LogWarning("Refused media file name for " + record->url);
            continue;
        }
        if (platform::Path::GetExtension(*local).find("zip") != std::string::npos) {
            // Archives arrive unpacked as a folder of the same name.
            record->filePath = local->substr(0, local->size() - 4);
            if (media)
                media->Set(record->url, record);
        } else if (platform::File::Exists(*local)) {
            if (!files.Bind(*record, *local)) {
                engine::Debug::LogWarning("Cannot read media file : " + *local);
                continue;
            }
            if (media)
                media->Set(record->url, record);
        } else {
            engine::Debug::Log("<color=red>Missing file : " + *local + "</color>");
        }
    }
}
