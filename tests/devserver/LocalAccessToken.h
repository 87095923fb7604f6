// An access token of the local backend's trainee, renewed from a fresh refresh token as after an
// earlier sign-in; empty when the identity service refuses it.
#pragma once

#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <string>

namespace devserver_test {

inline std::string LocalAccessToken(const devserver::DevServer& server, devserver::LocalBackend& backend)
{
    const auto& o = backend.identity().options();
    nlohmann::json renewal = {{"grant_type", "refresh_token"},
                              {"client_id", o.clientId},
                              {"client_secret", o.clientSecret},
                              {"refresh_token", backend.identity().IssueRefreshToken()}};
    auto tokens =
        httplib::Client("127.0.0.1", server.port()).Post("/oauth/token", renewal.dump(), "application/json");
    return tokens && tokens->status == 200 ? nlohmann::json::parse(tokens->body).value("access_token", "")
                                           : "";
}

} // namespace devserver_test
