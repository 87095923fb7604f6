#pragma once

#include "devserver/DevServer.h"
#include "engine/GameObject.h"
#include "services/ApiService.h"
#include "tests/platform/HttpTestSupport.h"

#include <string>

namespace shelltest {

// A backend client pointed at the local server, its API base chosen as sign-in would.
inline ApiService* MakeApi(const devserver::DevServer& server)
{
    auto* go = engine::GameObject::Create("ApiService");
    go->SetActive(false);
    auto* api = go->AddComponent<ApiService>();
    api->Configure(ApiConfiguration::ForLocalServer(server.BaseUrl(), "client-id", "client-secret"));
    go->SetActive(true);
    api->SwitchServer("en");
    return api;
}

inline std::string RefusedUrl(const std::string& path)
{
    return "http://127.0.0.1:" + std::to_string(devserver::ClosedLoopbackPort()) + "/" + path;
}

} // namespace shelltest
