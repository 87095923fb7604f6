/*
 * Chooses the API base for a region by comparing an ASCII-lowered copy of its code, whatever the
 * process locale.
 */
#include "services/ApiEndpointAsset.h"

#include <algorithm>

const std::string& ApiEndpointAsset::GetAPIDomain(std::string_view regionCode) const
{
    std::string lower(regionCode);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return lower == "zh" ? ZH_APIDomain : EN_APIDomain;
}
