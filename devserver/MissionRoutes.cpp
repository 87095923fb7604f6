#include "devserver/MissionRoutes.h"

#include "devserver/ContentArchive.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace devserver {

namespace {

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
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    long long value = std::stoll(text);
    return value > 0 ? std::optional<long long>{value} : std::nullopt;
}

// A flat JSON object of scalars (texts, numbers, flags, nulls), kept in its member order.
std::optional<nlohmann::ordered_json> FlatObject(const std::string& body)
{
    auto value = nlohmann::ordered_json::parse(body, nullptr, false);
    if (!value.is_object())
        return std::nullopt;
    for (const auto& [name, member] : value.items())
        if (member.is_structured())
            return std::nullopt;
    return value;
}

} // namespace

MissionRoutes::MissionRoutes(DevServer& server, ContentRoutes& content, std::string basePath)
    : _server(server), _content(content), _base(std::move(basePath))
{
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

long long MissionRoutes::IdFor(std::map<long long, long long>& ids, long long taskId)
{
    auto [it, added] = ids.try_emplace(taskId, _nextId);
    if (added)
        ++_nextId;
    return it->second;
}

// "{id}/UserProfile": the profile as stored, replaced whole by a POST or PUT.
Response MissionRoutes::AnswerProfile(const Request& request)
{
    auto parts = Split(request.path.substr(_base.size() + std::string("v4/UserProfile/").size()));
    if (parts.size() != 2 || parts[1] != "UserProfile")
        return NotFound();
    std::lock_guard lock(_mutex);
    auto& state = _users[PercentDecode(parts[0])];
    if (request.method == "GET")
        return Response::Json(state.profile.dump());
    auto profile = FlatObject(request.body);
    if (!profile)
        return BadRequest("The profile must be one flat JSON object");
    state.profile = std::move(*profile);
    return Response::Json(state.profile.dump());
}

// "{id}/MissionData?taskId=" stores the task's mission data; "{id}/Message?userMissionDataId="
// keeps the messages sent for a stored one.
Response MissionRoutes::AnswerPost(const Request& request)
{
    auto parts = Split(request.path.substr(_base.size() + std::string("v3/User/").size()));
    if (parts.size() != 2)
        return NotFound();
    const std::string user = PercentDecode(parts[0]);
    std::unique_lock lock(_mutex);
    auto& state = _users[user];
    if (parts[1] == "MissionData") {
        auto taskId = IdOf(request.Param("taskId"));
        if (!taskId)
            return BadRequest("A numeric taskId is needed");
        auto data = FlatObject(request.body);
        if (!data)
            return BadRequest("The mission data must be one flat JSON object");
        long long id = IdFor(state.missionIds, *taskId);
        (*data)["mission_id"] = std::to_string(id);
        state.missionData[*taskId] = *data;
        FileCompletedTask(state, *taskId, id, *data, request.Header("surveyUrl").has_value());
        lock.unlock();
        if (OnTaskCompleted)
            OnTaskCompleted(user, *taskId);
        return Response::Json(
            nlohmann::ordered_json{{"mission_id", id}, {"userMissionDataId", std::to_string(id)}}.dump());
    }
    if (parts[1] == "Message") {
        auto missionDataId = IdOf(request.Param("userMissionDataId"));
        if (!missionDataId)
            return BadRequest("A numeric userMissionDataId is needed");
        bool known = false;
        for (const auto& [task, id] : state.missionIds)
            known = known || id == *missionDataId;
        if (!known)
            return NotFound();
        auto messages = nlohmann::ordered_json::parse(request.body, nullptr, false);
        if (!messages.is_array())
            return BadRequest("The messages must be a JSON array");
        for (const auto& message : messages)
            if (!message.is_object() || !message.contains("Name") || !message.contains("Message") ||
                !message["Name"].is_string() || !message["Message"].is_string())
                return BadRequest("Every message needs a \"Name\" and a \"Message\" text");
        auto& kept = state.messages[*missionDataId];
        if (!kept.is_array())
            kept = nlohmann::ordered_json::array();
        for (auto& message : messages)
            kept.push_back(std::move(message));
        return Response::Json(nlohmann::ordered_json{{"sent", messages.size()}}.dump());
    }
    return NotFound();
}

void MissionRoutes::FileCompletedTask(User& state, long long taskId, long long missionDataId,
                                      const nlohmann::ordered_json& data, bool survey)
{
    const nlohmann::json* task = nullptr;
    for (auto& entry : state.tasks)
        if (entry.value("TaskId", 0LL) == taskId) {
            entry["Completed"] = true;
            task = &entry;
        }
    if (!task)
        return;
    const std::string tag = task->value("Tag", "");
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t end = tag.find('_', start);
        fields.push_back(tag.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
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
    if (!state.notes.is_object())
        state.notes = nlohmann::json::object();
    auto& notes = state.notes[list];
    if (!notes.is_array())
        notes = nlohmann::json::array();
    nlohmann::json note{{"TaskId", std::to_string(taskId)},
                        {"Url", task->value("Url", "")},
                        {"Tag", tag},
                        {"Name", task->value("TaskName", "")},
                        {"MissionName", task->value("MissionName", "")}};
    nlohmann::json kept = nlohmann::json::array();
    for (auto& n : notes)
        if (n.value("TaskId", "") != note["TaskId"])
            kept.push_back(std::move(n));
    kept.push_back(std::move(note));
    notes = std::move(kept);
    state.notes["userMissionData"][std::to_string(missionDataId)] = nlohmann::json::parse(data.dump());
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
    std::lock_guard lock(_mutex);
    auto& state = _users[PercentDecode(parts[0])];
    long long id = IdFor(state.missionIds, *taskId);
    (*data)["mission_id"] = std::to_string(id);
    state.missionData[*taskId] = *data;
    return Response::Json(data->dump());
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
    std::lock_guard lock(_mutex);
    auto& state = _users[PercentDecode(parts[0])];
    long long id = IdFor(state.virtualCoachIds, *taskId);
    state.virtualCoach[*taskId] = std::move(*data);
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
    std::lock_guard lock(_mutex);
    _users[PercentDecode(parts[0])].coachNotes[*dataId] = std::move(note);
    return Response::Json(nlohmann::ordered_json{{"mission_id", *dataId}}.dump());
}

Response MissionRoutes::Answer(const std::string& prefix, const Request& request)
{
    auto parts = Split(request.path.substr(prefix.size()));
    if (parts.size() < 2)
        return NotFound();
    std::string user = PercentDecode(parts[0]);
    std::lock_guard lock(_mutex);
    auto& state = _users[user];
    bool v3 = prefix == _base + "v3/User/";
    bool v4Notes = prefix == _base + "v4//User/";
    if (!v3 && !v4Notes && parts.size() == 2 && parts[1] == "Tasks")
        return Response::Json(state.tasks.dump());
    if (v3 && parts.size() == 2 && parts[1] == "Notes")
        return Response::Json(state.notes.dump());
    if (!v3 && !v4Notes && parts.size() == 3 && parts[1] == "MissionData") {
        auto taskId = IdOf(parts[2]);
        if (!taskId)
            return NotFound();
        auto it = state.missionData.find(*taskId);
        return Response::Json(it == state.missionData.end() ? "{}" : it->second.dump());
    }
    if (!v4Notes && parts.size() == 3 && parts[1] == "Surveys") {
        // The sample world's answer for the task and mission first, then one set for the task.
        auto version = state.surveyAnswers.find(v3 ? "v3" : "v4");
        const std::string key = parts[2] + "/" + request.Param("missionId");
        if (version != state.surveyAnswers.end() && version->is_object() && version->contains(key)) {
            // A null answer stands for a pair the backend does not find.
            if ((*version)[key].is_null())
                return NotFound();
            return Response::Json((*version)[key].dump());
        }
        auto taskId = IdOf(parts[2]);
        if (!taskId)
            return NotFound();
        auto it = state.surveys.find(*taskId);
        if (it != state.surveys.end())
            return Response::Json(it->second);
        return Response::Json(nlohmann::ordered_json{
            {"taskId", *taskId}, {"version", v3 ? 3 : 4}, {"results", nlohmann::json::array()}}
                                  .dump());
    }
    if (v4Notes && parts.size() == 3 && parts[1] == "Notes") {
        long long moduleId = std::atoll(parts[2].c_str());
        auto it = state.notesV4.find(moduleId);
        return Response::Json(it == state.notesV4.end() ? "{}" : it->second.dump());
    }
    return NotFound();
}

void MissionRoutes::SetTasks(const std::string& userId, nlohmann::json tasks)
{
    std::lock_guard lock(_mutex);
    _users[userId].tasks = std::move(tasks);
}

void MissionRoutes::CompleteTask(const std::string& userId, const std::string& contentfulId)
{
    std::lock_guard lock(_mutex);
    for (auto& task : _users[userId].tasks)
        if (task.value("ContentfulId", "") == contentfulId)
            task["Completed"] = true;
}

void MissionRoutes::SetNotes(const std::string& userId, nlohmann::json notes)
{
    std::lock_guard lock(_mutex);
    _users[userId].notes = std::move(notes);
}

void MissionRoutes::SetNotesV4(const std::string& userId, long long moduleId, nlohmann::json notes)
{
    std::lock_guard lock(_mutex);
    _users[userId].notesV4[moduleId] = std::move(notes);
}

nlohmann::json MissionRoutes::Notes(const std::string& userId)
{
    std::lock_guard lock(_mutex);
    return _users[userId].notes;
}

void MissionRoutes::SetSurveys(const std::string& userId, long long taskId, std::string answer)
{
    std::lock_guard lock(_mutex);
    _users[userId].surveys[taskId] = std::move(answer);
}

void MissionRoutes::SetProfile(const std::string& userId, nlohmann::ordered_json profile)
{
    std::lock_guard lock(_mutex);
    _users[userId].profile = std::move(profile);
}

nlohmann::ordered_json MissionRoutes::Profile(const std::string& userId)
{
    std::lock_guard lock(_mutex);
    return _users[userId].profile;
}

void MissionRoutes::SetMissionData(const std::string& userId, long long taskId, nlohmann::ordered_json data)
{
    std::lock_guard lock(_mutex);
    auto& state = _users[userId];
    long long id = IdFor(state.missionIds, taskId);
    if (data.is_object())
        data["mission_id"] = std::to_string(id);
    state.missionData[taskId] = std::move(data);
}

nlohmann::ordered_json MissionRoutes::MissionData(const std::string& userId, long long taskId)
{
    std::lock_guard lock(_mutex);
    auto& state = _users[userId];
    auto it = state.missionData.find(taskId);
    return it == state.missionData.end() ? nlohmann::ordered_json() : it->second;
}

nlohmann::ordered_json MissionRoutes::Messages(const std::string& userId, long long missionDataId)
{
    std::lock_guard lock(_mutex);
    auto& state = _users[userId];
    auto it = state.messages.find(missionDataId);
    return it == state.messages.end() ? nlohmann::ordered_json::array() : it->second;
}

void MissionRoutes::SetSurveyAnswers(const std::string& userId, nlohmann::json answers)
{
    std::lock_guard lock(_mutex);
    _users[userId].surveyAnswers = std::move(answers);
}

nlohmann::ordered_json MissionRoutes::CoachNote(const std::string& userId, long long dataId)
{
    std::lock_guard lock(_mutex);
    auto& state = _users[userId];
    auto it = state.coachNotes.find(dataId);
    return it == state.coachNotes.end() ? nlohmann::ordered_json() : it->second;
}

nlohmann::ordered_json MissionRoutes::VirtualCoachRecord(const std::string& userId, long long taskId)
{
    std::lock_guard lock(_mutex);
    auto& state = _users[userId];
    auto it = state.virtualCoach.find(taskId);
    return it == state.virtualCoach.end() ? nlohmann::ordered_json() : it->second;
}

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
