/*
 * Answers the HTTP routes for a trainee's tasks, notes, surveys, mission data, messages, profile
 * and virtual-coach records. The constructor ties path prefixes to handlers; a handler splits the
 * rest of the path, decodes the user id, checks its input and then reads or writes JSON text in
 * the backend state. Surveys differ: they sit in a map of this object, guarded by _mutex. A POST
 * of mission data does the most, since it stores the record, completes the task, may file a note
 * and calls OnTaskCompleted, all in one batch.
 */
#include "devserver/MissionRoutes.h"

#include "devserver/ContentArchive.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace devserver {

namespace {

// "a%20b" gives "a b", and '+' becomes a space. A '%' with fewer than two characters after it, or
// with no hex digit next, is kept as it is.
std::string PercentDecode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            unsigned value = 0;
            if (std::sscanf(text.substr(i + 1, 2).c_str(), "%2x", &value) == 1) {
                out.push_back(static_cast<char>(value));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i] == '+' ? ' ' : text[i]);
    }
    return out;
}

// Empty parts are kept, so there is one part more than there are slashes: "42/Tasks" gives two,
// "42/" gives "42" and "", and an empty text gives one empty part. The handlers tell routes apart
// by this count.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find('/', start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

Response NotFound()
{
    return Response::Json(R"({"message":"Not found"})", 404);
}

Response BadRequest(const std::string& why)
{
    return Response::Json(nlohmann::json{{"message", why}}.dump(), 400);
}

// A positive decimal id of under 19 digits, or none.
std::optional<long long> IdOf(const std::string& text)
{
    // Eighteen digits always fit a long long, so stoll cannot overflow. "007" gives 7, while "0"
    // and "-5" give none.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    long long value = std::stoll(text);
    return value > 0 ? std::optional<long long>{value} : std::nullopt;
}

// A flat JSON object of scalars (texts, numbers, flags, nulls), kept in its member order.
std::optional<nlohmann::ordered_json> FlatObject(const std::string& body)
{
    // With exceptions turned off, malformed text yields a discarded value. That is no object, so
    // it is turned down like an array or a bare number.
    auto value = nlohmann::ordered_json::parse(body, nullptr, false);
    if (!value.is_object())
        return std::nullopt;
    for (const auto& [name, member] : value.items())
        if (member.is_structured())
            return std::nullopt;
    return value;
}

} // namespace

// The handlers capture this, so the object must stay alive for as long as the server can call
// them.
MissionRoutes::MissionRoutes(DevServer& server, ContentRoutes& content, std::string basePath,
                             std::shared_ptr<BackendState> state)
    : _server(server), _content(content), _base(std::move(basePath)), _state(std::move(state))
{
    // Each handler keeps its own copy of the prefix, because Answer uses it both to cut the path
    // and to tell the routes' version. The doubled slash in the third makes it a separate route.
    for (std::string prefix : {_base + "v4/User/", _base + "v3/User/", _base + "v4//User/"})
        _server.RoutePrefix("GET", prefix,
                            [this, prefix](const Request& request) { return Answer(prefix, request); });
    for (const char* method : {"GET", "POST", "PUT"})
        _server.RoutePrefix(method, _base + "v4/UserProfile/",
                            [this](const Request& request) { return AnswerProfile(request); });
    _server.RoutePrefix("POST", _base + "v3/User/",
                        [this](const Request& request) { return AnswerPost(request); });
    _server.RoutePrefix("PUT", _base + "v3/User/",
                        [this](const Request& request) { return AnswerPut(request); });
    _server.RoutePrefix("POST", _base + "v3/VirtualCoach/",
                        [this](const Request& request) { return AnswerVirtualCoach(request); });
    _server.RoutePrefix("PUT", _base + "v3/VirtualCoach/",
                        [this](const Request& request) { return AnswerCoachNote(request); });
}

// Saves a record under user and task and returns its id. A record that exists already keeps its id
// and only its body is replaced, so an id handed out earlier stays good; otherwise a new id is
// drawn. The lookup and the write share one batch.
long long MissionRoutes::Store(BackendState::Record kind, const std::string& userId, long long taskId,
                               const nlohmann::ordered_json& record)
{
    long long id = 0;
    _state->Batch([&] {
        auto held = _state->Get(kind, userId, taskId);
        id = held ? held->id : _state->NextRecordId();
        _state->Put(kind, userId, taskId, {id, record.dump()});
    });
    return id;
}

