/*
 * Serves boolean flags read from a JSON file and tells listeners after a fetch. Fetch reads the
 * file straight away and then raises the update, through the engine's queue when there is one, so
 * GetBool can give new values before listeners hear of them. The newest instance is current and
 * gives the place back to its predecessor when it ends.
 */
#include "platform/remoteconfig/RemoteConfig.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/files/File.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace platform {

namespace {
RemoteConfig* currentRemoteConfig = nullptr;
}

RemoteConfig::RemoteConfig(std::string dataFolder) : _configFile(ConfigFileFor(dataFolder))
{
    _previous = currentRemoteConfig;
    currentRemoteConfig = this;
}

RemoteConfig::~RemoteConfig()
{
    if (currentRemoteConfig == this)
        currentRemoteConfig = _previous;
}

RemoteConfig* RemoteConfig::Current()
{
    return currentRemoteConfig;
}

std::string RemoteConfig::ConfigFileFor(std::string_view dataFolder)
{
    std::filesystem::path data(dataFolder);
    // "/a/data/" names the folder "data" too.
    if (!data.has_filename())
        data = data.parent_path();
    // Both "/a/data" and "/a/data/" give "/a/config/remote-config.json". Without the step above,
    // the second would lead to a "config" folder inside the data folder.
    return (data.parent_path() / "config" / kFileName).string();
}

void RemoteConfig::Fetch()
{
    ++_fetchCount;
    ReadFile();
    if (auto* engine = engine::Engine::Current()) {
        // The real service answers later, on the main loop; the update must not run inside Fetch.
        engine->Post([self = _weakFactory.GetWeakPtr()] {
            if (auto* config = self.Get())
                config->FireUpdate();
        });
    } else {
        FireUpdate();
    }
}

bool RemoteConfig::GetBool(std::string_view key)
{
    // Recorded before the lookup, so missing keys are listed too, and a key asked twice appears
    // twice.
    _askedKeys.emplace_back(key);
    auto it = _values.find(key);
    return it != _values.end() && it->second;
}

void RemoteConfig::ReadFile()
{
    if (!File::Exists(_configFile))
        return;
    std::string error;
    auto text = File::ReadAllText(_configFile, &error);
    if (!text) {
        engine::Debug::LogWarning("Remote configuration not read: " + error);
        return;
    }
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Debug::LogWarning("Remote configuration is not a JSON object: " + _configFile);
        return;
    }
    // Collected aside and swapped in whole, so a key removed from the file also goes from _values,
    // as does one given by SetValue that the file lacks.
    std::map<std::string, bool, std::less<>> values;
    for (auto& [key, value] : json.items()) {
        if (value.is_boolean())
            values[key] = value.get<bool>();
        else
            engine::Debug::LogWarning("Remote configuration key is not a boolean: " + key);
    }
    _values = std::move(values);
}

} // namespace platform
