#pragma once

#include <string>

namespace platform {

class AndroidWindow;

// Stand-in for a native Android intent: created with an action, started from the activity,
// then released. Starting records the action on the activity's window stand-in.
class AndroidIntent {
public:
    static constexpr const char* kActionWifiSettings = "android.settings.WIFI_SETTINGS";

    explicit AndroidIntent(std::string action) : _action(std::move(action)) {}

    const std::string& action() const { return _action; }
    // Throws std::logic_error once released, as a call on a freed native reference fails.
    void StartFrom(AndroidWindow& activity) const;
    // Releases the native reference.
    void Dispose() { _released = true; }
    bool released() const { return _released; }

private:
    std::string _action;
    bool _released{false};
};

} // namespace platform