// The list is parsed anew on each call, so a change to the result lasts only if it is written
// back. A user with no stored list gets an empty array.
nlohmann::json MissionRoutes::Tasks(const std::string& userId)
{
    return Parsed(_state->Get(BackendState::Document::Tasks, userId), nlohmann::json::array());
}

// "{id}/UserProfile": the profile as stored, replaced whole by a POST or PUT.
Response MissionRoutes::AnswerProfile(const Request& request)
{
    // "42/UserProfile" is left after the prefix and gives two parts. Decoding comes after the
    // split, so an encoded slash inside the id does not add a part.
    auto parts = Split(request.path.substr(_base.size() + std::string("v4/UserProfile/").size()));
    if (parts.size() != 2 || parts[1] != "UserProfile")
        return NotFound();
    const std::string user = PercentDecode(parts[0]);
    if (request.method == "GET")
        return Response::Json(Profile(user).dump());
    auto profile = FlatObject(request.body);
    if (!profile)
        return BadRequest("The profile must be one flat JSON object");
    SetProfile(user, *profile);
    return Response::Json(profile->dump());
}

// "{id}/MissionData?taskId=" stores the task's mission data; "{id}/Message?userMissionDataId="
// keeps the messages sent for a stored one.
Response MissionRoutes::AnswerPost(const Request& request)
{
    auto parts = Split(request.path.substr(_base.size() + std::string("v3/User/").size()));
    if (parts.size() != 2)
        return NotFound();
    const std::string user = PercentDecode(parts[0]);
    if (parts[1] == "MissionData") {
        auto taskId = IdOf(request.Param("taskId"));
        if (!taskId)
            return BadRequest("A numeric taskId is needed");
        auto data = FlatObject(request.body);
        if (!data)
            return BadRequest("The mission data must be one flat JSON object");
        long long id = 0;
        _state->Batch([&] {
            auto held = _state->Get(BackendState::Record::MissionData, user, *taskId);
            // If the next id is 5, the first post for a task stores "mission_id": "5" inside the
            // body and answers 5. A later post for the same task finds the record and keeps 5.
            id = held ? held->id : _state->NextRecordId();
            (*data)["mission_id"] = std::to_string(id);
            _state->Put(BackendState::Record::MissionData, user, *taskId, {id, data->dump()});
            // The presence of the surveyUrl header alone marks a survey; its value is not looked
            // at.
            FileCompletedTask(user, *taskId, id, *data, request.Header("surveyUrl").has_value());
            // The callback runs inside the batch, and also for a task that is not in the trainee's
            // list.
            if (OnTaskCompleted)
                OnTaskCompleted(user, *taskId);
        });
        // The same id goes out twice, as a number in mission_id and as text in userMissionDataId.
        return Response::Json(
            nlohmann::ordered_json{{"mission_id", id}, {"userMissionDataId", std::to_string(id)}}.dump());
    }
    if (parts[1] == "Message") {
        auto missionDataId = IdOf(request.Param("userMissionDataId"));
        if (!missionDataId)
            return BadRequest("A numeric userMissionDataId is needed");
        // The id has to belong to mission data of this very user; if not, the answer is 404 before
        // the body is parsed.
        if (!_state->HasMissionDataId(user, *missionDataId))
            return NotFound();
        auto messages = nlohmann::ordered_json::parse(request.body, nullptr, false);
        if (!messages.is_array())
            return BadRequest("The messages must be a JSON array");
        // All messages are checked before the first one is stored, so one bad entry leaves nothing
        // behind.
        for (const auto& message : messages)
            if (!message.is_object() || !message.contains("Name") || !message.contains("Message") ||
                !message["Name"].is_string() || !message["Message"].is_string())
                return BadRequest("Every message needs a \"Name\" and a \"Message\" text");
        _state->Batch([&] {
            for (const auto& message : messages)
                _state->Append(BackendState::List::Messages, user, *missionDataId, message.dump());
        });
        return Response::Json(nlohmann::ordered_json{{"sent", messages.size()}}.dump());
    }
    return NotFound();
}

