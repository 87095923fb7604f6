/*
 * Loads a module's games and media one request at a time instead of from an archive.
 * DownloadOrLoadModule asks the backend for the training data, OnTrainingData parses it and
 * requests each medium not yet known, OnMedium stores what arrives, and Finish groups the games
 * into sessions and saves. A problem on the way ends in Fail, which offers a retry from the start.
 * The steps share one set of load state, so each callback carries the number of its load and
 * compares it with the current one, and reaches the object through a weak pointer.
 */
#include "model/core/ModuleRestRoad.h"

#include "engine/Debug.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/RequestFailure.h"
#include "platform/json/JsonRecord.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace model {

using engine::Debug;

namespace {

// Thrown while an answer is parsed; OnTrainingData catches it and turns it into a BadAnswer
// failure.
[[noreturn]] void ContentError(const std::string& message)
{
    throw std::runtime_error("E90310230: " + message);
}

// A value that may come as the JSON text of itself (older answers carry games as escaped text).
nlohmann::json Unwrapped(const nlohmann::json& value, const char* what)
{
    // Only one layer of text is removed: a game that is still no object afterwards is refused by
    // the caller.
    if (!value.is_string())
        return value;
    return ModuleContentParser::ParseJson(value.get_ref<const std::string&>(), what);
}

// The id as text, whether it came as 12 or "12". A missing id or one of another type gives an
// empty text, which matches no module and so fails the caller's check.
std::string ModuleIdText(const nlohmann::json& value)
{
    auto it = value.find("databaseId");
    if (it == value.end())
        return {};
    if (it->is_number_integer())
        return std::to_string(it->get<int64_t>());
    return it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

ModuleRestRoad::ModuleRestRoad(const CoreSettings& settings, CoreContent& content, CoreGameStore& store,
                               std::weak_ptr<CoreGameSession> session, std::shared_ptr<const Backend> backend,
                               std::shared_ptr<MediaPlaceholders> media, std::function<void(float)> progress)
    : _settings(settings), _content(content), _store(store), _session(std::move(session)),
      _backend(std::move(backend)), _media(std::move(media)), _progress(std::move(progress))
{}

void ModuleRestRoad::DownloadOrLoadModule(const std::shared_ptr<TrainingModuleData>& module)
{
    // Set before the early returns, so that a module already done or on its way still becomes the
    // current one.
    _content.currentModuleId = module ? module->DatabaseId : -1;
    if (!module)
        return;
    Debug::Log("Download module: " + std::to_string(module->DatabaseId));
    if (module->DownloadContentDone) {
        Debug::Log("Current module already download, do not need call again");
        return;
    }
    // A second call for the module on its way (the loading screen and the chain both ask) waits
    // for the same load.
    if (_inFlight && _moduleId == module->DatabaseId)
        return;
    // A new number makes the callbacks of the load before it stale. If load 1 fetches module 5 and
    // module 8 is opened, load 2 begins, and the training data of load 1 is dropped on arrival.
    const uint64_t load = ++_load;
    _moduleId = module->DatabaseId;
    _inFlight = true;
    _parsed = {};
    const int32_t moduleId = module->DatabaseId;
    auto self = _weakFactory.GetWeakPtr();
    engine::rx::Observable<std::string> answer;
    // Building the URL or starting the request may throw at once. Without Fail here _inFlight
    // would stay true, and later calls for this module would return without loading anything.
    try {
        answer = _backend->Get(_backend->GetModuleTrainingDataUrl(_content.EscapedUserId(), moduleId));
    } catch (...) {
        Fail(moduleId, load, FailureOf(std::current_exception()), FailureText(std::current_exception()));
        return;
    }
    answer.Subscribe(
        [self, moduleId, load](const std::string& text) {
            if (auto* road = self.Get())
                road->OnTrainingData(moduleId, load, text);
        },
        [self, moduleId, load](std::exception_ptr error) {
            if (auto* road = self.Get())
                road->Fail(moduleId, load, FailureOf(error), "training data: " + FailureText(error));
        });
}

ModuleRestRoad::Parsed ModuleRestRoad::ParseAndDownloadModuleAssets(const std::string& moduleResponse,
                                                                    TrainingModuleData& module,
                                                                    bool withBriefs)
{
    Debug::Log("Module response: " + moduleResponse);
    auto tree = ModuleContentParser::ParseJson(moduleResponse, "The training data");
    if (!tree.is_object() || !tree.contains("value") || !tree["value"].is_object())
        ContentError("The training data has no module content");
    const auto& value = tree["value"];
    const std::string id = ModuleIdText(value);
    // Compared as text, so the answer must carry exactly the id of the module that was asked for.
    if (id != std::to_string(module.DatabaseId))
        ContentError(id + " is invalid id");

    Parsed parsed;
    // Records are grouped by URL, so a medium used by three records is one entry here and is
    // downloaded once.
    auto add = [&](const std::shared_ptr<ContentfulAsset>& asset) {
        if (asset && !asset->url.empty())
            parsed.assets[asset->url].push_back(asset);
    };
    if (withBriefs)
        for (const auto& brief : module.Briefs)
            add(brief);
    // The ending image is fetched only for a module that has a video.
    if (!module.VideoUrl.empty()) {
        add(module.VideoData());
        add(module.EndingImageData());
    }
    auto games = value.find("games");
    // Missing or null games are no error: the module then loads with an empty list.
    if (games != value.end() && !games->is_null()) {
        if (!games->is_array())
            ContentError("The module's games are not a list");
        for (const auto& element : *games) {
            nlohmann::json game = Unwrapped(element, "A game");
            if (!game.is_object())
                ContentError("A game is not an object");
            Debug::Log("Download game: " + game.dump());
            // Replaced inside the game before the record is read, so that Read meets the questions
            // as a tree and not as text.
            if (auto questions = game.find("questionsAnswers"); questions != game.end())
                *questions = Unwrapped(*questions, "A game's questions");
            auto record = std::make_shared<GameData>();
            if (auto status = platform::json::JsonRecord::Read(game, *record); !status)
                ContentError("A game cannot be read: " + status.error());
            // The games keep the ids and orders of their own record.
            record->SetGameType();
            record->InitAssets();
            for (const auto& asset : record->GetContentfulAssets())
                add(asset);
            parsed.games.push_back(std::move(record));
        }
    }
    return parsed;
}

void ModuleRestRoad::OnTrainingData(int32_t moduleId, uint64_t load, const std::string& answer)
{
    if (load != _load)
        return;
    auto module = _content.FindModuleById(moduleId);
    if (!module) {
        _inFlight = false;
        return; // the programmes were replaced meanwhile: nothing to fill
    }
    try {
        _parsed = ParseAndDownloadModuleAssets(answer, *module,
                                               _content.guidelinesVersion == GuidelinesVersion::Briefs);
    } catch (const std::exception& e) {
        Fail(moduleId, load, DownloadFailure{DownloadFailureKind::BadAnswer, 0, e.what()}, e.what());
        return;
    }
    // Counts URLs, not records. Both counters must stand before the first request, because
    // OnMedium finishes the load when they meet.
    _mediaTotal = _parsed.assets.size();
    _mediaDone = 0;
    auto self = _weakFactory.GetWeakPtr();
    std::vector<std::string> missing;
    for (const auto& [url, records] : _parsed.assets) {
        // OnMedium registers media under the request URL, so that key is tried first and the plain
        // URL second.
        auto known = _media->GetExisting(_settings.MediaRequestUrl(url));
        if (!known)
            known = _media->GetExisting(url);
        if (known) {
            // Fetched earlier in this session: its file serves these records too.
            for (const auto& record : records)
                if (record != known)
                    record->ShareDataOf(*known);
            ++_mediaDone;
            continue;
        }
        missing.push_back(url);
    }
    // Media already known count at once: with four URLs of which one is known, this reports 0.25
    // before any request.
    Progress(load);
    // With nothing to fetch no OnMedium call would come to end the load, so it ends here.
    if (missing.empty()) {
        Finish(load);
        return;
    }
    for (const auto& url : missing) {
        // The callback holds its own copy of the records, because Fail or a newer load clears
        // _parsed while requests are still running.
        auto records = _parsed.assets[url];
        WebRequestHelper::GetRequest(_settings.MediaRequestUrl(url))
            .Subscribe(
                [self, load, url, records](const WebRequestHelper::Request& download) {
                    if (auto* road = self.Get(); road && download)
                        road->OnMedium(load, url, records, *download);
                },
                [self, moduleId, load, url](std::exception_ptr error) {
                    if (auto* road = self.Get())
                        road->Fail(moduleId, load, FailureOf(error),
                                   "the medium " + url + ": " + FailureText(error));
                });
    }
}

void ModuleRestRoad::OnMedium(uint64_t load, const std::string& url,
                              const std::vector<std::shared_ptr<ContentfulAsset>>& records,
                              const platform::http::WebRequest& download)
{
    // Kept even when its load failed meanwhile: the retry then finds it fetched.
    for (const auto& record : records) {
        record->SetData(download);
        // A failed write is only logged: the record has its data from the download, and the medium
        // still counts as done.
        if (auto status =
                record->WriteFileInSubDir(_settings.modelFolder + "/", CoreSettings::kAssetsDirName);
            !status)
            Debug::LogWarning("W90310231: A medium cannot be kept: " + status.error());
        _media->Set(_settings.MediaRequestUrl(url), record);
    }
    // The counters belong to the current load; a late medium of an earlier one would otherwise
    // finish it too soon.
    if (load != _load || !_inFlight)
        return;
    ++_mediaDone;
    Progress(load);
    if (_mediaDone == _mediaTotal)
        Finish(load);
}

void ModuleRestRoad::Progress(uint64_t load)
{
    if (load != _load)
        return;
    // A load without media reports 1 and avoids dividing zero by zero.
    const float fraction =
        _mediaTotal == 0 ? 1.0f : static_cast<float>(_mediaDone) / static_cast<float>(_mediaTotal);
    Debug::Log("Download module Progress: " + std::to_string(fraction));
    if (_progress)
        _progress(fraction);
}

void ModuleRestRoad::Finish(uint64_t load)
{
    if (load != _load)
        return;
    // Cleared before the lookup, so that a module that has disappeared does not leave the load
    // marked as running.
    _inFlight = false;
    auto module = _content.FindModuleById(_moduleId);
    if (!module)
        return;
    module->TrainingSessions = ModuleContentParser::GroupIntoSessions(_parsed.games);
    // Set only once every medium is in, since DownloadOrLoadModule skips a module that has this
    // flag. The save follows, so that it covers both the sessions and the flag.
    module->DownloadContentDone = true;
    _parsed = {};
    Debug::Log("<b><color=green> Download module: " + module->Name + " done!</color></b>");
    _store.SaveLater();
}

void ModuleRestRoad::Fail(int32_t moduleId, uint64_t load, const DownloadFailure& failure,
                          const std::string& reason)
{
    // One popup per load: the other media of a failed load end unheard.
    if (load != _load || !_inFlight)
        return;
    // The state is reset before the session hears of the failure, because the retry calls
    // DownloadOrLoadModule, which would ignore a module still in flight.
    _inFlight = false;
    // Media requests still running now carry an old number: their files are kept, but they no
    // longer move the progress.
    ++_load;
    _parsed = {};
    Debug::LogError("E90310232: Module " + std::to_string(moduleId) + " cannot be loaded: " + reason);
    auto session = _session.lock();
    if (!session)
        return;
    auto self = _weakFactory.GetWeakPtr();
    session->OnDownloadFailed(failure, [self] {
        auto* road = self.Get();
        if (!road)
            return;
        // The module current when the trainee taps retry.
        road->DownloadOrLoadModule(road->_content.CurrentTrainingModule());
    });
}

} // namespace model
