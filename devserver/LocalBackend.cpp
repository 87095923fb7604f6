/*
 * Puts a complete sample backend on one server for one signed-in trainee. Install loads the
 * content world, builds the archives and opens the state, then the constructor connects the
 * identity service and the route objects and fills them from the world. The port must be known
 * first because the world's addresses carry it, so the Serve that takes a port reserves, installs
 * and only then starts. Each request outside the open and media paths passes CheckBearer before a
 * route answers. The UserInfo route must be added after the training routes exist, since the later
 * route for a path wins.
 */
#include "devserver/LocalBackend.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <stdexcept>

namespace devserver {

namespace {

// The API base is the server's root: the app's endpoint set points every region there.
constexpr const char* kApiBase = "/";

// Turns "%41+b" into "A b". An escape that is cut short or not hexadecimal, such as "%4" or "%zz",
// is copied as it stands, so stoi only ever gets two hexadecimal digits and cannot throw.
std::string PercentDecoded(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i] == '+' ? ' ' : text[i]);
        }
    }
    return out;
}

// The user ids a backend request names: in its query, in its path ("User/{id}/...") and at the
// top of a JSON object body.
std::vector<std::string> NamedUsers(const Request& request)
{
    // Kept in lower case because names are lowered before the lookup; an entry with a capital
    // would never match.
    static const std::set<std::string> names = {"userguid", "userid", "extuserid", "userexternalid",
                                                "userextid"};
    auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    std::vector<std::string> users;
    for (const auto& [name, value] : request.params)
        if (names.contains(lower(name)))
            users.push_back(value);
    std::vector<std::string> segments;
    // Splits at slashes and drops empty parts: "/v3/User/a%20b/Notes" gives "v3", "User", "a%20b"
    // and "Notes", and the loop below then names "a b". Decoding waits until after the split, so
    // an encoded slash stays inside its id.
    for (size_t start = 0; start <= request.path.size();) {
        size_t end = request.path.find('/', start);
        if (end == std::string::npos)
            end = request.path.size();
        if (end > start)
            segments.push_back(request.path.substr(start, end - start));
        start = end + 1;
    }
    // Stops one short of the end, because the id is the segment that follows; written as i + 1 so
    // that an empty list does not wrap round.
    for (size_t i = 0; i + 1 < segments.size(); ++i)
        if (segments[i] == "User" || segments[i] == "UserProfile" || segments[i] == "VirtualCoach")
            users.push_back(PercentDecoded(segments[i + 1]));
    if (!request.body.empty() && request.body.front() == '{') {
        // A body that does not parse adds no users instead of throwing.
        auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_object())
            for (const auto& [key, value] : body.items())
                if (names.contains(lower(key)) && value.is_string())
                    users.push_back(value.get<std::string>());
    }
    return users;
}

// The subject is always the trainee's id, so user information and the gate speak of the same user.
// An empty e-mail or locale leaves the option's own value.
IdentityService::Options ForTrainee(IdentityService::Options options, const ContentWorld::Trainee& trainee)
{
    options.subject = trainee.id;
    if (!trainee.email.empty())
        options.email = trainee.email;
    if (!trainee.apiLocale.empty())
        options.apiLocale = trainee.apiLocale;
    return options;
}

// An empty id picks the world's default trainee. The result refers into the world and is good only
// while that world lives; an unknown id throws with the list of known ones.
const ContentWorld::Trainee& Chosen(const ContentWorld& world, const std::string& id)
{
    const auto* trainee = world.Find(id.empty() ? world.DefaultTrainee() : id);
    if (!trainee) {
        std::string known;
        for (const auto& t : world.Trainees())
            known += (known.empty() ? "" : ", ") + t.id;
        throw std::invalid_argument("The sample world has no trainee \"" + id + "\" (it has " + known + ")");
    }
    return *trainee;
}

} // namespace

std::unique_ptr<LocalBackend> LocalBackend::Install(DevServer& server, Options options)
{
    // Port 0 means that nothing is bound yet, and the addresses made below would be wrong.
    if (server.port() == 0)
        throw std::logic_error("LocalBackend: start or reserve the server first");
    auto world = ContentWorld::Load(options.contentFolder, "//127.0.0.1:" + std::to_string(server.port()));
    // Called only for its exception: an unknown trainee stops the installation before archives are
    // built or a state file is opened.
    Chosen(world, options.trainee);
    std::vector<std::pair<std::string, std::string>> archives;
    // Made once and shared by all archives. Bytes that do not compress keep their size inside the
    // archive, so the padding really makes it larger.
    const std::string padding = ContentArchive::Incompressible(options.archivePadding, 1);
    for (const auto& trainee : world.Trainees())
        for (auto archive : trainee.archives) {
            // The loop variable is a copy, so the padding entry does not get into the world.
            if (!padding.empty())
                archive.entries.push_back({"padding.bin", padding});
            archives.emplace_back(archive.path,
                                  ContentArchive::Build(archive.entries, options.archivePassword));
        }
    auto state = options.stateFile.empty() ? BackendState::InMemory() : BackendState::Open(options.stateFile);
    if (!options.formerRefreshTokenFile.empty())
        state->TakeOverRefreshTokenFile(options.formerRefreshTokenFile);
    return std::unique_ptr<LocalBackend>(new LocalBackend(server, std::move(options), std::move(world),
                                                          std::move(archives), std::move(state)));
}

