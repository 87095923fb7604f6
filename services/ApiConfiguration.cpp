/*
 * Turns a JSON configuration, read from a file or passed in, into the endpoint sets, OAuth values,
 * archive password and notes settings. LoadFile parses the text and hands the tree to FromJson,
 * which reads each section through the small checking helpers and throws at the first bad key.
 * ApplyEnvironment then overwrites single fields of a finished object, so it has to run after
 * loading. ForLocalServer skips JSON altogether and fills every set from one base address.
 */
#include "services/ApiConfiguration.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

// A key that is absent and a key holding null count as the same thing: an error if required,
// otherwise empty text. A value of another type throws even when the key is optional, so
// "clientId": 5 is refused rather than ignored. A required key may still hold "".
std::string Text(const nlohmann::json& object, const char* key, const std::string& where, bool required)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (required)
            throw std::invalid_argument("Configuration: " + where + "." + key + " is missing");
        return {};
    }
    if (!it->is_string())
        throw std::invalid_argument("Configuration: " + where + "." + key + " must be text");
    return it->get<std::string>();
}

// URL builders append paths directly, as in base + "v3/Users/UserInfo", so a base without its
// final slash would run into the path. Testing for empty first also keeps back() from being called
// on an empty string.
std::string Base(const nlohmann::json& object, const char* key, const std::string& where)
{
    std::string value = Text(object, key, where, true);
    if (value.empty() || value.back() != '/')
        throw std::invalid_argument("Configuration: " + where + "." + key + " must end with \"/\"");
    return value;
}

// An optional set that is absent comes back with all its fields empty. Once a set is present,
// though, all five keys are required, also for "demo1" and "local". A set given as null is not an
// object and throws, unlike a null text value.
ApiEndpointAsset ReadSet(const nlohmann::json& endpoints, const char* name, bool required)
{
    std::string where = std::string("endpoints.") + name;
    auto it = endpoints.find(name);
    if (it == endpoints.end()) {
        if (required)
            throw std::invalid_argument("Configuration: " + where + " is missing");
        return {};
    }
    if (!it->is_object())
        throw std::invalid_argument("Configuration: " + where + " must be an object");
    ApiEndpointAsset set;
    set._auth0Domain = Base(*it, "auth0Domain", where);
    set._loginUri = Text(*it, "loginUri", where, true);
    set._redirectUri = Text(*it, "redirectUri", where, true);
    set.EN_APIDomain = Base(*it, "enApiDomain", where);
    set.ZH_APIDomain = Base(*it, "zhApiDomain", where);
    return set;
}

} // namespace

ApiConfiguration ApiConfiguration::FromJson(const nlohmann::json& root)
{
    if (!root.is_object())
        throw std::invalid_argument("Configuration: the file must hold a JSON object");
    auto endpoints = root.find("endpoints");
    if (endpoints == root.end() || !endpoints->is_object())
        throw std::invalid_argument("Configuration: endpoints is missing");
    ApiConfiguration config;
    config.PRODUCTION_ServerEndpoint = ReadSet(*endpoints, "production", true);
    config.DEMO1_ServerEndpoint = ReadSet(*endpoints, "demo1", false);
    config.LOCAL_ServerEndpoint = ReadSet(*endpoints, "local", false);
    // The remaining sections are optional as a whole and key by key, but a section that is present
    // must be an object.
    if (auto oauth = root.find("oauth"); oauth != root.end()) {
        if (!oauth->is_object())
            throw std::invalid_argument("Configuration: oauth must be an object");
        config.ClientId = Text(*oauth, "clientId", "oauth", false);
        config.ClientSecret = Text(*oauth, "clientSecret", "oauth", false);
    }
    if (auto content = root.find("content"); content != root.end()) {
        if (!content->is_object())
            throw std::invalid_argument("Configuration: content must be an object");
        config.ArchivePassword = Text(*content, "archivePassword", "content", false);
    }
    if (auto notes = root.find("notes"); notes != root.end()) {
        if (!notes->is_object())
            throw std::invalid_argument("Configuration: notes must be an object");
        // An empty or absent pageUrl keeps the default that NotesPageSettings starts with. The
        // three texts below are assigned regardless, so once "notes" exists, a key left out of it
        // makes its field empty.
        if (auto page = Text(*notes, "pageUrl", "notes", false); !page.empty())
            config.NotesPage.hostedPageUrl = page;
        config.NotesPage.packageUrl = Text(*notes, "packageUrl", "notes", false);
        config.NotesPage.alternativePackageUrl = Text(*notes, "alternativePackageUrl", "notes", false);
        config.NotesPage.alternativeDomainWord = Text(*notes, "alternativeDomainWord", "notes", false);
    }
    return config;
}

ApiConfiguration ApiConfiguration::LoadFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::invalid_argument("Configuration: cannot read " + path);
    // The parser's message can quote the file, which holds the secret, so it is not passed on.
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    // With exceptions switched off, a parse failure arrives as a discarded value, which must be
    // caught before FromJson looks at it. An empty file ends here too.
    if (root.is_discarded())
        throw std::invalid_argument("Configuration: " + path + " is not valid JSON");
    return FromJson(root);
}

// A variable that is unset or set to "" leaves the field as it was, so the environment can replace
// a configured value but not blank it.
void ApiConfiguration::ApplyEnvironment()
{
    if (const char* id = std::getenv("VOXLA_OAUTH_CLIENT_ID"); id && *id)
        ClientId = id;
    if (const char* secret = std::getenv("VOXLA_OAUTH_CLIENT_SECRET"); secret && *secret)
        ClientSecret = secret;
    if (const char* password = std::getenv("VOXLA_ARCHIVE_PASSWORD"); password && *password)
        ArchivePassword = password;
}

// The base address is not checked here as Base checks it: the caller must pass it with its final
// slash, since "authorize" and the notes path are appended directly.
ApiConfiguration ApiConfiguration::ForLocalServer(const std::string& baseUrl, std::string clientId,
                                                  std::string clientSecret)
{
    ApiEndpointAsset set;
    set._auth0Domain = baseUrl;
    set._redirectUri = "voxla://auth/callback";
    set._loginUri = baseUrl + "authorize?response_type=code&client_id=" + clientId +
                    "&redirect_uri=" + set._redirectUri + "&audience=" + baseUrl +
                    "&scope=openid profile email offline_access";
    set.EN_APIDomain = baseUrl;
    set.ZH_APIDomain = baseUrl;
    ApiConfiguration config;
    config.PRODUCTION_ServerEndpoint = set;
    config.DEMO1_ServerEndpoint = set;
    config.LOCAL_ServerEndpoint = set;
    // Moved only now because the login address above still needed the client id.
    config.ClientId = std::move(clientId);
    config.ClientSecret = std::move(clientSecret);
    config.AssetProtocol = "http:";
    // The local backend serves the notes package as one of its media.
    config.NotesPage.packageUrl = baseUrl + kLocalNotesPackagePath;
    return config;
}
