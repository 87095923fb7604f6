#pragma once

#include "platform/android/AndroidWindow.h"
#include "platform/localization/LocalizationTable.h"
#include "platform/prefs/PreferenceStore.h"

#include <memory>
#include <string>

namespace platform {

// The device's facilities that exist once per application run: the preference store, the
// localisation table and the Android window. The app (or a test) creates one; it is current
// while it lives, like the engine, and the static faces (PlayerPrefs) read it.
class Device {
public:
    explicit Device(std::string preferenceFile);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    static Device* Current();

    PreferenceStore& preferences() { return _preferences; }
    LocalizationTable& localization() { return _localization; }
    AndroidWindow& window() { return _window; }

private:
    PreferenceStore _preferences;
    LocalizationTable _localization;
    AndroidWindow _window;
    Device* _previous{nullptr};
};

} // namespace platform
