/*
 * Keeps one JSON progress document per user in the backend state and applies game scores,
 * feedback, module flags and completed mission tasks to it. Those edits go through ChangeProgress,
 * which reads the document, changes it and writes it back in one batch. Handlers that also store a
 * record of their own call it from inside their batch, so record and progress are written
 * together. Feedback names a game by content id, so SetGameIds has to supply the matching numeric
 * ids before feedback can reach the progress; _mutex guards that map.
 */
#include "devserver/ProgressRoutes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace devserver {

namespace {

// The order of these two matters: PlayGame keeps the larger status with std::max and counts a game
// as played from kGamePlayed up, so passed must stay above played.
constexpr int kGamePlayed = 1;
constexpr int kGamePassed = 2;
constexpr int kModuleStarted = 1;
constexpr int kModuleCompleted = 2;

Response BadRequest(const std::string& message)
{
    return Response::Json(nlohmann::json{{"message", message}}.dump(), 400);
}

// Keys of the backend's answers are matched without regard to case by the client, and sent as
// the records declare them.
const nlohmann::json* Find(const nlohmann::json& object, const std::string& key)
{
    // The pointer refers into the object passed in, so it is good only while that object lives and
    // is not changed.
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

ProgressRoutes::ProgressRoutes(DevServer& server, std::string basePath, std::shared_ptr<BackendState> state)
    : _server(server), _base(std::move(basePath)), _state(std::move(state))
{
    _server.Route("GET", _base + "v3/UserProgress/Progress", [this](const Request& request) {
        return Response::Json(Progress(request.Param("userGuid")).dump());
    });
    _server.Route("POST", _base + "UserScores/NewScoresBaseContentful",
                  [this](const Request& request) { return PostScores(request); });
    _server.Route("POST", _base + "UserFeedbacks", [this](const Request& request) {
        // With exceptions turned off, a malformed body parses to a discarded value, which is not
        // an object, so it gets the same 400.
        auto record = nlohmann::json::parse(request.body, nullptr, false);
        if (!record.is_object())
            return BadRequest("The feedback is not a JSON object");
        // The answer to "was it helpful" is kept with the game's progress, so it is asked once.
        auto* user = Find(record, "UserId");
        auto* game = Find(record, "ExternalGameId");
        auto* useful = Find(record, "Useful");
        const std::string userId = user && user->is_string() ? user->get<std::string>() : std::string();
        // Stays empty when the content id is not in _gameIds; the feedback is then stored but no
        // progress changes. The lock covers just this lookup and is released before the batch
        // starts.
        std::optional<long long> gameId;
        if (game && game->is_string()) {
            std::lock_guard lock(_mutex);
            if (auto id = _gameIds.find(game->get<std::string>()); id != _gameIds.end())
                gameId = id->second;
        }
        _state->Batch([&] {
            // Stored as sent, under an empty user id when "UserId" is missing or not text. The
            // body has already parsed as an object, so Feedbacks can parse it again.
            _state->Append(BackendState::List::Feedbacks, userId, 0, request.body);
            if (!userId.empty() && gameId && useful && useful->is_number_integer())
                ChangeProgress(userId, [&](nlohmann::json& progress) {
                    SetFeedback(progress, *gameId, useful->get<int>());
                });
        });
        return Response::Text("Success");
    });
    _server.Route("POST", _base + "v2/UserModuleProcesses/AddModuleProcess",
                  [this](const Request& request) { return ModuleProcess(request, true); });
    _server.Route("PUT", _base + "v2/UserModuleProcesses/UpdateModuleProcess",
                  [this](const Request& request) { return ModuleProcess(request, false); });
    // Each pair is a flag and the request parameter holding its value: a PUT to
    // "Users/TermsAndPolicy" with accepted "true" stores "true" under "TermsAndPolicy", which
    // ProfileFlag reads back. The handler owns copies of both strings because it runs after the
    // loop variables are gone.
    for (auto [flag, param] : {std::pair{"FirstTimePlay", "finished"},
                               {"FTXMinigameCoachMark", "finished"},
                               {"FTXRoleplayAwardCoachMark", "finished"},
                               {"TermsAndPolicy", "accepted"},
                               {"ProfilePicture", "pictureContentfulId"}}) {
        _server.Route("PUT", _base + "Users/" + flag,
                      [this, flag = std::string(flag), param = std::string(param)](const Request& request) {
                          _state->Put(BackendState::Entry::ProfileFlag, request.Param("extUserId"), flag,
                                      request.Param(param));
                          return Response::Text("Success");
                      });
    }
}

void ProgressRoutes::SetGameIds(std::map<std::string, long long> byContentId)
{
    std::lock_guard lock(_mutex);
    _gameIds = std::move(byContentId);
}

// Sets the status on every game with this id, in whatever program, module or session it appears.
// Values other than 1 and 2 leave the progress as it was.
void ProgressRoutes::SetFeedback(nlohmann::json& progress, long long gameId, int useful)
{
    if (useful != 1 && useful != 2)
        return;
    // Without this test, operator[] below would add a null "ProgramsInProgress" to a document that
    // has none.
    if (!progress.contains("ProgramsInProgress"))
        return;
    for (auto& program : progress["ProgramsInProgress"])
        for (auto& module : program["ModulesInProgress"])
            for (auto& session : module["SessionProgresses"])
                for (auto& game : session["GameProgresses"])
                    if (game.value("GameId", -1LL) == gameId)
                        game["FeedbackStatus"] = useful;
}

namespace {

// Walks the whole document, through arrays and objects at any depth, until it meets a
// "MissionsProgress" array, and marks the task in each mission there. The walk does not go deeper
// inside such an array.
void CompleteIn(nlohmann::json& node, long long taskId)
{
    if (node.is_array()) {
        for (auto& item : node)
            CompleteIn(item, taskId);
        return;
    }
    if (!node.is_object())
        return;
    for (auto& [key, value] : node.items()) {
        if (key != "MissionsProgress" || !value.is_array()) {
            CompleteIn(value, taskId);
            continue;
        }
        for (auto& mission : value) {
            auto tasks = mission.find("tasks");
            if (tasks == mission.end() || !tasks->is_array())
                continue;
            // A mission with an empty task list is never completed here. With tasks 7 and 8,
            // completing 7 leaves the mission open until 8 is marked as well; "Completed" is only
            // ever set to true, not cleared.
            bool all = !tasks->empty();
            for (auto& task : *tasks) {
                if (task.value("TaskId", 0LL) == taskId)
                    task["Completed"] = true;
                all = all && task.value("Completed", false);
            }
            if (all)
                mission["Completed"] = true;
        }
    }
}

} // namespace

void ProgressRoutes::CompleteMissionTask(const std::string& userId, long long taskId)
{
    ChangeProgress(userId, [&](nlohmann::json& progress) { CompleteIn(progress, taskId); });
}

void ProgressRoutes::SetProgress(const std::string& userId, nlohmann::json progress)
{
    _state->Put(BackendState::Document::Progress, userId, 0, progress.dump());
}

// A user with nothing stored gets an empty object, which is why the editing methods test for
// "ProgramsInProgress" before they use it.
nlohmann::json ProgressRoutes::Progress(const std::string& userId) const
{
    auto text = _state->Get(BackendState::Document::Progress, userId);
    return text ? nlohmann::json::parse(*text) : nlohmann::json::object();
}

// Read, change and write share one batch, so an edit works on the document it replaces. It is also
// called from inside other batches, so Batch has to allow nesting. The document is written back
// even when the change did nothing, which stores "{}" for a user who had none.
void ProgressRoutes::ChangeProgress(const std::string& userId,
                                    const std::function<void(nlohmann::json&)>& change)
{
    _state->Batch([&] {
        nlohmann::json progress = Progress(userId);
        change(progress);
        SetProgress(userId, std::move(progress));
    });
}

namespace {

std::vector<nlohmann::json> Parsed(const std::vector<std::string>& texts)
{
    std::vector<nlohmann::json> out;
    for (const auto& text : texts)
        out.push_back(nlohmann::json::parse(text));
    return out;
}

} // namespace

std::vector<nlohmann::json> ProgressRoutes::Scores(const std::string& userId) const
{
    return Parsed(_state->Scores(userId));
}

std::vector<nlohmann::json> ProgressRoutes::Feedbacks() const
{
    return Parsed(_state->AllItems(BackendState::List::Feedbacks));
}

std::string ProgressRoutes::ProfileFlag(const std::string& userId, const std::string& flag) const
{
    return _state->Get(BackendState::Entry::ProfileFlag, userId, flag).value_or("");
}

namespace {

// What names one scored item of a play: its game, its question (the record's content id) and the
// play's completion time. A record without all three is never taken for another.
std::optional<BackendState::ScoreKey> KeyOf(const nlohmann::json& score)
{
    auto* game = Find(score, "GameID");
    auto* question = Find(score, "GameContentfulId");
    auto* time = Find(score, "GameCompletedTime");
    if (!game || !game->is_number_integer() || !question || !question->is_string() || !time ||
        !time->is_number_integer())
        return std::nullopt;
    return BackendState::ScoreKey{game->get<long long>(), question->get<std::string>(),
                                  time->get<long long>()};
}

// Whole percent of part out of whole, halves to the even neighbour; 0 out of nothing.
int HalfEvenPercent(long long part, long long whole)
{
    if (whole <= 0)
        return 0;
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // number: 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives 38.
    return static_cast<int>(std::nearbyint(100.0 * static_cast<double>(part) / static_cast<double>(whole)));
}

} // namespace

Response ProgressRoutes::PostScores(const Request& request)
{
    auto scores = nlohmann::json::parse(request.body, nullptr, false);
    if (!scores.is_array())
        return BadRequest("The scores are not a JSON array");
    // Every element is checked before the batch, so a bad one rejects the request with no score
    // stored.
    for (const auto& score : scores)
        if (!score.is_object())
            return BadRequest("A score is not a JSON object");
    const std::string userId = request.Param("userId");
    // The records of one play share the game and the completion time; a play scores its percentage.
    struct Play {
        long long gameId{0};
        long long raw{0};
        long long max{0};
        bool passed{false};
    };
    size_t dropped = 0;
    _state->Batch([&] {
        // Held means posted by an earlier request: records of this one that look alike all count.
        std::vector<bool> held;
        // This pass has to finish before the first AddScore. If it were merged with the loop
        // below, the second of two alike records in one request would find the first already held
        // and be dropped.
        for (const auto& score : scores) {
            auto key = KeyOf(score);
            held.push_back(key && _state->HoldsScore(userId, *key));
        }
        std::vector<std::pair<std::pair<long long, long long>, Play>> plays;
        for (size_t i = 0; i < scores.size(); ++i) {
            const auto& score = scores[i];
            if (held[i]) {
                ++dropped;
                continue;
            }
            // A record without a full key is stored too, with no key, so posting it again stores
            // it again.
            _state->AddScore(userId, KeyOf(score), score.dump());
            auto* game = Find(score, "GameID");
            // Without a whole-number "GameID" the record stays in the stored scores but cannot
            // count towards a play.
            if (!game || !game->is_number_integer())
                continue;
            // A missing or non-integer member counts as 0, so records of a game without a
            // completion time fall into one play with time 0.
            auto number = [&](const char* key) {
                auto* value = Find(score, key);
                return value && value->is_number_integer() ? value->get<long long>() : 0LL;
            };
            auto* passed = Find(score, "IsGamePassed");
            const std::pair<long long, long long> key{game->get<long long>(), number("GameCompletedTime")};
            auto it = std::find_if(plays.begin(), plays.end(),
                                   [&](const auto& entry) { return entry.first == key; });
            if (it == plays.end()) {
                plays.push_back({key, Play{key.first}});
                it = std::prev(plays.end());
            }
            // Points are summed before the percentage is taken: records of 3 out of 4 and 2 out of
            // 4 make 5 of 8, 62.5, which rounds to 62. One passed record is enough to pass the
            // whole play.
            it->second.raw += number("RawScore");
            it->second.max += number("MaxPossibleRawScore");
            it->second.passed = it->second.passed || (passed && passed->is_boolean() && passed->get<bool>());
        }
        // When every record was dropped there is no play, and the progress document is not
        // rewritten.
        if (!plays.empty())
            ChangeProgress(userId, [&](nlohmann::json& progress) {
                for (const auto& [key, play] : plays)
                    // A score that did not pass still means the game was played.
                    PlayGame(progress, play.gameId, HalfEvenPercent(play.raw, play.max), play.passed);
            });
    });
    // Dropped records do not make the request fail: a client that repeats a post still hears
    // "Success", and the count goes into the log note.
    Response answer = Response::Text("Success");
    if (dropped > 0)
        answer.logNote = "dropped " + std::to_string(dropped) + " of " + std::to_string(scores.size()) +
                         " score records: held already (same trainee, game, question and completion time)";
    return answer;
}

// A played game keeps its best status and percentage. A session completes once every game is at least
// played and its role-play (its first game) is passed; a module completes with all its sessions,
// and is started as soon as one game is played.
void ProgressRoutes::PlayGame(nlohmann::json& progress, long long gameId, int percent, bool passed)
{
    if (!progress.contains("ProgramsInProgress"))
        return;
    for (auto& program : progress["ProgramsInProgress"])
        for (auto& module : program["ModulesInProgress"]) {
            // Limits the status change to modules that contain the game; otherwise any score would
            // mark unplayed modules as started.
            bool touched = false;
            for (auto& session : module["SessionProgresses"]) {
                for (auto& game : session["GameProgresses"])
                    if (game.value("GameId", -1LL) == gameId) {
                        // Taking the larger value keeps a worse replay from undoing progress: a
                        // game passed at 80 and then failed at 40 stays passed with 80.
                        game["ProgressStatus"] =
                            std::max(game.value("ProgressStatus", 0), passed ? kGamePassed : kGamePlayed);
                        game["HighestScore"] = std::max(game.value("HighestScore", 0), percent);
                        touched = true;
                    }
                auto& games = session["GameProgresses"];
                bool allPlayed = !games.empty();
                for (const auto& game : games)
                    allPlayed = allPlayed && game.value("ProgressStatus", 0) >= kGamePlayed;
                // With statuses 2 and 1 the session completes; with 1 and 2 it does not, since the
                // first game was only played. The result is worked out again for each session,
                // including those without the played game.
                bool rolePlayPassed = !games.empty() && games[0].value("ProgressStatus", 0) == kGamePassed;
                session["IsCompleted"] = allPlayed && rolePlayPassed;
            }
            if (!touched)
                continue;
            // A module without sessions never counts as done, although the loop below would find
            // nothing to object to.
            bool allDone = !module["SessionProgresses"].empty();
            for (const auto& session : module["SessionProgresses"])
                allDone = allDone && session.value("IsCompleted", false);
            module["ProgressStatus"] = allDone ? kModuleCompleted : kModuleStarted;
        }
}

// Serves both routes: with create set, a process that exists is refused with 400; without it, one
// that does not exist is refused with 404. In both cases the body's flags are then copied into the
// progress.
Response ProgressRoutes::ModuleProcess(const Request& request, bool create)
{
    auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("moduleId") || !body["moduleId"].is_number_integer() ||
        !body.contains("userId") || !body["userId"].is_string())
        return BadRequest("The module process needs moduleId and userId");
    const std::string userId = body["userId"].get<std::string>();
    const long long moduleId = body["moduleId"].get<long long>();
    // A return inside the batch leaves only the lambda, so the refusal is carried out here and
    // answered afterwards. Checking and storing in one batch keeps the existence test valid until
    // the Put.
    std::optional<Response> refusal;
    _state->Batch([&] {
        bool exists =
            _state->Get(BackendState::Entry::ModuleProcess, userId, std::to_string(moduleId)).has_value();
        if (create && exists) {
            refusal = BadRequest("The module process exists already");
            return;
        }
        if (!create && !exists) {
            refusal = Response::Json(R"({"message":"No module process"})", 404);
            return;
        }
        // The entry's presence is what counts, as the test above looks only at has_value, so its
        // text is empty.
        _state->Put(BackendState::Entry::ModuleProcess, userId, std::to_string(moduleId), "");
        // Copies the four flags to the progress names, which start with a capital. A flag that is
        // absent or not a boolean keeps its earlier value, so an update may send just the one that
        // changed; false is copied like true.
        ChangeProgress(userId, [&](nlohmann::json& progress) {
            if (!progress.contains("ProgramsInProgress"))
                return;
            for (auto& program : progress["ProgramsInProgress"])
                for (auto& module : program["ModulesInProgress"])
                    if (module.value("ModuleId", -1LL) == moduleId)
                        for (auto [from, to] : {std::pair{"isModuleBriefShowed", "IsModuleBriefShowed"},
                                                {"isModuleTrailerPlayed", "IsModuleTrailerPlayed"},
                                                {"isModulePreSurveyShowed", "IsModulePreSurveyShowed"},
                                                {"isModulePostSurveyShowed", "IsModulePostSurveyShowed"}})
                            if (body.contains(from) && body[from].is_boolean())
                                module[to] = body[from];
        });
    });
    if (refusal)
        return *refusal;
    return Response::Text("Success");
}

} // namespace devserver
