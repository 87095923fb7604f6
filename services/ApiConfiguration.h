#pragma once

#include "services/ApiEndpointAsset.h"
#include "services/NotesPageSettings.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

// The endpoint sets and OAuth settings, read from the configuration file that the app is given:
//
//   { "endpoints": { "production": { "auth0Domain": "...", "loginUri": "...", "redirectUri": "...",
//                                    "enApiDomain": "...", "zhApiDomain": "..." },
//                    "demo1": { ... }, "local": { ... } },
//     "oauth": { "clientId": "...", "clientSecret": "..." },
//     "content": { "archivePassword": "..." },
//     "notes": { "pageUrl": "...", "packageUrl": "...", "alternativePackageUrl": "...",
//                "alternativeDomainWord": "..." } }
//
// Only "production" is required. The client id and secret may instead come from the environment
// (VOXLA_OAUTH_CLIENT_ID, VOXLA_OAUTH_CLIENT_SECRET), and the content-archive password from
// VOXLA_ARCHIVE_PASSWORD, which win. No value is ever logged.
struct ApiConfiguration {
    ApiEndpointAsset PRODUCTION_ServerEndpoint;
    ApiEndpointAsset DEMO1_ServerEndpoint;
    ApiEndpointAsset LOCAL_ServerEndpoint;
    std::string ClientId;
    std::string ClientSecret;
    // The password of the content archives (modules, tasks, missions).
    std::string ArchivePassword;
    // The scheme put in front of scheme-relative media and archive URLs; the local server is
    // plain HTTP on loopback.
    std::string AssetProtocol{"https:"};
    NotesPageSettings NotesPage;

    // Throws std::invalid_argument naming the offending key (never its value).
    static ApiConfiguration FromJson(const nlohmann::json& root);
    static ApiConfiguration LoadFile(const std::string& path);
    void ApplyEnvironment();

    // Where the local backend serves the notes package, below its base.
    static constexpr const char* kLocalNotesPackagePath = "pages/notes/v1/notes.zip";
    // Every set pointed at one local server ("http://127.0.0.1:{port}/"), for the embedded server.
    static ApiConfiguration ForLocalServer(const std::string& baseUrl, std::string clientId,
                                           std::string clientSecret);
};
