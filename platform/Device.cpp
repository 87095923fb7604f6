#include "platform/Device.h"

namespace platform {

namespace {
Device* currentDevice = nullptr;
}

Device::Device(std::string preferenceFile) : _preferences(std::move(preferenceFile))
{
    _previous = currentDevice;
    currentDevice = this;
}

Device::~Device()
{
    if (currentDevice == this)
        currentDevice = _previous;
}

Device* Device::Current()
{
    return currentDevice;
}

} // namespace platform
