/*
 * Fetches a localised text through the current device, giving an empty string when there is no
 * device.
 */
#include "foundation/StringExtensions.h"

#include "platform/Device.h"

std::string StringExtensions::Localize(std::string_view key)
{
    platform::Device* device = platform::Device::Current();
    if (!device)
        return {};
    return device->localization().GetText(key).value_or(std::string{});
}
