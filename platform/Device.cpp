#include "platform/Device.h"

#include "platform/video/RemoteVideoProbe.h"

namespace platform {

namespace {
Device* currentDevice = nullptr;
}

Device::Device(std::string preferenceFile) : _preferences(std::move(preferenceFile))
{
    _previous = currentDevice;
    currentDevice = this;
    // Videos on the web are measured through the engine's HTTP client.
    RemoteVideoProbe::Install();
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
