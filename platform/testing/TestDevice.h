#pragma once

#include "platform/Device.h"

#include <filesystem>
#include <string>

namespace platform::testing {

// A device whose preference file lives in a fresh temporary folder, removed afterwards.
class TestDevice {
public:
    TestDevice();
    ~TestDevice();
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    Device& device() { return *_device; }
    // A scratch folder of the test's own (for a data folder, say).
    const std::filesystem::path& folder() const { return _folder; }
    std::string preferenceFile() const { return (_folder / "prefs.json").string(); }

private:
    std::filesystem::path _folder;
    std::unique_ptr<Device> _device;
};

} // namespace platform::testing
