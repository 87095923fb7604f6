/*
 * Serves package subscriptions and guideline view states from the shared backend state, where both
 * are kept as text entries under a user id and an item id. The GET routes turn a user's entries
 * back into JSON arrays. The POST and PUT routes share one handler per kind, told apart by a
 * create flag: creating needs the entry to be absent, updating needs it to be present, and a
 * mismatch answers 400 without writing. Accepted view states are also appended to an in-memory
 * list, guarded by a mutex, that can be read back in order.
 */
#include "devserver/SubscriptionRoutes.h"

namespace devserver {

namespace {

Response BadRequest(const std::string& message)
{
    return Response::Json(nlohmann::json{{"message", message}}.dump(), 400);
}

} // namespace

// The handlers capture this, so the object must stay alive for as long as the server may call
// them. Paths are built from _base because basePath has already been moved from, and the base must
// end in a slash since the route names are appended directly.
SubscriptionRoutes::SubscriptionRoutes(DevServer& server, std::string basePath,
                                       std::shared_ptr<BackendState> state)
    : _base(std::move(basePath)), _state(std::move(state))
{
    server.Route("GET", _base + "PackageSubscriptions/GetByUser", [this](const Request& request) {
        auto answer = nlohmann::json::array();
        for (const auto& [id, interested] : Packages(request.Param("userExternalId")))
            answer.push_back(Record(id, interested));
        return Response::Json(answer.dump());
    });
    server.Route("POST", _base + "PackageSubscriptions/New",
                 [this](const Request& request) { return Subscribe(request, true); });
    server.Route("PUT", _base + "PackageSubscriptions/Update",
                 [this](const Request& request) { return Subscribe(request, false); });
    server.Route("GET", _base + "v1/GuidelineStatuses", [this](const Request& request) {
        auto answer = nlohmann::json::array();
        // Each entry holds a whole status as JSON text, so it is parsed before being added;
        // pushing the text itself would answer an array of strings.
        for (const auto& [guideline, status] :
             _state->Entries(BackendState::Entry::GuidelineStatus, request.Param("userExternalId")))
            answer.push_back(nlohmann::json::parse(status));
        return Response::Json(answer.dump());
    });
    server.Route("POST", _base + "v1/GuidelineStatuses",
                 [this](const Request& request) { return ViewState(request, true); });
    server.Route("PUT", _base + "v1/GuidelineStatuses/UpdateView",
                 [this](const Request& request) { return ViewState(request, false); });
}

nlohmann::json SubscriptionRoutes::Record(const std::string& packageId, bool interested)
{
    return {{"packageExternalId", packageId}, {"isPackageInterested", interested}};
}

std::map<std::string, bool> SubscriptionRoutes::Packages(const std::string& userId) const
{
    std::map<std::string, bool> packages;
    // Interest is stored as lower-case "true" or "false", the form Subscribe writes; any other
    // text reads as not interested.
    for (const auto& [package, interested] : _state->Entries(BackendState::Entry::PackageInterest, userId))
        packages[package] = interested == "true";
    return packages;
}

std::vector<std::pair<std::string, nlohmann::json>> SubscriptionRoutes::ViewStates() const
{
    std::lock_guard lock(_mutex);
    return _viewStates;
}

// Writes the entry whether or not one exists, and leaves the list behind ViewStates alone. A later
// POST for the same user and guideline is then refused as a duplicate, while a PUT is accepted.
void SubscriptionRoutes::SetGuidelineStatus(const std::string& userId, long long moduleId,
                                            const std::string& guidelineId, bool isView)
{
    const nlohmann::json state = {{"extUserId", userId},
                                  {"moduleId", moduleId},
                                  {"guideLineExternalId", guidelineId},
                                  {"isView", isView}};
    _state->Put(BackendState::Entry::GuidelineStatus, userId, guidelineId, state.dump());
}

Response SubscriptionRoutes::Subscribe(const Request& request, bool create)
{
    const auto user = request.Param("userExternalId");
    const auto package = request.Param("packageExternalId");
    const auto flag = request.Param("isInterested");
    // The flag is matched exactly, case included: "True" passes, but "true" or a missing flag
    // answers 400 before the state is touched.
    if (user.empty() || package.empty() || (flag != "True" && flag != "False"))
        return BadRequest("userExternalId, packageExternalId and isInterested are required");
    bool refused = false;
    // The existence check and the write belong to one Batch. The lambda sets refused by reference
    // and it is read right afterwards, so Batch has to run it before returning.
    _state->Batch([&] {
        const bool exists = _state->Get(BackendState::Entry::PackageInterest, user, package).has_value();
        // Equal flags mean refusal: create on an existing entry (true == true) and update on an
        // absent one (false == false). The two mixed cases go on to the write.
        refused = create == exists;
        if (!refused)
            _state->Put(BackendState::Entry::PackageInterest, user, package,
                        flag == "True" ? "true" : "false");
    });
    if (refused)
        return BadRequest(create ? "The subscription exists" : "No such subscription");
    return Response::Json(Record(package, flag == "True").dump());
}

Response SubscriptionRoutes::ViewState(const Request& request, bool create)
{
    // With exceptions turned off, a malformed body parses to a discarded value, which is not an
    // object and so falls into the 400 below. Only the two ids are checked, since they form the
    // entry's key.
    auto state = nlohmann::json::parse(request.body, nullptr, false);
    if (!state.is_object() || !state.contains("extUserId") || !state["extUserId"].is_string() ||
        !state.contains("guideLineExternalId") || !state["guideLineExternalId"].is_string())
        return BadRequest("The view state is not a guideline status");
    const std::string user = state["extUserId"].get<std::string>();
    const std::string guideline = state["guideLineExternalId"].get<std::string>();
    bool refused = false;
    _state->Batch([&] {
        const bool exists = _state->Get(BackendState::Entry::GuidelineStatus, user, guideline).has_value();
        refused = create == exists;
        // The whole body is stored, extra members included, so an update replaces the earlier
        // status rather than merging into it, and the GET route returns what was last sent.
        if (!refused)
            _state->Put(BackendState::Entry::GuidelineStatus, user, guideline, state.dump());
    });
    if (refused)
        return BadRequest(create ? "The status exists" : "No such status");
    // Reached only by accepted requests, so a refused one leaves no trace in the list. The lock
    // covers the list alone and is taken after the Batch has finished.
    std::lock_guard lock(_mutex);
    _viewStates.emplace_back(create ? "created" : "updated", state);
    return Response::Text("Success");
}

} // namespace devserver
