#pragma once

#include "services/ApiConfiguration.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// What `voxla --config FILE` reads:
//
//   { "endpoint": { "_auth0Domain": "...", "_loginUri": "...", "_redirectUri": "...",
//                   "EN_APIDomain": "...", "ZH_APIDomain": "..." },
//     "settings": { "clientId": "...", "clientSecret": "...", "archivePassword": "...",
//                   "analyticsKey": "...", "userMetadataClaim": "...",
//                   "feedbackAddress": "...", "helpCentreAddress": "https://..." } }
//
// Both members are optional. Without "endpoint" the app runs its embedded local backend. The
// file may instead hold the endpoint-set shape ApiConfiguration reads ("endpoints", "oauth").
// Settings may come from the environment (VOXLA_OAUTH_CLIENT_ID, VOXLA_OAUTH_CLIENT_SECRET,
// VOXLA_ARCHIVE_PASSWORD, VOXLA_ANALYTICS_KEY), which wins. No setting value is ever logged or
// quoted in an error.
struct AppConfiguration {
    static constexpr const char* kDefaultUserMetadataClaim = "https://voxla.dev/user-metadata";

    std::optional<ApiConfiguration> api; // none: the embedded backend
    std::string clientId;
    std::string clientSecret;
    std::string archivePassword;
    std::string analyticsKey;
    std::string userMetadataClaim{kDefaultUserMetadataClaim};
    // The settings screen's feedback mail address and help-centre page; with the embedded
    // backend they default to its own.
    std::string feedbackAddress;
    std::string helpCentreAddress;

    // Throw std::invalid_argument naming the offending key or file, never a value.
    static AppConfiguration FromJson(const nlohmann::json& root);
    static AppConfiguration LoadFile(const std::string& path);
    void ApplyEnvironment();

    // The endpoint sets with the client settings in them (only when api is set).
    ApiConfiguration Api() const;
};
