/*
 * Turns a JSON file and then the environment into the app's settings and endpoint sets. LoadFile
 * parses the file and hands the root to FromJson, which throws at the first value it cannot
 * accept, so a caller gets a complete configuration or none. ApplyEnvironment changes an existing
 * object, while Api() builds a fresh copy from the fields as they stand, so overrides have to be
 * applied before Api() is called.
 */
#include "app/AppConfiguration.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

// Absent and null count alike: an error when required, otherwise an empty string. Another type,
// such as a number, throws even for an optional key. Required means present, not filled, so Base()
// tests for empty text itself.
std::string Text(const nlohmann::json& object, const char* key, const char* where, bool required)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (required)
            throw std::invalid_argument(std::string("Configuration: ") + where + "." + key + " is missing");
        return {};
    }
    if (!it->is_string())
        throw std::invalid_argument(std::string("Configuration: ") + where + "." + key + " must be text");
    return it->get<std::string>();
}

// The closing slash matters because Api() appends a path to EN_APIDomain with no separator of its
// own.
std::string Base(const nlohmann::json& object, const char* key)
{
    std::string value = Text(object, key, "endpoint", true);
    if (value.empty() || value.back() != '/')
        throw std::invalid_argument(std::string("Configuration: endpoint.") + key + " must end with \"/\"");
    if (!value.starts_with("http://") && !value.starts_with("https://"))
        throw std::invalid_argument(std::string("Configuration: endpoint.") + key +
                                    " must be an http or https URL");
    return value;
}

void Override(std::string& value, const char* variable)
{
    // A variable set to nothing counts as unset, so it cannot blank a value from the file.
    if (const char* v = std::getenv(variable); v && *v)
        value = v;
}

} // namespace

AppConfiguration AppConfiguration::FromJson(const nlohmann::json& root)
{
    if (!root.is_object())
        throw std::invalid_argument("Configuration: the file must hold a JSON object");
    AppConfiguration config;
    if (root.contains("endpoints")) {
        ApiConfiguration api = ApiConfiguration::FromJson(root);
        // Api() overwrites the client id and secret inside api with these two fields, so without
        // this copy the ones read from the "endpoints" shape would be lost.
        config.clientId = api.ClientId;
        config.clientSecret = api.ClientSecret;
        config.api = std::move(api);
    }
    // Read second: in a file with both shapes these hosts replace the earlier sets, while the
    // client id and secret copied above stay.
    if (auto endpoint = root.find("endpoint"); endpoint != root.end()) {
        if (!endpoint->is_object())
            throw std::invalid_argument("Configuration: endpoint must be an object");
        ApiEndpointAsset set;
        set._auth0Domain = Base(*endpoint, "_auth0Domain");
        set._loginUri = Text(*endpoint, "_loginUri", "endpoint", true);
        set._redirectUri = Text(*endpoint, "_redirectUri", "endpoint", true);
        set.EN_APIDomain = Base(*endpoint, "EN_APIDomain");
        set.ZH_APIDomain = Base(*endpoint, "ZH_APIDomain");
        ApiConfiguration api;
        api.PRODUCTION_ServerEndpoint = set;
        api.DEMO1_ServerEndpoint = set;
        api.LOCAL_ServerEndpoint = set;
        config.api = std::move(api);
    }
    if (auto settings = root.find("settings"); settings != root.end()) {
        if (!settings->is_object())
            throw std::invalid_argument("Configuration: settings must be an object");
        // An absent, null or empty setting leaves the field alone: with an empty "clientId" the id
        // from "endpoints" survives, and without "userMetadataClaim" the default stays.
        auto keep = [&](std::string& field, const char* key) {
            if (std::string v = Text(*settings, key, "settings", false); !v.empty())
                field = std::move(v);
        };
        keep(config.clientId, "clientId");
        keep(config.clientSecret, "clientSecret");
        keep(config.archivePassword, "archivePassword");
        keep(config.analyticsKey, "analyticsKey");
        keep(config.userMetadataClaim, "userMetadataClaim");
        keep(config.feedbackAddress, "feedbackAddress");
        keep(config.helpCentreAddress, "helpCentreAddress");
        // The address goes into a mailto link whose query follows it.
        if (config.feedbackAddress.find_first_of("?&#/ \t\r\n") != std::string::npos)
            throw std::invalid_argument(
                "Configuration: settings.feedbackAddress must be a plain mail address");
        if (!config.helpCentreAddress.empty() && !config.helpCentreAddress.starts_with("https://") &&
            !config.helpCentreAddress.starts_with("http://"))
            throw std::invalid_argument(
                "Configuration: settings.helpCentreAddress must be an http or https URL");
    }
    return config;
}

AppConfiguration AppConfiguration::LoadFile(const std::string& path)
{
    std::error_code error;
    std::ifstream in;
    // The error_code overload answers false instead of throwing, so a missing path and a folder
    // both end in the one message below.
    if (std::filesystem::is_regular_file(path, error))
        in.open(path);
    if (!in.is_open() || !in)
        throw std::invalid_argument("Configuration: cannot read " + path);
    // The parser's message can quote the file, which holds secrets, so it is not passed on.
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    // With exceptions turned off, a failed parse, an empty file included, comes back as a
    // discarded value, which has to be caught before FromJson looks at it.
    if (root.is_discarded())
        throw std::invalid_argument("Configuration: " + path + " is not valid JSON");
    return FromJson(root);
}

void AppConfiguration::ApplyEnvironment()
{
    Override(clientId, "VOXLA_OAUTH_CLIENT_ID");
    Override(clientSecret, "VOXLA_OAUTH_CLIENT_SECRET");
    Override(archivePassword, "VOXLA_ARCHIVE_PASSWORD");
    Override(analyticsKey, "VOXLA_ANALYTICS_KEY");
}

ApiConfiguration AppConfiguration::Api() const
{
    ApiConfiguration result = api.value_or(ApiConfiguration{});
    result.ClientId = clientId;
    result.ClientSecret = clientSecret;
    // Unlike the id and secret, which are copied even when empty, an empty password keeps whatever
    // the endpoint configuration already carries.
    if (!archivePassword.empty())
        result.ArchivePassword = archivePassword;
    // Media URLs without a scheme ("//host/...") come from the backend's own hosts, so they take
    // the API's scheme: a plain-http backend on this machine serves them over http too.
    if (result.PRODUCTION_ServerEndpoint.EN_APIDomain.starts_with("http://"))
        result.AssetProtocol = "http:";
    // A local backend on this machine serves the notes package itself, as the embedded one does.
    if (const auto& api = result.PRODUCTION_ServerEndpoint.EN_APIDomain;
        result.NotesPage.packageUrl.empty() && api.starts_with("http://127.0.0.1"))
        result.NotesPage.packageUrl = api + ApiConfiguration::kLocalNotesPackagePath;
    return result;
}
