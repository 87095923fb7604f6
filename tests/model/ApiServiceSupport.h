#pragma once

#include "engine/GameObject.h"
#include "services/ApiService.h"
#include "services/ApiServiceBackend.h"

#include <memory>
#include <string>

namespace model_test {

// A backend client pointed at a test server's "api/" for both regions, switched to the English
// one, with a fixed access token; created inactive so that it is configured before it wakes.
inline ApiService* CreateTestApiService(const std::string& serverBaseUrl)
{
    ApiConfiguration config;
    config.PRODUCTION_ServerEndpoint.EN_APIDomain = serverBaseUrl + "api/";
    config.PRODUCTION_ServerEndpoint.ZH_APIDomain = serverBaseUrl + "api/";
    auto* go = engine::GameObject::Create("ApiService");
    go->SetActive(false);
    auto* api = go->AddComponent<ApiService>();
    api->Configure(config);
    go->SetActive(true);
    api->SwitchServer("en");
    api->SetAccessToken("token-1");
    return api;
}

// The models' backend port on that client, as the session gives it.
inline std::shared_ptr<const model::Backend> TestBackend()
{
    return std::make_shared<ApiServiceBackend>();
}

} // namespace model_test
