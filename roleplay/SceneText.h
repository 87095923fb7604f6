#pragma once

#include "platform/Device.h"

#include <string>

namespace roleplay {

// A label's text in the current language from the first frame on: panels that start hidden would
// otherwise show the fallback until their label's first frame.
inline std::string SceneText(const std::string& key, const std::string& fallback)
{
    auto* device = platform::Device::Current();
    auto text = device ? device->localization().GetText(key) : std::nullopt;
    return text ? *text : fallback;
}

} // namespace roleplay
