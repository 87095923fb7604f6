#include "devserver/MissionRoutes.h"

#include "devserver/ContentArchive.h"

#include <cstdio>
#include <cstdlib>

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

} // namespace

MissionRoutes::MissionRoutes(DevServer& server, ContentRoutes& content, std::string basePath)
    : _server(server), _content(content), _base(std::move(basePath))
{
    for (std::string prefix : {_base + "v4/User/", _base + "v3/User/", _base + "v4//User/"})
        _server.RoutePrefix("GET", prefix,
                            [this, prefix](const Request& request) { return Answer(prefix, request); });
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