std::unique_ptr<LocalBackend> LocalBackend::Serve(DevServer& server, int port, Options options)
{
    server.Reserve(port);
    auto backend = Install(server, std::move(options));
    // Needs no port: it takes the one reserved above.
    server.Start();
    return backend;
}

// The initialisers read the members _world and _state, not the parameters, which have been moved
// from by then. Members are initialised in the order of their declaration, so these two must be
// declared before those that use them.
LocalBackend::LocalBackend(DevServer& server, Options options, ContentWorld world,
                           std::vector<std::pair<std::string, std::string>> archives,
                           std::shared_ptr<BackendState> state)
    : _world(std::move(world)), _traineeId(Chosen(_world, options.trainee).id),
      _archivePassword(std::move(options.archivePassword)), _state(std::move(state)),
      _identity(ForTrainee(std::move(options.identity), Chosen(_world, _traineeId)), _state),
      _content(server), _training(server, kApiBase), _progress(server, kApiBase, _state),
      _subscriptions(server, kApiBase, _state), _badges(server, kApiBase, _state),
      _performance(server, kApiBase, _state), _learning(server, kApiBase),
      _missions(server, _content, kApiBase, _state)
{
    _identity.Install(server);
    // Joins two route objects that do not know each other: a task completed in the missions is
    // also recorded in the progress.
    _missions.OnTaskCompleted = [this](const std::string& user, long long taskId) {
        _progress.CompleteMissionTask(user, taskId);
    };
    // The gate and the handlers keep a pointer to this backend, so it must outlive the server's
    // use of them.
    server.SetGate([this](const Request& request) { return CheckBearer(request); });
    server.Route("GET", "/NetworkHelper/ping", [](const Request&) { return Response::Text("pong"); });
    server.Route("GET", std::string("/") + kHelpCentrePath, [](const Request&) {
        return Response::Bytes("<html><body><h1>Voxla help centre</h1></body></html>", "text/html");
    });

    for (const auto& [path, medium] : _world.Media())
        _content.ServeMedia(path, medium.bytes, medium.contentType);
    // Gathered over all trainees and handed over once after the loop. insert does not overwrite,
    // so for a name that two trainees share the first one's id stays.
    std::map<std::string, long long> gameIds;
    for (const auto& trainee : _world.Trainees()) {
        Serve(trainee);
        gameIds.insert(trainee.gameIds.begin(), trainee.gameIds.end());
    }
    _progress.SetGameIds(std::move(gameIds));
    // Taken by non-const reference so that the archive bytes are moved, not copied.
    for (auto& [path, bytes] : archives)
        _content.ServeArchive(path, std::move(bytes));
    // Looks at the signed-in trainee's archives only and takes the first match; without one the
    // path stays as it was.
    for (const auto& archive : Chosen(_world, _traineeId).archives)
        if (archive.path.ends_with("/tasks.zip")) {
            _tasksArchivePath = archive.path;
            break;
        }

    // Replaces the training routes' own answer: the user is whoever the identity service gave a
    // still-valid access token to, and that is always the signed-in trainee.
    server.Route("GET", std::string(kApiBase) + "v3/Users/UserInfo",
                 [this](const Request& request) { return UserInfo(request); });
}

