/*
 * Gives each test a device on its own new folder, named from the process id and a counter.
 */
#include "platform/testing/TestDevice.h"

#include <atomic>
#include <unistd.h>

namespace platform::testing {

namespace {
std::atomic<int> counter{0};
}

TestDevice::TestDevice()
{
    _folder = std::filesystem::temp_directory_path() /
              ("voxla-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process may have had the same id and left its folder behind.
    std::filesystem::remove_all(_folder);
    std::filesystem::create_directories(_folder);
    _device = std::make_unique<Device>(preferenceFile());
}

TestDevice::~TestDevice()
{
    // The device goes before the folder that holds its file.
    _device.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

} // namespace platform::testing
