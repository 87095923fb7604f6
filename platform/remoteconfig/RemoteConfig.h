#pragma once

#include "engine/WeakFactory.h"
#include "engine/rx/Event.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Stand-in for the remote-configuration service: boolean values by key and an update event on
// the main loop. A fetch reads the values from "remote-config.json" in the "config" folder next
// to the data folder ({"EnableWifiNotification": true}), so a person can switch a flag without
// a service. A missing key reads false. Current while it lives.
class RemoteConfig {
public:
    static constexpr const char* kFileName = "remote-config.json";

    explicit RemoteConfig(std::string dataFolder);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    static RemoteConfig* Current();
    // "{parent of the data folder}/config/remote-config.json".
    static std::string ConfigFileFor(std::string_view dataFolder);
    const std::string& configFile() const { return _configFile; }

    // Reads the file (a missing file leaves no values; a malformed one is logged and changes
    // nothing) and raises the update on the main loop's next I/O phase, or at once without an
    // engine.
    void Fetch();
    // The value of the key; false when it is missing. Every key asked is recorded.
    bool GetBool(std::string_view key);
    // For tests and the console: what the service would deliver, then the update it would raise.
    void SetValue(std::string key, bool value) { _values[std::move(key)] = value; }
    void FireUpdate() { _onUpdated.Raise(); }

    engine::rx::Event<>& OnUpdated() { return _onUpdated; }
    const std::vector<std::string>& askedKeys() const { return _askedKeys; }
    int fetchCount() const { return _fetchCount; }

private:
    void ReadFile();

    std::string _configFile;
    std::map<std::string, bool, std::less<>> _values;
    std::vector<std::string> _askedKeys;
    engine::rx::Event<> _onUpdated;
    int _fetchCount{0};
    RemoteConfig* _previous{nullptr};
    // A posted update checks it, so one that outlives the stand-in does nothing.
    engine::WeakFactory<RemoteConfig> _weakFactory{this};
};

} // namespace platform