// Marks the task completed in the stored list and, if its kind calls for it, files a note and the
// mission data in the trainee's notes. It reads and rewrites whole documents, which is why
// AnswerPost calls it inside its batch. For a task that is not in the list it changes nothing.
void MissionRoutes::FileCompletedTask(const std::string& userId, long long taskId, long long missionDataId,
                                      const nlohmann::ordered_json& data, bool survey)
{
    auto tasks = Tasks(userId);
    // Points into the local tasks array, so that array must not grow or be moved from while task
    // is in use.
    const nlohmann::json* task = nullptr;
    for (auto& entry : tasks)
        if (entry.value("TaskId", 0LL) == taskId) {
            entry["Completed"] = true;
            task = &entry;
        }
    if (!task)
        return;
    // Written before a list is chosen, so a task that gets no note still counts as completed.
    _state->Put(BackendState::Document::Tasks, userId, 0, tasks.dump());
    const std::string tag = task->value("Tag", "");
    std::vector<std::string> fields;
    // Cuts the tag at underscores: "a_5_1" gives "a", "5" and "1", and an empty tag gives one
    // empty field.
    for (size_t start = 0;;) {
        const size_t end = tag.find('_', start);
        fields.push_back(tag.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // A survey goes to Survey whatever its tag says. Otherwise the third field decides: "a_5_3"
    // goes to Reviews, "a_5_4" to Meetings and "a_5_1" to Actions, but "a_2_1" gets no note
    // because Actions also needs a 5 in the second field.
    const char* list = nullptr;
    if (survey)
        list = "Survey";
    else if (fields.size() >= 3 && fields[2] == "3")
        list = "Reviews";
    else if (fields.size() >= 3 && fields[2] == "4")
        list = "Meetings";
    else if (fields.size() >= 3 && fields[1] == "5" && fields[2] == "1")
        list = "Actions";
    if (!list)
        return;
    auto state = Notes(userId);
    // Indexing by name throws on a JSON array or scalar, so notes of any other shape start again
    // as an empty object.
    if (!state.is_object())
        state = nlohmann::json::object();
    // A list that does not exist yet is created here as null and then turned into an array.
    auto& notes = state[list];
    if (!notes.is_array())
        notes = nlohmann::json::array();
    // The id is text in a note but a number in the task list, so the comparison below is between
    // texts.
    nlohmann::json note{{"TaskId", std::to_string(taskId)},
                        {"Url", task->value("Url", "")},
                        {"Tag", tag},
                        {"Name", task->value("TaskName", "")},
                        {"MissionName", task->value("MissionName", "")}};
    // Drops an earlier note for the same task and puts the new one last: with notes for 3, 7 and
    // 9, completing 7 again leaves 3, 9, 7.
    nlohmann::json kept = nlohmann::json::array();
    for (auto& n : notes)
        if (n.value("TaskId", "") != note["TaskId"])
            kept.push_back(std::move(n));
    kept.push_back(std::move(note));
    notes = std::move(kept);
    // The data is filed under its record id, not the task id. Going through text converts the
    // ordered JSON to the plain type, which sorts members by name.
    state["userMissionData"][std::to_string(missionDataId)] = nlohmann::json::parse(data.dump());
    SetNotes(userId, std::move(state));
}

// "{id}/MissionData?taskId=&missionId=": an edit of the task's stored mission data.
Response MissionRoutes::AnswerPut(const Request& request)
{
    auto parts = Split(request.path.substr(_base.size() + std::string("v3/User/").size()));
    if (parts.size() != 2 || parts[1] != "MissionData")
        return NotFound();
    auto taskId = IdOf(request.Param("taskId"));
    if (!taskId)
        return BadRequest("A numeric taskId is needed");
    auto data = FlatObject(request.body);
    if (!data)
        return BadRequest("The mission data must be one flat JSON object");
    // The record is found by user and task, and a task without one gets a new record. Unlike the
    // POST, this neither completes the task nor files a note.
    SetMissionData(PercentDecode(parts[0]), *taskId, *data);
    // Read back from the state, so that the answer includes the mission_id that SetMissionData put
    // in.
    return Response::Json(MissionData(PercentDecode(parts[0]), *taskId).dump());
}

// "{id}?taskId=": the record of one virtual-coach conversation.
Response MissionRoutes::AnswerVirtualCoach(const Request& request)
{
    auto parts = Split(request.path.substr(_base.size() + std::string("v3/VirtualCoach/").size()));
    if (parts.size() != 1)
        return NotFound();
    auto taskId = IdOf(request.Param("taskId"));
    if (!taskId)
        return BadRequest("A numeric taskId is needed");
    auto data = FlatObject(request.body);
    if (!data)
        return BadRequest("The record must be one flat JSON object");
    // The body is stored just as it was sent; unlike mission data, it does not get the id written
    // into it.
    long long id = Store(BackendState::Record::VirtualCoach, PercentDecode(parts[0]), *taskId, *data);
    return Response::Json(nlohmann::ordered_json{{"mission_id", id}}.dump());
}

// "{id}?dataId=": the trainee's edit of one coach note, any JSON object.
Response MissionRoutes::AnswerCoachNote(const Request& request)
{
    auto parts = Split(request.path.substr(_base.size() + std::string("v3/VirtualCoach/").size()));
    if (parts.size() != 1)
        return NotFound();
    auto dataId = IdOf(request.Param("dataId"));
    if (!dataId)
        return BadRequest("A numeric dataId is needed");
    auto note = nlohmann::ordered_json::parse(request.body, nullptr, false);
    if (!note.is_object())
        return BadRequest("The note must be one JSON object");
    // The dataId is itself the key, so no record id is drawn, and a second edit replaces the whole
    // note.
    _state->Put(BackendState::Document::CoachNote, PercentDecode(parts[0]), *dataId, note.dump());
    return Response::Json(nlohmann::ordered_json{{"mission_id", *dataId}}.dump());
}

// Serves the GET routes below the three User prefixes. The prefix gives the version, then the
// count and names of the parts choose the answer: "42/Tasks" and "42/MissionData/7" under v4,
// "42/Notes" under v3, "42/Surveys/7" under both, and "42/Notes/3" under the doubled slash. Other
// paths get 404.
Response MissionRoutes::Answer(const std::string& prefix, const Request& request)
{
    auto parts = Split(request.path.substr(prefix.size()));
    if (parts.size() < 2)
        return NotFound();
    std::string user = PercentDecode(parts[0]);
    bool v3 = prefix == _base + "v3/User/";
    bool v4Notes = prefix == _base + "v4//User/";
    if (!v3 && !v4Notes && parts.size() == 2 && parts[1] == "Tasks")
        return Response::Json(Tasks(user).dump());
    if (v3 && parts.size() == 2 && parts[1] == "Notes")
        return Response::Json(Notes(user).dump());
    if (!v3 && !v4Notes && parts.size() == 3 && parts[1] == "MissionData") {
        auto taskId = IdOf(parts[2]);
        if (!taskId)
            return NotFound();
        // A task without stored data is answered with an empty object, not with 404.
        auto held = _state->Get(BackendState::Record::MissionData, user, *taskId);
        return Response::Json(held ? held->body : "{}");
    }
    if (!v4Notes && parts.size() == 3 && parts[1] == "Surveys")
        return AnswerSurvey(user, v3, parts[2], request);
    if (v4Notes && parts.size() == 3 && parts[1] == "Notes") {
        long long moduleId = std::atoll(parts[2].c_str());
        return Response::Json(
            _state->Get(BackendState::Document::ModuleNotes, user, moduleId).value_or("{}"));
    }
    return NotFound();
}

// Looks in three places in turn: the answers per task and mission, the answer set for the task
// alone, and finally an empty result list, which any valid task id gets.
Response MissionRoutes::AnswerSurvey(const std::string& user, bool v3, const std::string& task,
                                     const Request& request)
{
    // Held until the response is built, because state refers into the map that the setters change.
    std::lock_guard lock(_mutex);
    // Adds an empty entry for a user without one, so the lookups below need no special case.
    const auto& state = _surveys[user];
    // The sample world's answer for the task and mission first, then one set for the task.
    auto version = state.answers.find(v3 ? "v3" : "v4");
    // Task 12 with mission 5 is looked up as "12/5" below "v3" or "v4". This comes before the id
    // check, so the task text need not be a number to match here.
    const std::string key = task + "/" + request.Param("missionId");
    if (version != state.answers.end() && version->is_object() && version->contains(key)) {
        // A null answer stands for a pair the backend does not find.
        if ((*version)[key].is_null())
            return NotFound();
        return Response::Json((*version)[key].dump());
    }
    auto taskId = IdOf(task);
    if (!taskId)
        return NotFound();
    auto it = state.byTask.find(*taskId);
    // The stored text goes out unchanged, the same for both versions.
    if (it != state.byTask.end())
        return Response::Json(it->second);
    return Response::Json(nlohmann::ordered_json{
        {"taskId", *taskId}, {"version", v3 ? 3 : 4}, {"results", nlohmann::json::array()}}
                              .dump());
}

// Replaces the whole list. The 0 fills the key's number for documents that a user has just one of.
void MissionRoutes::SetTasks(const std::string& userId, nlohmann::json tasks)
{
    _state->Put(BackendState::Document::Tasks, userId, 0, tasks.dump());
}

// Matches by ContentfulId and not by TaskId, so several tasks can be marked at once. It files no
// note and does not call OnTaskCompleted. Reading and writing back share one batch.
void MissionRoutes::CompleteTask(const std::string& userId, const std::string& contentfulId)
{
    _state->Batch([&] {
        auto tasks = Tasks(userId);
        for (auto& task : tasks)
            if (task.value("ContentfulId", "") == contentfulId)
                task["Completed"] = true;
        SetTasks(userId, std::move(tasks));
    });
}

void MissionRoutes::SetNotes(const std::string& userId, nlohmann::json notes)
{
    _state->Put(BackendState::Document::Notes, userId, 0, notes.dump());
}

// Kept apart from the document of SetNotes, with one document for each module; the GET route with
// the doubled slash serves it.
void MissionRoutes::SetNotesV4(const std::string& userId, long long moduleId, nlohmann::json notes)
{
    _state->Put(BackendState::Document::ModuleNotes, userId, moduleId, notes.dump());
}

nlohmann::json MissionRoutes::Notes(const std::string& userId)
{
    return Parsed(_state->Get(BackendState::Document::Notes, userId), nlohmann::json::object());
}

// The answer is served later without being parsed, so it must already be valid JSON text.
void MissionRoutes::SetSurveys(const std::string& userId, long long taskId, std::string answer)
{
    std::lock_guard lock(_mutex);
    _surveys[userId].byTask[taskId] = std::move(answer);
}

void MissionRoutes::SetProfile(const std::string& userId, nlohmann::ordered_json profile)
{
    _state->Put(BackendState::Document::MissionProfile, userId, 0, profile.dump());
}

nlohmann::ordered_json MissionRoutes::Profile(const std::string& userId)
{
    return Parsed(_state->Get(BackendState::Document::MissionProfile, userId),
                  nlohmann::ordered_json::object());
}

// Follows the same id rule as the POST: a stored record keeps its id, a new one draws the next.
// Data that is no object cannot hold a mission_id and is stored without it.
void MissionRoutes::SetMissionData(const std::string& userId, long long taskId, nlohmann::ordered_json data)
{
    _state->Batch([&] {
        auto held = _state->Get(BackendState::Record::MissionData, userId, taskId);
        const long long id = held ? held->id : _state->NextRecordId();
        if (data.is_object())
            data["mission_id"] = std::to_string(id);
        _state->Put(BackendState::Record::MissionData, userId, taskId, {id, data.dump()});
    });
}

// Gives a null value when nothing is stored, where the GET route answers "{}".
nlohmann::ordered_json MissionRoutes::MissionData(const std::string& userId, long long taskId)
{
    auto held = _state->Get(BackendState::Record::MissionData, userId, taskId);
    return held ? nlohmann::ordered_json::parse(held->body) : nlohmann::ordered_json();
}

// Messages are stored one by one as JSON text, and this puts them together into an array, which is
// empty if there are none.
nlohmann::ordered_json MissionRoutes::Messages(const std::string& userId, long long missionDataId)
{
    auto messages = nlohmann::ordered_json::array();
    for (const auto& text : _state->Items(BackendState::List::Messages, userId, missionDataId))
        messages.push_back(nlohmann::ordered_json::parse(text));
    return messages;
}

// Replaces all of the user's answers per task and mission. Those from SetSurveys stay, and serve
// the pairs not found here.
void MissionRoutes::SetSurveyAnswers(const std::string& userId, nlohmann::json answers)
{
    std::lock_guard lock(_mutex);
    _surveys[userId].answers = std::move(answers);
}

// A null value means that the trainee has not saved this note.
nlohmann::ordered_json MissionRoutes::CoachNote(const std::string& userId, long long dataId)
{
    return Parsed(_state->Get(BackendState::Document::CoachNote, userId, dataId), nlohmann::ordered_json());
}

nlohmann::ordered_json MissionRoutes::VirtualCoachRecord(const std::string& userId, long long taskId)
{
    auto held = _state->Get(BackendState::Record::VirtualCoach, userId, taskId);
    return held ? nlohmann::ordered_json::parse(held->body) : nlohmann::ordered_json();
}

// Packs tasks.json and the given files into one archive built with the password, and returns the
// path at which it is served. No slash is added after archiveBase, so it must end with one:
// "archives/" and "en" give "archives/en/tasks.zip".
std::string MissionRoutes::PublishTasksArchive(const std::string& archiveBase, const std::string& language,
                                               const nlohmann::json& tasks,
                                               const std::vector<std::pair<std::string, std::string>>& files,
                                               const std::string& password)
{
    std::vector<ContentArchive::Entry> entries{{"tasks.json", tasks.dump()}};
    for (auto& [name, data] : files)
        entries.push_back({name, data});
    std::string path = archiveBase + language + "/tasks.zip";
    _content.ServeArchive(path, ContentArchive::Build(entries, password));
    return path;
}

} // namespace devserver