// Every answer of one trainee. What the trainee can change comes from the sample world only the
// first time the backend state meets the trainee; after that the state holds it.
void LocalBackend::Serve(const ContentWorld::Trainee& trainee)
{
    const std::string& id = trainee.id;
    _training.SetBasicInfo(id, trainee.basicInfo);
    for (const auto& [moduleId, data] : trainee.trainingData)
        _training.SetTrainingData(moduleId, data);
    _missions.SetSurveyAnswers(id, trainee.surveys);
    _badges.SetCatalogue(id, trainee.badges);
    _performance.SetPerformance(id, trainee.performance);
    // A null is not stored, because the route would then send it as the answer; left out, the user
    // gets the empty groups.
    if (!trainee.knowledgeBase.is_null())
        _learning.SetKnowledgeBase(id, trainee.knowledgeBase);
    if (!trainee.learningModules.is_null())
        _learning.SetLearningModules(id, trainee.learningModules);
    for (const auto& [moduleId, missions] : trainee.learningData)
        _learning.SetLearningData(id, moduleId, missions);
    _state->SeedOnce(id, [&] {
        _progress.SetProgress(id, trainee.progress);
        _missions.SetTasks(id, trainee.tasks);
        _missions.SetNotes(id, trainee.notes);
        for (const auto& [moduleId, notes] : trainee.notesByModule)
            _missions.SetNotesV4(id, moduleId, notes);
        // Written out and parsed again to get the ordered JSON type handed to SetProfile; the
        // mission data below goes the same way.
        if (trainee.profile.is_object())
            _missions.SetProfile(id, nlohmann::ordered_json::parse(trainee.profile.dump()));
        for (const auto& [taskId, data] : trainee.missionData)
            _missions.SetMissionData(id, taskId, nlohmann::ordered_json::parse(data.dump()));
        // A copy, since the trainee is const here. Each record gets this trainee's id, whatever
        // the sample had in that field.
        auto unlocks = trainee.badgeUnlocks;
        for (auto& record : unlocks)
            record["UserId"] = id;
        _badges.SetUnlocks(id, unlocks);
    });
}

// Gives nothing to let a request through and a finished response to refuse it: 401 for a missing,
// unknown or expired token, 403 when the request names someone else.
std::optional<Response> LocalBackend::CheckBearer(const Request& request) const
{
    // Paths that answer without passing the token check here: a client has no token yet when it
    // signs in, and the user information and logout handlers look theirs up themselves.
    static const std::set<std::string> open = {"/authorize",          "/oauth/token",
                                               "/userinfo",           "/v2/logout",
                                               "/NetworkHelper/ping", std::string("/") + kHelpCentrePath};
    if (open.contains(request.path) || _content.Serves(request.path) || _content.InMediaFolder(request.path))
        return std::nullopt;
    // A missing header becomes empty text, which fails the prefix test and so gets the same 401 as
    // a bad token.
    auto header = request.Header("Authorization").value_or("");
    if (!header.starts_with("Bearer ") || !_identity.IsAccessTokenValid(header.substr(7)))
        return Response::Json(R"({"message":"Authorization has been denied for this request."})", 401);
    // Every token belongs to the signed-in trainee: it reads and changes that trainee's data only.
    for (const auto& user : NamedUsers(request))
        if (user != _traineeId)
            return Response::Json(R"({"message":"The token does not belong to this user."})", 403);
    // Also reached when the request names no user at all; the token alone is then enough.
    return std::nullopt;
}

// Only reached with a valid token (the gate refuses the rest): it names the signed-in trainee.
Response LocalBackend::UserInfo(const Request&) const
{
    // A copy, so the changes below touch this answer and not the stored sample.
    nlohmann::json info = _training.BasicInfo(_traineeId);
    if (info.is_null())
        return Response::Json(R"({"message":"Can not find user with external id"})", 404);
    // The flags the app has sent override the sample's.
    auto flag = [this](const char* name) -> std::optional<bool> {
        // Has three results: "True" and "FALSE" count in any case of letters, while empty or other
        // text gives nothing and leaves the sample's value.
        std::string value = _progress.ProfileFlag(_traineeId, name);
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (value == "true" || value == "false")
            return value == "true";
        return std::nullopt;
    };
    if (info.contains("UserProfile") && info["UserProfile"].is_object()) {
        // A reference, so that the assignments below land in the answer.
        auto& profile = info["UserProfile"];
        // The condition asks whether a value was sent, not whether it is true, so a sent "false"
        // also replaces the sample's value.
        if (auto finished = flag("FirstTimePlay"))
            profile["IsFirstTimePlay"] = *finished;
        if (auto accepted = flag("TermsAndPolicy"))
            profile["IsAcceptTermsAndPolicy"] = *accepted;
        if (auto shown = flag("FTXMinigameCoachMark"))
            profile["IsShowedMinigameCoachMark"] = *shown;
        if (auto shown = flag("FTXRoleplayAwardCoachMark"))
            profile["IsShowedRoleplayAwardCoachMark"] = *shown;
        // The picture is plain text, so it skips the true-or-false reading; empty means there is
        // nothing to override with.
        if (auto picture = _progress.ProfileFlag(_traineeId, "ProfilePicture"); !picture.empty())
            profile["ProfilePictureContentfulId"] = picture;
    }
    return Response::Json(info.dump());
}

} // namespace devserver
