/*
 * Turns the backend's training-data answer, together with an extracted archive's content file when
 * there is one, into sessions of games, missions and media records. ParseModule drives it: the
 * answer yields a mapping from content ids to backend ids, the games are bound and given those
 * ids, their media files are read from disk, and the games are grouped into sessions. The result
 * is only returned. Nothing reaches the shared media map until a caller passes the assets and
 * files to EnterReadMedia or BindReadMedia. The heavier steps are split over a few threads, yet
 * results and errors come out in content order. Helpers report bad content by throwing, and
 * ParseModule turns that into an error text.
 */
#include "model/ModuleContentParser.h"

#include "engine/Debug.h"
#include "model/content/AssetProtocol.h"
#include "model/content/LocalMediaFiles.h"
#include "model/content/MediaPlaceholders.h"
#include "model/core/CoreMediaRecords.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"
#include "platform/json/JsonParser.h"
#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace model {

using engine::Debug;

namespace {

// Large modules bind on up to this many threads, each with at least this many games.
constexpr size_t kBindThreads = 4;
// With 40 games and enough cores, 40 / 16 gives two runs of 20; fewer than 32 games stay on the
// calling thread.
constexpr size_t kGamesPerBindThread = 16;
// Media files are looked up in runs of at least this many.
constexpr size_t kMediaPerThread = 64;

// Being noreturn, it lets the helpers below use an iterator right after the check that refused the
// bad case, with no return in between.
[[noreturn]] void ContentError(const std::string& message)
{
    throw std::runtime_error("E90310201: " + message);
}

// The reference points into `content`, or to the static empty list, so `content` must outlive it.
// Absent or null games count as an empty list, while a missing "value" object or games of another
// type throw.
const nlohmann::json& Games(const nlohmann::json& content)
{
    static const nlohmann::json none = nlohmann::json::array();
    if (!content.is_object() || !content.contains("value") || !content["value"].is_object())
        ContentError("The module content has no value");
    auto it = content["value"].find("games");
    if (it == content["value"].end() || it->is_null())
        return none;
    if (!it->is_array())
        ContentError("The module's games are not a list");
    return *it;
}

// A number or its decimal text that fits 32 bits.
int32_t Int32(const nlohmann::json& game, const char* key)
{
    auto it = game.find(key);
    if (it == game.end())
        ContentError(std::string("A game has no ") + key);
    // Read as 64 bits first so that a value too large for 32 bits, such as 3000000000, reaches the
    // range check below instead of being cut to a different id.
    int64_t value = 0;
    if (it->is_number_integer()) {
        value = it->get<int64_t>();
    } else if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        // from_chars skips no spaces and stops at the first character that is no digit, so
        // comparing `end` with the end of the text refuses "42a" and "42 ", while "42" and "-1"
        // pass.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc{} || end != text.data() + text.size())
            ContentError(std::string("A game's ") + key + " is not a number");
    } else {
        ContentError(std::string("A game's ") + key + " is not a number");
    }
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        ContentError(std::string("A game's ") + key + " is out of range");
    return static_cast<int32_t>(value);
}

std::string ContentfulIdOf(const nlohmann::json& game)
{
    if (!game.is_object())
        ContentError("A game is not an object");
    auto it = game.find("contentfulId");
    if (it == game.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        ContentError("A game has no content id");
    return it->get<std::string>();
}

void Add(ModuleContentParser::Mapping& mapping, std::string key, const ModuleContentParser::MappedIds& ids)
{
    // The key goes in as an lvalue and is copied, so it is still whole for the message. The module
    // and its games share one key space: a game that carries the module's own id is refused like a
    // repeated game.
    if (!mapping.try_emplace(key, ids).second)
        ContentError("The mapping key " + key + " is repeated");
}

const ModuleContentParser::MappedIds& Mapped(const ModuleContentParser::Mapping& mapping,
                                             const std::string& key)
{
    auto it = mapping.find(key);
    if (it == mapping.end())
        ContentError("The game " + key + " has no mapping");
    return it->second;
}

// The search resumes where the text was cut, so a match that forms across the cut from earlier
// characters stays: removing "ab" from "aabb" leaves "ab". `what` must not be empty, or the loop
// would never end.
void RemoveAll(std::string& text, std::string_view what)
{
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

// Runs work(from, to) over [0, count) on up to kBindThreads threads (this one among them), a run
// of at least `least` items each, and rethrows the failure of the first failing run in order.
void InParts(size_t count, size_t least, const std::function<void(size_t, size_t)>& work)
{
    // hardware_concurrency may return 0 when the count is unknown; at least one core is assumed.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min({kBindThreads, cores, std::max<size_t>(1, count / least)});
    // Rounded up, so that `threads` runs cover everything: 200 items with a least of 64 give 3
    // threads and a step of 67, hence the runs 0-67, 67-134 and 134-200.
    const size_t step = (count + threads - 1) / std::max<size_t>(1, threads);
    // This thread runs the first run and whatever no other thread could be started for.
    std::vector<std::future<void>> parts;
    size_t unassigned = std::min(count, step);
    for (; unassigned < count && parts.size() + 1 < threads; unassigned += step) {
        try {
            parts.push_back(
                std::async(std::launch::async, work, unassigned, std::min(count, unassigned + step)));
        } catch (const std::system_error&) {
            // A thread that cannot be started is no error. `unassigned` stays at the first item
            // nobody has taken, and this thread works from there to the end further down.
            break;
        }
    }
    std::exception_ptr failure;
    auto keepFirstFailure = [&](const std::function<void()>& run) {
        try {
            run();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    // Runs are collected in item order, this thread's first and then each future in turn, so the
    // failure kept is the one from the earliest run, whichever failed first in time. Every started
    // run has ended before anything is rethrown, which matters because `work` usually refers to
    // the caller's locals.
    keepFirstFailure([&] { work(0, std::min(count, step)); });
    for (auto& part : parts)
        keepFirstFailure([&] { part.get(); });
    // The remainder lies behind all other runs, so once one of those has failed its outcome could
    // not change the error, and it is skipped.
    if (!failure && unassigned < count)
        keepFirstFailure([&] { work(unassigned, count); });
    if (failure)
        std::rethrow_exception(failure);
}

// Every medium's file, read on a few threads (most of the time goes to the file system), into
// the map by URL.
ModuleContentParser::MediaFiles ReadMediaFiles(const ModuleContentParser::AssetDict& assets,
                                               const std::string& folder)
{
    // Pointers to the map's own keys, valid as long as `assets` is unchanged. They give the runs
    // an index to split by, and each run writes only its own slots of `read`, so no lock is
    // needed.
    std::vector<const std::string*> urls;
    urls.reserve(assets.size());
    for (const auto& [url, records] : assets)
        urls.push_back(&url);
    // Most media of a large module are not in the folder: one listing answers for all of them.
    const auto names = urls.size() < kMediaPerThread ? std::nullopt : platform::Directory::GetNames(folder);
    std::vector<ModuleContentParser::MediaFile> read(urls.size());
    InParts(urls.size(), kMediaPerThread, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            read[i] = ModuleContentParser::ReadMediaFile(*urls[i], folder, names ? &*names : nullptr);
    });
    ModuleContentParser::MediaFiles files;
    // The URLs came out of an ordered map, so each one belongs at the end and the hint spares the
    // search.
    for (size_t i = 0; i < urls.size(); ++i)
        files.emplace_hint(files.end(), *urls[i], std::move(read[i]));
    return files;
}

// The cache's copies of the sessions, taken on a few threads, a run of sessions each. The
// sessions were just read and share no object, so the copies are those of a single pass.
void KeepCopies(const std::vector<std::shared_ptr<TrainingSessionData>>& sessions,
                platform::RecordSnapshot::Known& kept)
{
    std::vector<platform::RecordSnapshot::Known> parts(std::min(kBindThreads, sessions.size()));
    // A run is not told its number, so it draws the next free slot; the counter is atomic so that
    // two runs cannot draw the same one. Slots therefore follow the order in which runs start, not
    // the order of the sessions.
    std::atomic<size_t> next{0};
    InParts(sessions.size(), 1, [&](size_t from, size_t to) {
        const size_t part = next++;
        parts[part].Copy(std::vector<std::shared_ptr<TrainingSessionData>>(sessions.begin() + from,
                                                                           sessions.begin() + to));
    });
    for (auto& part : parts)
        kept.Merge(std::move(part));
}

// Runs fn(url, records, file) for each URL of `assets` that has a file, in URL order. Both are
// in that order, so one walk through the files keeps step instead of a search per URL; a few
// URLs among many files are looked up instead.
template <class Fn>
void WithFiles(const ModuleContentParser::AssetDict& assets, const ModuleContentParser::MediaFiles& files,
               Fn fn)
{
    // Ten URLs among 1000 files (160 < 1000) are looked up one by one; with 100 URLs (1600) the
    // walk below is taken.
    if (assets.size() * 16 < files.size()) {
        for (const auto& [url, records] : assets)
            if (auto file = files.find(url); file != files.end())
                fn(url, records, file->second);
        return;
    }
    auto file = files.begin();
    for (const auto& [url, records] : assets) {
        // Files whose URL is not in `assets` are passed over here. The walk never goes back, so it
        // relies on both maps using the same ascending order.
        while (file != files.end() && file->first < url)
            ++file;
        if (file == files.end())
            return;
        if (file->first == url)
            fn(url, records, file->second);
    }
}
// The games' media records by URL, each URL's in content order, with an empty entry for each of
// `moreUrls`: sorted once rather than looked up in a growing tree per record.
ModuleContentParser::AssetDict AssetsByUrl(const std::vector<std::shared_ptr<GameData>>& games,
                                           const std::vector<std::string>& moreUrls)
{
    using Records = std::vector<std::pair<std::string_view, std::shared_ptr<ContentfulAsset>>>;
    // Compares the URL alone, so records of one URL count as equal and the stable sorts and merges
    // keep them in their earlier order. The views point into the records and `moreUrls`; moving a
    // shared pointer leaves its record, and so the text, in place.
    auto byUrl = [](const auto& a, const auto& b) { return a.first < b.first; };
    // A run of games each, gathered and sorted on a few threads; the runs then merge in content
    // order, which a stable merge keeps among the records of one URL.
    std::vector<std::pair<size_t, Records>> runs;
    // Runs finish in any order. The lock covers only the hand-over, and each run carries its first
    // game's index so that the sort afterwards can restore content order.
    std::mutex runsMutex;
    InParts(games.size(), kGamesPerBindThread, [&](size_t from, size_t to) {
        Records run;
        for (size_t i = from; i < to; ++i)
            for (auto& asset : games[i]->GetContentfulAssets())
                if (asset && !asset->url.empty())
                    run.emplace_back(asset->url, std::move(asset));
        std::stable_sort(run.begin(), run.end(), byUrl);
        std::lock_guard lock(runsMutex);
        runs.emplace_back(from, std::move(run));
    });
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Records all;
    for (const auto& url : moreUrls)
        all.emplace_back(url, nullptr);
    // These record-less entries go in first, so a URL that also occurs in a game gets one group:
    // the null ahead, then the game's records. The null is dropped below, and a URL without
    // records keeps an empty list.
    std::stable_sort(all.begin(), all.end(), byUrl);
    for (auto& [from, run] : runs) {
        // Kept as an index because the insert may reallocate and would invalidate an iterator.
        // Everything before it is sorted already and so is the appended run, which is what
        // inplace_merge needs.
        const auto middle = static_cast<std::ptrdiff_t>(all.size());
        all.insert(all.end(), std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
        std::inplace_merge(all.begin(), all.begin() + middle, all.end(), byUrl);
    }
    ModuleContentParser::AssetDict assets;
    for (size_t i = 0; i < all.size();) {
        auto& records =
            assets.emplace_hint(assets.end(), all[i].first, std::vector<std::shared_ptr<ContentfulAsset>>{})
                ->second;
        // [i, end) is the group of one URL. The inner loop moves its records out and leaves `i` at
        // the next group, which is why the outer loop has no step of its own.
        size_t end = i;
        while (end < all.size() && all[end].first == all[i].first)
            ++end;
        records.reserve(end - i);
        for (; i < end; ++i)
            if (all[i].second)
                records.push_back(std::move(all[i].second));
    }
    return assets;
}
} // namespace

nlohmann::json ModuleContentParser::ParseJson(std::string_view text, std::string_view what)
{
    // A syntax error comes back as a discarded tree rather than as an exception; it is turned into
    // one here, with `what` naming the source in the message.
    auto tree = platform::json::JsonParser::Parse(text);
    if (tree.is_discarded())
        ContentError(std::string(what) + " is not valid JSON");
    return tree;
}

// Takes ASCII letters, digits, '_', '.' and '-' only, compared by range so that the locale has no
// say. "a.b-1" passes; an empty name, "a..b" and "a/b" do not.
bool ModuleContentParser::IsSafeName(std::string_view name)
{
    if (name.empty() || name.find("..") != std::string_view::npos)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.' || c == '-';
    });
}

std::string ModuleContentParser::ContentModuleId(const nlohmann::json& content)
{
    // Called for its checks alone: it throws unless "value" is an object, and the const operator[]
    // on the next line may not be used with a key that is absent.
    Games(content);
    const auto& value = content["value"];
    auto info = value.find("moduleInfo");
    if (info == value.end() || !info->is_object())
        return {};
    auto id = info->find("extModuleId");
    return id != info->end() && id->is_string() ? id->get<std::string>() : std::string();
}

// Maps each content id to its backend ids, always from the tree it is given. The module's own
// entry carries just its database id. A game lacking one of the four numbers, or a repeated id,
// fails the whole mapping.
ModuleContentParser::Mapping ModuleContentParser::MappingInfo(const TrainingModuleData& module,
                                                              const nlohmann::json& content)
{
    const auto& games = Games(content);
    Mapping mapping;
    mapping.reserve(games.size() + 1);
    Add(mapping, module.ExtModuleId, {module.DatabaseId});
    for (const auto& game : games)
        Add(mapping, ContentfulIdOf(game),
            {Int32(game, "databaseId"), Int32(game, "trainingSessionId"), Int32(game, "sortOrder"),
             Int32(game, "trainingSessionSortOrder")});
    return mapping;
}

std::vector<std::shared_ptr<GameData>> ModuleContentParser::ReadGames(const nlohmann::json& content,
                                                                      const Mapping& mapping)
{
    const auto& elements = Games(content);
    const size_t count = elements.size();
    std::vector<std::shared_ptr<GameData>> games(count);
    auto bind = [&](size_t from, size_t to) {
        // Each run fills only its own places of `games`, sized beforehand, and merely reads the
        // content and the mapping, so the runs need no lock. The first bad game ends its run.
        for (size_t i = from; i < to; ++i) {
            const auto& element = elements[i];
            auto cid = ContentfulIdOf(element);
            auto game = std::make_shared<GameData>();
            if (auto status = platform::json::JsonRecord::Read(element, *game); !status)
                ContentError("The game " + cid + " cannot be read: " + status.error());
            // Ids and orders come from the backend's training data only, never from the archive.
            const auto& ids = Mapped(mapping, cid);
            game->DatabaseId = ids.databaseId;
            game->TrainingSessionId = ids.sessionId;
            game->SortOrder = ids.sortOrder;
            game->TrainingSessionSortOrder = ids.trainingSessionSortOrder;
            // Its media records are its own, and logged by nothing.
            game->InitAssets();
            games[i] = std::move(game);
        }
    };
    // Each game binds on its own, so a large module binds on a few threads, a run of games each.
    // The first failing game in content order gives the error, as a single pass would.
    InParts(count, kGamesPerBindThread, bind);
    // Kinds in content order, so a wrong kind's warning keeps its place in the log.
    for (const auto& game : games)
        game->SetGameType();
    return games;
}

std::vector<std::shared_ptr<TrainingSessionData>>
ModuleContentParser::GroupIntoSessions(const std::vector<std::shared_ptr<GameData>>& games)
{
    std::map<int64_t, std::vector<std::shared_ptr<GameData>>> groups;
    // Grouped by the session's sort order, not its id, and the map hands the groups out ascending:
    // games with the orders 2, 1, 2 give session 1 with one game, then session 2 with two.
    for (const auto& game : games)
        groups[game->TrainingSessionSortOrder].push_back(game);
    std::vector<std::shared_ptr<TrainingSessionData>> sessions;
    for (auto& [order, group] : groups) {
        // Games with equal sort order keep their content order. The session then takes its id from
        // the first game after sorting; a group always has one, since it is created by adding a
        // game.
        std::stable_sort(group.begin(), group.end(),
                         [](const auto& a, const auto& b) { return a->SortOrder < b->SortOrder; });
        auto session = std::make_shared<TrainingSessionData>();
        session->DatabaseId = static_cast<int32_t>(group.front()->TrainingSessionId);
        session->SortOrder = static_cast<int32_t>(order);
        session->Games = std::move(group);
        sessions.push_back(std::move(session));
    }
    return sessions;
}

// Builds the file name from the URL's second path segment and its last part.
// "//host/s1/a2/pic.jpg?fm=jpg&q=50" has the segment "a2"; its last part loses "fm=jpg", then "?",
// "&" and "q=50", which leaves "pic.jpg", so the name is "a2_pic.jpg". The result is empty when
// the path has fewer than two closed segments or the name is no acceptable single path component.
std::string ModuleContentParser::LocalMediaName(std::string_view url)
{
    std::string full = std::string(kDefaultAssetProtocol) + std::string(url);
    // The path: after the scheme's "//" and the host.
    auto hostStart = full.find("//");
    if (hostStart == std::string::npos)
        return {};
    auto pathStart = full.find('/', hostStart + 2);
    if (pathStart == std::string::npos)
        return {};
    // Without a '?' the length becomes huge and substr cuts it to the rest of the text. Dropping
    // the query keeps its slashes from counting as path segments.
    std::string path = full.substr(pathStart, full.find('?', pathStart) - pathStart);
    // "/s1/a2/..." : the second segment.
    auto first = path.find('/', 1);
    if (first == std::string::npos)
        return {};
    auto second = path.find('/', first + 1);
    if (second == std::string::npos)
        return {};
    std::string segment = path.substr(first + 1, second - first - 1);

    std::string withoutFormat(url);
    RemoveAll(withoutFormat, "fm=jpg");
    std::string name = withoutFormat.substr(withoutFormat.rfind('/') + 1);
    // The order matters: "q=50" goes last, after the "&" that separates it from its neighbours has
    // been removed.
    for (std::string_view what : {"?", "&", "q=50"})
        RemoveAll(name, what);
    std::string local = segment + "_" + name;
    if (segment.empty() || name.empty() || !platform::Path::IsSafeComponent(local))
        return {};
    return local;
}

ModuleContentParser::MediaFile ModuleContentParser::ReadMediaFile(std::string_view url,
                                                                  const std::string& folder,
                                                                  const std::vector<std::string>* names)
{
    MediaFile file;
    file.name = LocalMediaName(url);
    auto local = file.name.empty() ? std::nullopt : platform::Path::JoinComponent(folder, file.name);
    // No usable name or path: the kind stays at its default and the path empty.
    if (!local)
        return file;
    // An archive stands for the folder it was extracted to, so the path loses its ".zip". Neither
    // the archive nor the folder is looked for here.
    if (platform::Path::GetExtension(*local).find("zip") != std::string::npos) {
        file.kind = MediaFile::Kind::Archive;
        file.path = *local;
        RemoveAll(file.path, ".zip");
        return file;
    }
    file.path = *local;
    // `names` must be sorted for the binary search. It can only rule a file out cheaply; a listed
    // file is still checked on disk, as it may have gone since the listing. Without a list, the
    // disk check alone decides.
    if ((names && !std::binary_search(names->begin(), names->end(), file.name)) ||
        !platform::File::Exists(*local)) {
        file.kind = MediaFile::Kind::Missing;
        return file;
    }
    // Only pictures are held in memory; the records of any other file read it when asked.
    if (!LocalMediaFiles::HeldInMemory(*local)) {
        file.kind = LocalMediaFiles::Readable(*local) ? MediaFile::Kind::File : MediaFile::Kind::Unreadable;
        return file;
    }
    auto bytes = platform::File::ReadAllBytes(*local);
    if (!bytes) {
        file.kind = MediaFile::Kind::Unreadable;
        return file;
    }
    file.kind = MediaFile::Kind::File;
    // Shared and constant, so all records of the same URL can be handed the one buffer.
    file.bytes = std::make_shared<const platform::Bytes>(std::move(*bytes));
    return file;
}

// Gives the records their data or path. Files that are missing, unreadable or without a usable
// name leave their records untouched.
void ModuleContentParser::SetReadMedia(const AssetDict& assets, const MediaFiles& files)
{
    WithFiles(assets, files, [](const std::string&, const auto& records, const MediaFile& file) {
        for (const auto& record : records) {
            if (file.kind == MediaFile::Kind::Archive)
                record->filePath = file.path;
            else if (file.kind == MediaFile::Kind::File && file.bytes)
                record->SetDataV2(file.bytes, file.path);
            else if (file.kind == MediaFile::Kind::File)
                record->SetLocalFile(file.path);
        }
    });
}

void ModuleContentParser::AddMediaEntries(const AssetDict& assets, const MediaFiles& files,
                                          MediaPlaceholders::Entries& entries)
{
    WithFiles(assets, files, [&](const std::string& url, const auto& records, const MediaFile& file) {
        // The URL's entry ends as its last record, as entering each in turn would leave it.
        if ((file.kind == MediaFile::Kind::Archive || file.kind == MediaFile::Kind::File) &&
            !records.empty()) {
            // In order onto an empty or lower set (a module's games), each at once.
            auto hint = entries.empty() || std::prev(entries.end())->first < url ? entries.end()
                                                                                 : entries.lower_bound(url);
            // An entry already there is replaced. When `entries` collects from two sets, as in
            // ParseModule, a URL found in both ends with the record of the later set.
            entries.insert_or_assign(hint, url, records.back());
        }
    });
}

void ModuleContentParser::LogReadMedia(const AssetDict& assets, const MediaFiles& files,
                                       const AssetDict* earlier)
{
    // A large module's media are mostly missing: their lines are not even written where the log
    // keeps none of them.
    const auto& log = engine::Logger::Instance();
    const bool unusable = log.IsEnabled(engine::LogType::Warning);
    const bool missing = log.IsEnabled(engine::LogType::Log);
    const bool unreadable = log.IsEnabled(engine::LogType::Error);
    if (!unusable && !missing && !unreadable)
        return;
    WithFiles(assets, files, [&](const std::string& url, const auto& records, const MediaFile& file) {
        switch (file.kind) {
        case MediaFile::Kind::Unusable:
            if (unusable)
                Debug::LogWarning("W90310201: A medium has no usable file name: " + url);
            break;
        case MediaFile::Kind::Missing:
            if (missing)
                Debug::Log("<color=red>Missing file : " + file.name + "</color>");
            break;
        case MediaFile::Kind::Unreadable: {
            // An unreadable file is logged once per record, not once per URL: two records here and
            // one under the same URL in `earlier` give three lines. The other kinds log once per
            // URL.
            size_t count = records.size();
            if (earlier)
                if (auto before = earlier->find(url); before != earlier->end())
                    count += before->second.size();
            for (size_t i = 0; unreadable && i < count; ++i)
                Debug::LogError("E90310202: Cannot read the medium " + file.name);
            break;
        }
        case MediaFile::Kind::Archive:
        case MediaFile::Kind::File:
            break;
        }
    });
}

void ModuleContentParser::EnterReadMedia(const AssetDict& assets, const MediaFiles& files,
                                         MediaPlaceholders& media)
{
    LogReadMedia(assets, files);
    MediaPlaceholders::Entries entries;
    AddMediaEntries(assets, files, entries);
    // The entries are gathered first and handed over in a single call rather than one by one.
    media.SetAll(entries);
}

void ModuleContentParser::BindReadMedia(const AssetDict& assets, const MediaFiles& files,
                                        MediaPlaceholders& media)
{
    // The records get their data before the shared map gets the records, so whoever finds one
    // there finds it filled.
    SetReadMedia(assets, files);
    EnterReadMedia(assets, files, media);
}

void ModuleContentParser::BindMedia(const AssetDict& assets, const std::string& folder,
                                    MediaPlaceholders& media)
{
    // Reads one file after another on the calling thread and without a folder listing, unlike
    // ReadMediaFiles.
    MediaFiles files;
    for (const auto& [url, records] : assets)
        files.emplace(url, ReadMediaFile(url, folder));
    BindReadMedia(assets, files, media);
}

// Fails as a whole: a std::exception from any step, including one thrown on another thread, ends
// in a result that holds the error text and nothing else. The shared media map is not touched, so
// the caller still has to enter `mediaEntries`.
ModuleContentParser::ParsedModule ModuleContentParser::ParseModule(const ModuleInput& input)
{
    ParsedModule parsed;
    try {
        // The archive's content file, when it is there, parses while the answer does.
        std::optional<std::future<nlohmann::json>> fileContent;
        if (platform::Path::IsSafeComponent(input.extModuleId + ".json")) {
            auto file = platform::Path::Combine(input.assetsFolder, input.extModuleId + ".json");
            if (platform::File::Exists(file))
                fileContent = std::async(std::launch::async, [file] {
                    auto text = platform::File::ReadAllText(file);
                    if (!text)
                        throw std::runtime_error("E90310207: The module content file cannot be read");
                    return ParseJson(*text, "The module content file");
                });
        }
        struct Trees {
            nlohmann::json answer;
            nlohmann::json file;
        };
        auto trees = std::make_shared<Trees>();
        // The result shares ownership of both trees, so they are not torn down when this block
        // ends but when the last holder lets go. After a failure the reset in the catch block
        // releases them.
        parsed.spentTrees = trees;
        auto& tree = trees->answer;
        tree = ParseJson(input.answer, "The training data");
        if (!tree.is_object() || !tree.contains("elx"))
            throw std::runtime_error("E90310206: The training data has no module content");
        const auto& elx = tree["elx"];
        TrainingModuleData module;
        module.ExtModuleId = input.extModuleId;
        module.DatabaseId = input.databaseId;
        // Taken from the answer even when the games come from the content file, so that file
        // supplies texts and media but no backend ids.
        auto mapping = MappingInfo(module, elx);

        nlohmann::json& fromFile = trees->file;
        // get() rethrows what the reading task threw. A content file that is there but cannot be
        // read or parsed is therefore an error; the answer's own content is used only when no file
        // was found.
        if (fileContent)
            fromFile = fileContent->get();
        const nlohmann::json& content = fileContent ? fromFile : elx;
        auto contentId = ContentModuleId(content);
        // Stops content whose module id is not a key of the answer's mapping before any game is
        // bound.
        if (!mapping.contains(contentId))
            throw std::runtime_error(contentId + " is invalid id");

        auto games = ReadGames(content, mapping);
        parsed.gameAssets = AssetsByUrl(games, input.moduleMediaUrls);
        parsed.gameFiles = ReadMediaFiles(parsed.gameAssets, input.assetsFolder);
        SetReadMedia(parsed.gameAssets, parsed.gameFiles);
        AddMediaEntries(parsed.gameAssets, parsed.gameFiles, parsed.mediaEntries);

        // The optional stays engaged after get(), so this still asks whether a content file was
        // found. Missions are read only when the answer itself supplied the content.
        if (!fileContent && tree.contains("alx") && tree["alx"].is_array()) {
            auto missions = std::make_shared<MissionsModel>(input.dataFolder, input.tag + "-ALX.zarvo");
            if (auto status = platform::json::JsonRecord::ReadValue(tree["alx"], missions->listMissionModel);
                !status)
                throw std::runtime_error("E90310208: The missions cannot be read: " + status.error());
            for (const auto& mission : missions->listMissionModel) {
                if (!mission)
                    continue;
                if (!mission->ShortDescriptionImageUrl.empty())
                    if (auto background = mission->BackgroundImageData())
                        parsed.missionAssets[background->url].push_back(background);
                for (const auto& task : mission->tasks)
                    for (const auto& record : CoreMediaRecords::TaskRecords(task.get()))
                        parsed.missionAssets[record->url].push_back(record);
            }
            // Mission media lie in the missions' own folder, not in the module's assets folder,
            // hence a second set of assets and files.
            parsed.missionFiles = ReadMediaFiles(parsed.missionAssets, missions->MissionsDirPath);
            SetReadMedia(parsed.missionAssets, parsed.missionFiles);
            AddMediaEntries(parsed.missionAssets, parsed.missionFiles, parsed.mediaEntries);
            parsed.missions = std::move(missions);
            parsed.kept.Copy(parsed.missions);
        }
        // The sessions share the game objects whose media records were filled above, so the copies
        // taken next are of games with their media already set.
        parsed.sessions = GroupIntoSessions(games);
        KeepCopies(parsed.sessions, parsed.kept);
    } catch (const std::exception& e) {
        // Drops whatever was built so far, so a caller cannot mistake half a module for a parsed
        // one.
        parsed = ParsedModule{};
        parsed.error = e.what();
    }
    return parsed;
}

} // namespace model
